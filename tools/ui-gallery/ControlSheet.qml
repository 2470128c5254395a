import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Theme 1.0
import Components 1.0

// Each shared control in its still states, one labelled cell per state.
Item {
    id: sheet

    component Cell: Column {
        property string caption: ""
        default property alias content: holder.data
        spacing: 4
        Text {
            text: caption
            color: Theme.colors.main
            font.family: Theme.defaultFont
            font.pixelSize: 14
        }
        Item {
            id: holder
            width: childrenRect.width
            height: childrenRect.height
        }
    }

    Flow {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 18

        Cell { caption: "SimpleToolButton"; SimpleToolButton { width: 150; height: 56; txt: qsTr("Save"); width_border: 1; radius_btn: 6 } }
        Cell { caption: "checked"; SimpleToolButton { width: 150; height: 56; txt: qsTr("Save"); checkable: true; checked: true; width_border: 1; radius_btn: 6 } }
        Cell { caption: "checked, icons only"; SimpleToolButton { width: 150; height: 56; txt: qsTr("Save"); checkable: true; checked: true; change_icons_only: true; width_border: 1; radius_btn: 6 } }
        Cell { caption: "disabled"; SimpleToolButton { width: 150; height: 56; txt: qsTr("Save"); enabled: false; width_border: 1; radius_btn: 6 } }
        Cell { caption: "icon"; SimpleToolButton { width: 56; height: 56; icoSource: Theme.icoTrash; width_border: 1 } }
        Cell { caption: "icon, disabled"; SimpleToolButton { width: 56; height: 56; icoSource: Theme.icoTrash; width_border: 1; enabled: false } }
        Cell { caption: "rotated text"; SimpleToolButton { width: 56; height: 130; txt: qsTr("Tension"); rot_text: -90; fontPixelSize: 20 } }

        Cell { caption: "IconToolButton"; IconToolButton { width: 80; height: 80; icoSource: Theme.icoSettings } }
        Cell { caption: "checked"; IconToolButton { width: 80; height: 80; icoSource: Theme.icoAlarm; checkable: true; checked: true } }
        Cell { caption: "disabled"; IconToolButton { width: 80; height: 80; icoSource: Theme.icoScreenshot; enabled: false } }
        Cell { caption: "text"; IconToolButton { width: 180; height: 80; txt: qsTr("Add port"); fontPixelSize: 28 } }

        Cell {
            caption: "TabTextButton"
            Row {
                TabTextButton { width: 130; text: qsTr("Ports"); autoExclusive: true; checked: true }
                TabTextButton { width: 130; text: qsTr("Alarms"); autoExclusive: true }
                TabTextButton { width: 130; text: qsTr("A very long tab caption"); autoExclusive: true }
            }
        }

        Cell { caption: "KoComboBox"; KoComboBox { width: 200; height: 40; model: ["5", "10", "20"]; currentIndex: 0; text_si: qsTr(" t"); font.pixelSize: 20 } }
        Cell { caption: "disabled"; KoComboBox { width: 200; height: 40; model: ["5", "10", "20"]; currentIndex: 2; text_si: qsTr(" t"); font.pixelSize: 20; enabled: false } }
        Cell {
            caption: "open list"
            KoComboBox {
                id: openCombo
                width: 200; height: 40
                model: ["COM1", "COM2", "COM3"]
                currentIndex: 1
                font.pixelSize: 20
                Component.onCompleted: Qt.callLater(popup.open)
            }
            Item { width: 200; height: 200 }
        }
        Cell { caption: "KoComboBoxButton"; KoComboBoxButton { width: 220; height: 44; txt: qsTr("Add port"); model: ["Serial"]; fontPixelSize: 24; width_border: 1; radius_btn: 6 } }
        Cell { caption: "disabled"; KoComboBoxButton { width: 220; height: 44; txt: qsTr("Add port"); model: ["Serial"]; fontPixelSize: 24; width_border: 1; radius_btn: 6; enabled: false } }

        Cell { caption: "KoLabelFrame"; KoLabelFrame { width: 160; height: 50; txt: "1250" } }
        Cell { caption: "KoSpinnerLabel"; KoSpinnerLabel { width: 260; height: 44; value: 0.125; min: 0; max: 1 } }
        Cell { caption: "at its minimum"; KoSpinnerLabel { width: 260; height: 44; value: 0; min: 0; max: 1 } }
        Cell { caption: "disabled"; KoSpinnerLabel { width: 260; height: 44; value: 3; enabled: false } }
        Cell { caption: "KoIPAddr"; KoIPAddr { width: 260; height: 36; ip_addr: "127.0.0.254" } }
        Cell {
            caption: "KoGroupBox"
            KoGroupBox {
                width: 300; height: 120
                title: qsTr("Alarm limits")
                Text { text: qsTr("Maximum tension, t"); color: Theme.colors.main; font.pixelSize: 18; font.family: Theme.defaultFont }
            }
        }
        Cell {
            caption: "KoDialogWindow"
            Item {
                width: 300; height: 110
                KoDialogWindow {
                    width: 300; height: 110
                    modal: false
                    closePolicy: Popup.NoAutoClose
                    title_dialog: qsTr("Delete the port?")
                    Component.onCompleted: Qt.callLater(open)
                }
            }
        }
    }
}
