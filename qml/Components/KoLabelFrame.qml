import QtQuick 2.15
import Theme 1.0

// A framed value: bold text fitted into a dark panel.
Rectangle {
    id: frame

    property string txt: ""
    property color text_color: Theme.colors.main

    color: Qt.darker(Theme.colors.bg, 1.5)
    border.width: 1
    border.color: Theme.colors.focus

    Text {
        anchors.fill: parent
        // Off the border, so that a fitted text never touches it.
        anchors.margins: 3
        text: frame.txt
        color: frame.text_color
        font.family: Theme.defaultFont
        font.pixelSize: 35
        font.bold: true
        fontSizeMode: Text.Fit
        minimumPixelSize: 1
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
