import QtQuick 2.15
import Theme 1.0

// A caption of the settings screens in the theme's foreground colour.
Text {
    color: Theme.colors.main
    font.family: Theme.defaultFont
    font.pixelSize: 20
    verticalAlignment: Text.AlignVCenter
    opacity: enabled ? 1 : 0.5
}
