import QtQuick 2.15
import QtTest 1.15
import Theme 1.0

// The instrument sheet of the picture tool in every theme against reviewed pictures: a
// broken colour role, a canvas that no longer paints or a moved scale shows here. The
// comparison allows for small differences in antialiasing and glyph rendering.
TestCase {
    id: test
    name: "InstrumentPictures"
    when: windowShown
    visible: true
    width: 1280
    height: 700

    readonly property var theme_names: ["day", "dusk", "night", "inverted"]
    // Half size keeps the files small; a wrong colour or shape still spans many pixels.
    readonly property size picture_size: Qt.size(640, 350)

    Component {
        id: sheet_component
        Rectangle {
            width: 1280
            height: 700
            color: Qt.darker(Theme.colors.bg, 1.5)
            Loader { anchors.fill: parent; source: "qrc:/gallery/InstrumentSheet.qml" }
        }
    }

    function cleanup() {
        Theme.themeChoosed = 0
    }

    function grab(item) {
        var picture
        item.grabToImage(function (result) { picture = result.image }, picture_size)
        tryVerify(function () { return picture !== undefined }, 5000)
        return picture
    }

    function test_sheet_matches_the_reviewed_picture_data() {
        return theme_names.map(function (name, index) { return { tag: name, theme: index } })
    }

    function sheet_in_theme(theme) {
        var sheet = createTemporaryObject(sheet_component, test)
        tryVerify(function () { return sheet.children[0].status === Loader.Ready })
        Theme.themeChoosed = theme
        waitForRendering(sheet)
        waitForRendering(sheet)
        return grab(sheet)
    }

    function test_sheet_matches_the_reviewed_picture(data) {
        var picture = sheet_in_theme(data.theme)
        var name = "instruments_" + data.tag + ".png"
        var update = ko_test.environment("KO_UPDATE_REFERENCE_PICTURES")
        if (update !== "") {
            verify(ko_test.save_image(picture, update + "/" + name))
            skip("written to " + update)
        }
        var differing = ko_test.share_differing(picture, ko_test.test_folder() + "/reference/" + name, 40)
        verify(differing <= 0.003, name + ": " + (differing * 100).toFixed(2) + " % of the pixels differ")
    }

    function test_a_wrong_theme_is_caught() {
        var differing = ko_test.share_differing(sheet_in_theme(2), ko_test.test_folder() + "/reference/instruments_day.png", 40)
        verify(differing > 0.2, (differing * 100).toFixed(2) + " %")
    }
}
