import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import Theme 1.0
import Components 1.0

// A still panel of the shared controls in each theme, compared with reviewed pictures.
// KO_UPDATE_REFERENCE_PICTURES=<folder> writes the pictures there instead, for review.
Item {
    id: stage
    width: 480
    height: 220

    Rectangle {
        id: panel
        width: 480
        height: 220
        color: Qt.darker(Theme.colors.bg, 1.5)

        Column {
            x: 10
            y: 10
            spacing: 10
            Row {
                spacing: 10
                SimpleToolButton { width: 110; height: 44; txt: "Save"; width_border: 1; radius_btn: 6 }
                SimpleToolButton { width: 110; height: 44; txt: "Save"; checkable: true; checked: true; width_border: 1; radius_btn: 6 }
                SimpleToolButton { width: 110; height: 44; txt: "Save"; enabled: false; width_border: 1; radius_btn: 6 }
                IconToolButton { width: 60; height: 60; icoSource: Theme.icoSettings }
            }
            Row {
                spacing: 10
                KoComboBox { id: combo; width: 160; height: 40; model: ["5", "10"]; currentIndex: 1; text_si: " t"; font.pixelSize: 20 }
                KoSpinnerLabel { width: 250; height: 40; value: 2.5; min: 0; max: 5 }
            }
            Row {
                spacing: 10
                KoLabelFrame { width: 140; height: 50; radius: 4; txt: "1250" }
                KoIPAddr { width: 300; height: 34; ip_addr: "127.0.0.254" }
            }
        }
    }

    SignalSpy { id: arrowPainted; target: combo.indicator; signalName: "painted" }

    TestCase {
        name: "ReferencePictures"
        when: windowShown

        function cleanup() {
            Theme.themeChoosed = 0
        }

        function grab(item) {
            let picture
            item.grabToImage(function(result) { picture = result.image })
            tryVerify(function() { return picture !== undefined })
            return picture
        }

        function test_panel_data() {
            return [ { tag: "day", theme: 0 }, { tag: "dusk", theme: 1 },
                     { tag: "night", theme: 2 }, { tag: "inverted", theme: 3 } ]
        }

        function test_panel(data) {
            arrowPainted.clear()
            // Through another theme, so that the arrow repaints even when the theme asked
            // for is the one already shown.
            Theme.themeChoosed = (data.theme + 1) % 4
            Theme.themeChoosed = data.theme
            tryVerify(function() { return arrowPainted.count > 0 })
            const picture = grab(panel)
            const name = "panel_" + data.tag + ".png"
            const update = ko_test.environment("KO_UPDATE_REFERENCE_PICTURES")
            if (update !== "") {
                verify(ko_test.save_image(picture, update + "/" + name))
                skip("written to " + update)
            }
            // Font hinting and antialiasing may differ a little between machines; a wrong
            // theme, a missing image or a moved control changes far more than 2 %.
            const differing = ko_test.share_differing(picture, ko_test.test_folder() + "/reference/" + name, 12)
            verify(differing <= 0.02, name + ": " + (differing * 100).toFixed(2) + " % of the pixels differ")
        }

        function test_a_wrong_theme_is_caught() {
            Theme.themeChoosed = 1
            tryVerify(function() { return arrowPainted.count > 0 })
            const differing = ko_test.share_differing(grab(panel), ko_test.test_folder() + "/reference/panel_day.png", 12)
            verify(differing > 0.5, (differing * 100).toFixed(2) + " %")
        }
    }
}
