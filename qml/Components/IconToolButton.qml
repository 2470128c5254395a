import QtQuick 2.15
import QtQuick.Controls 2.15
import Theme 1.0

// A button skinned with the theme's button images (16-pixel nine-patch borders).
ToolButton {
    id: control

    property url icoSource: ""
    property int icoFillMode: Image.Stretch
    property string txt: ""
    property int fontPixelSize: 40
    property bool change_icons_only: false

    readonly property url skin: {
        if (!enabled)
            return Theme.btnDisabled
        if (pressed)
            return Theme.btnFocused
        if (checkable && !change_icons_only) {
            if (checked)
                return Theme.btnFocused
            return hovered ? Theme.btnActive : Theme.btnNormal
        }
        return hovered ? Theme.btnActive : Theme.btnNormal
    }

    padding: 0
    hoverEnabled: true

    background: BorderImage {
        source: control.skin
        border { left: 16; top: 16; right: 16; bottom: 16 }
        horizontalTileMode: BorderImage.Stretch
        verticalTileMode: BorderImage.Stretch
    }

    contentItem: Item {
        Image {
            anchors.fill: parent
            visible: String(control.icoSource) !== ""
            source: control.icoSource
            fillMode: control.icoFillMode
        }
        Text {
            anchors.fill: parent
            anchors.margins: 5
            visible: control.txt !== ""
            text: control.txt
            color: Theme.colors.main
            font.family: Theme.defaultFont
            font.pixelSize: control.fontPixelSize
            font.bold: control.checked
            fontSizeMode: Text.Fit
            minimumPixelSize: 5
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            opacity: control.enabled ? 1 : 0.5
        }
    }
}
