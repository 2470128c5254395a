import QtQuick 2.15
import Theme 1.0

// The vessel's position on two lines; the LAT and LON titles give way on a narrow label.
Rectangle {
    id: root

    property string latitude: ""
    property string longitude: ""

    readonly property bool _titled: width > 150
    readonly property real _title_width: _titled ? width / 4 : 0

    implicitWidth: 220
    implicitHeight: 50
    radius: 5
    border.width: 2
    border.color: Qt.darker(Theme.colors.main, 2)
    color: Qt.darker(Theme.colors.bg, 1.5)

    // The values stay out of the model: a model made anew with every fix would make both
    // rows anew each time.
    readonly property var _values: [root.latitude !== "" ? root.latitude : "00°00.000N",
                                    root.longitude !== "" ? root.longitude : "000°00.000E"]

    Repeater {
        model: [qsTr("LAT"), qsTr("LON")]
        Item {
            x: 4
            y: 2 + index * (root.height - 4) / 2
            width: root.width - 8
            height: (root.height - 4) / 2

            Text {
                visible: root._titled
                width: root._title_width
                height: parent.height
                text: modelData
                color: Theme.colors.main
                font.family: Theme.defaultFont
                font.bold: true
                font.pixelSize: 10
                verticalAlignment: Text.AlignVCenter
            }
            Text {
                x: root._title_width
                width: Math.max(1, parent.width - x)
                height: parent.height
                text: root._values[index]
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
    }
}
