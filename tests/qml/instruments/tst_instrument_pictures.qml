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

    // The picture, also written to path when one is given; the grab result lives only
    // as long as its callback.
    function grab(item, path) {
        var picture = null
        item.grabToImage(function (result) {
            if (path !== "" && !result.saveToFile(path))
                console.warn("cannot write " + path)
            picture = result.image
        }, picture_size)
        tryVerify(function () { return picture !== null }, 5000)
        return picture
    }

    function test_sheet_matches_the_reviewed_picture_data() {
        return theme_names.map(function (name, index) { return { tag: name, theme: index } })
    }

    function test_sheet_matches_the_reviewed_picture(data) {
        var sheet = createTemporaryObject(sheet_component, test)
        tryVerify(function () { return sheet.children[0].status === Loader.Ready })
        Theme.themeChoosed = data.theme
        Theme.changed()
        waitForRendering(sheet)
        waitForRendering(sheet)
        var path = reference_folder + "/instruments_" + data.tag + ".png"
        if (reference_update) {
            grab(sheet, path)
            verify(ko_test.file_exists(path), path)
            skip("reference picture written: " + path)
        }
        var kept = differing_pictures_folder + "/instruments_" + data.tag + ".png"
        var differing = ko_test.share_differing(grab(sheet, kept), path, 40)
        verify(differing <= 0.003, "share of differing pixels " + differing + ", the new picture is " + kept)
    }
}
