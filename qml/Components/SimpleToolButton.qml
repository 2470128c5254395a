import QtQuick 2.15
import QtQuick.Controls 2.15
import Theme 1.0

// A flat rectangle button in the theme's colours with an optional icon and text.
ToolButton {
    id: control

    property url icoSource: ""
    property int icoFillMode: Image.Stretch
    property string txt: ""
    property int fontPixelSize: 40
    property int width_border: 0
    property int radius_btn: 0
    property color color_hightlight: Qt.darker(Theme.colors.light, 1.5)
    property bool change_icons_only: false
    property real rot_text: 0
    // Text.WordWrap lets a long caption take a second line before it shrinks.
    property int txtWrapMode: Text.NoWrap

    readonly property color faceColor: (change_icons_only || !checked)
                                       ? (pressed ? color_hightlight : (hovered ? Theme.colors.focus : Theme.colors.bg))
                                       : color_hightlight

    padding: 0
    hoverEnabled: true

    background: Rectangle {
        color: control.enabled ? control.faceColor : Qt.darker(control.faceColor, 2)
        border.width: control.width_border
        border.color: control.enabled ? Theme.colors.focus : Qt.darker(Theme.colors.focus, 2)
        radius: control.radius_btn
    }

    contentItem: Item {
        Image {
            anchors.fill: parent
            visible: String(control.icoSource) !== ""
            source: control.icoSource
            fillMode: control.icoFillMode
            opacity: control.enabled ? 1 : 0.5
        }
        Text {
            // Margins of 10 along the text (2 on a button too narrow for them) and 2
            // across it; a text turned upright gets the button's long side to fit into.
            readonly property bool upright: Math.abs(control.rot_text % 180) === 90
            readonly property real _along: upright ? parent.height : parent.width
            anchors.centerIn: parent
            width: Math.max(0, _along - (_along < 40 ? 4 : 20))
            height: Math.max(0, (upright ? parent.width : parent.height) - 4)
            visible: control.txt !== ""
            text: control.txt
            color: Theme.colors.main
            font.family: Theme.defaultFont
            font.pixelSize: control.fontPixelSize
            font.bold: control.checked
            fontSizeMode: Text.Fit
            minimumPixelSize: 10
            wrapMode: control.txtWrapMode
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            rotation: control.rot_text
            opacity: control.enabled ? 1 : 0.5
        }
    }
}
