import QtQuick 2.15
import QtQuick.Controls 2.15
import Theme 1.0

// A group of settings under a title band.
GroupBox {
    id: box

    property int height_title: 27

    topPadding: height_title + 8

    label: Text {
        x: box.leftPadding
        width: box.availableWidth
        height: box.height_title
        text: box.title
        color: Theme.colors.main
        font.family: Theme.defaultFont
        font.pixelSize: 20
        font.bold: true
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        color: "transparent"
        border.width: 2
        border.color: Theme.colors.focus
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: box.height_title
            color: Theme.colors.focus
        }
    }
}
