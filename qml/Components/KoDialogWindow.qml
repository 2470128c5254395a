import QtQuick 2.15
import QtQuick.Controls 2.15
import Theme 1.0

// The frame of every dialog: modal, fading in and out, with a title band on top.
// Its users place the content.
Popup {
    id: dialog

    property int title_height: 40
    property string title_dialog: ""

    modal: true
    focus: true
    closePolicy: Popup.CloseOnPressOutsideParent
    topPadding: title_height + 6

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0.0; to: 1.0 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1.0; to: 0.0 }
    }

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 200
        radius: 5
        color: Theme.colors.bg
        border.color: Theme.colors.main

        Rectangle {
            id: band
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: dialog.title_height
            radius: 5
            color: Theme.colors.main

            Text {
                anchors.fill: parent
                text: dialog.title_dialog
                color: Theme.colors.bg
                font.family: Theme.defaultFont
                font.bold: true
                font.pixelSize: Math.max(1, band.height / 2)
                fontSizeMode: Text.Fit
                minimumPixelSize: 1
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
