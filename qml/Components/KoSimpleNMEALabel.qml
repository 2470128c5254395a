import QtQuick 2.15
import Theme 1.0

// One NMEA value with its small title, such as course or speed over ground.
Rectangle {
    id: root

    property string str_nmea_cmd: ""
    property string value: ""

    implicitWidth: 150
    implicitHeight: 32
    radius: 5
    border.width: 2
    border.color: Qt.darker(Theme.colors.main, 2)
    color: Qt.darker(Theme.colors.bg, 1.5)

    Text {
        id: title
        x: 6
        anchors.verticalCenter: parent.verticalCenter
        text: root.str_nmea_cmd
        color: Theme.colors.main
        font.family: Theme.defaultFont
        font.bold: true
        font.pixelSize: 10
    }

    Text {
        x: title.x + title.width + 4
        y: 2
        width: Math.max(1, root.width - x - 6)
        height: Math.max(1, root.height - 4)
        text: root.value
        color: Theme.colors.main
        font.family: Theme.defaultFont
        font.bold: true
        font.pixelSize: 70
        fontSizeMode: Text.Fit
        minimumPixelSize: 1
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
