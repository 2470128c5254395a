import QtQuick 2.15
import Theme 1.0

// The pages that the picture tool renders: each in the selected theme and language.
Item {
    id: gallery

    // "sample", "controls", "artwork" or "instruments".
    property string page: "sample"

    function set_theme(theme) {
        Theme.themeChoosed = theme
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.darker(Theme.colors.bg, 1.5)
        Image {
            anchors.fill: parent
            source: Theme.bgImg
            fillMode: Image.Tile
        }
    }

    Loader {
        anchors.fill: parent
        source: gallery.page === "controls" ? "ControlSheet.qml"
              : gallery.page === "artwork" ? "ArtworkSheet.qml"
              : gallery.page === "instruments" ? "InstrumentSheet.qml"
              : "SampleScreen.qml"
    }
}
