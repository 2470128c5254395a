import QtQuick 2.15
import Theme 1.0

// One line of text in the plain label frame, such as the chart cursor's time.
Rectangle {
    id: root

    property string text_overplace: ""

    implicitWidth: 150
    implicitHeight: 50
    radius: 5
    border.width: 2
    border.color: Qt.darker(Theme.colors.main, 2)
    color: Qt.darker(Theme.colors.bg, 1.5)

    Text {
        anchors.fill: parent
        anchors.margins: 4
        text: root.text_overplace
        color: Theme.colors.main
        font.family: Theme.defaultFont
        font.bold: true
        font.pixelSize: 60
        fontSizeMode: Text.Fit
        minimumPixelSize: 1
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
