import QtQuick 2.15
import QtQuick.Layouts 1.15
import Theme 1.0

// The number keypad dialog: the value under its caption, the keys "1" … "8", "+/-", "9",
// "0" and a clear key in four columns, and the set and cancel buttons below. The keys
// only report; the owner decides what a digit does to `value`.
KoDialogWindow {
    id: id_keypad

    property int value: 0
    property string caption: ""
    property string clear_text: ""
    property string set_text: ""
    property string cancel_text: ""
    property bool sign_enabled: true
    property bool set_enabled: true

    signal sg_digit(int _digit)
    signal sg_sign()
    signal sg_clear()
    signal sg_set()
    signal sg_cancel()

    width: 450
    height: 450

    ColumnLayout {
        anchors.fill: parent
        spacing: 10
        RowLayout {
            PageText { text: id_keypad.caption; font.pixelSize: 25 }
            PageText {
                objectName: "keypad_value"
                text: id_keypad.value
                font.bold: true
                font.pixelSize: 40
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
            }
        }
        GridLayout {
            columns: 4
            rowSpacing: 15
            columnSpacing: 15
            Layout.fillWidth: true
            Layout.fillHeight: true
            Repeater {
                model: ["1", "2", "3", "4", "5", "6", "7", "8", "+/-", "9", "0", "clear"]
                KoActionButton {
                    objectName: "keypad_key_" + modelData
                    txt: modelData === "clear" ? id_keypad.clear_text : modelData
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.minimumHeight: 50
                    enabled: modelData !== "+/-" || id_keypad.sign_enabled
                    onClicked: {
                        if (modelData === "+/-")
                            id_keypad.sg_sign()
                        else if (modelData === "clear")
                            id_keypad.sg_clear()
                        else
                            id_keypad.sg_digit(Number(modelData))
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 15
            KoActionButton {
                objectName: "keypad_set"
                txt: id_keypad.set_text
                enabled: id_keypad.set_enabled
                Layout.fillWidth: true
                Layout.preferredHeight: 50
                onClicked: id_keypad.sg_set()
            }
            KoActionButton {
                objectName: "keypad_cancel"
                txt: id_keypad.cancel_text
                Layout.fillWidth: true
                Layout.preferredHeight: 50
                onClicked: id_keypad.sg_cancel()
            }
        }
    }
}
