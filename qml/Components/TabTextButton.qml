import QtQuick 2.15
import QtQuick.Controls 2.15
import Theme 1.0

// A checkable tab of the settings pages: its text and a 3-pixel underline light up
// while checked.
Button {
    id: control

    checkable: true
    padding: 0

    contentItem: Text {
        text: control.text
        font.family: "Helvetica"
        font.pixelSize: 18
        font.bold: true
        color: control.checked ? Qt.lighter(Theme.colors.light, 2) : Theme.colors.main
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitHeight: 40
        height: 40
        color: Theme.colors.bg
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 3
            color: control.checked ? Theme.colors.light : Theme.colors.bg
        }
    }
}
