import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "keypad.js" as Keypad

// Tare and scale coefficients of both warps, worked on the tension meter driver. Each
// side keeps a snapshot: Save makes the current values the snapshot and writes the file,
// Cancel (and leaving the page) puts the snapshot back.
Item {
    id: id_page
    property bool ready: false
    readonly property var device: serial_model.get_tension_device()
    property string error_text: ""

    function side(name) { return name === "left" ? id_left : id_right }

    Component.onCompleted: {
        id_left.take_snapshot()
        id_right.take_snapshot()
        ready = true
    }
    Component.onDestruction: {
        if (!ready)
            return
        id_left.cancel_if_changed()
        id_right.cancel_if_changed()
    }

    component CalibrateSide: GroupBox {
        id: id_side
        property string side: "left"
        readonly property bool is_left: side === "left"
        readonly property string tare_key: is_left ? "tara_l" : "tara_r"
        readonly property string tension_scale_property: is_left ? "scale_tension_left" : "scale_tension_right"
        readonly property string length_scale_property: is_left ? "scale_length_left" : "scale_length_right"
        property var snapshot: ({})
        property bool changed: false
        property string current_tension: ""
        property string current_length: ""

        font.pixelSize: 20
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredWidth: 1

        function setup_tare(value) {
            if (is_left)
                id_page.device.setup_left_tara(value)
            else
                id_page.device.setup_right_tara(value)
        }
        function take_snapshot() {
            snapshot = {
                tension: id_page.device[tension_scale_property],
                length: id_page.device[length_scale_property],
                tare: Number(settings[tare_key])
            }
            refresh()
        }
        function update_changed() {
            changed = Math.abs(id_page.device[tension_scale_property] - snapshot.tension) > 1e-6
                    || Math.abs(id_page.device[length_scale_property] - snapshot.length) > 1e-6
                    || Number(settings[tare_key]) !== snapshot.tare
        }
        function save() {
            if (!data_settings.save_settings()) {
                id_page.error_text = qsTr("The settings could not be saved.")
                return
            }
            id_page.error_text = ""
            take_snapshot()
            changed = false
        }
        function cancel() {
            id_page.device[tension_scale_property] = snapshot.tension
            id_page.device[length_scale_property] = snapshot.length
            setup_tare(snapshot.tare)
            id_tension_spin.value = Math.round(snapshot.tension * 1000)
            id_length_spin.value = Math.round(snapshot.length * 1000)
            changed = false
        }
        function cancel_if_changed() {
            if (changed)
                cancel()
        }
        function refresh() {
            var tension = is_left ? id_page.device.get_current_left_tara() : id_page.device.get_current_right_tara()
            var length = is_left ? id_page.device.get_current_left_length() : id_page.device.get_current_right_length()
            current_tension = (tension / 1000) + " " + qsTr("t")
            current_length = length + " " + qsTr("m")
        }

        Connections {
            target: id_page.device
            function onSg_tensor_packet() { id_side.refresh() }
            function onConnectedChanged() { id_side.refresh() }
        }

        GridLayout {
            anchors.fill: parent
            columns: 2
            rowSpacing: 8
            columnSpacing: 8

            Label { text: qsTr("Tare:"); font.pixelSize: 22; Layout.columnSpan: 2 }
            Label {
                objectName: id_side.side + "_tare_frame"
                text: id_side.is_left ? id_page.device.left_tara : id_page.device.right_tara
                font.pixelSize: 30
                font.bold: true
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
            }
            Label {
                objectName: id_side.side + "_raw_tare_frame"
                text: id_side.is_left ? id_page.device.raw_left_tara : id_page.device.raw_right_tara
                font.pixelSize: 30
                font.bold: true
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
            }
            Button {
                objectName: id_side.side + "_set_tare"
                text: qsTr("Set tare")
                font.pixelSize: 20
                Layout.fillWidth: true
                onClicked: {
                    id_side.setup_tare(id_side.is_left ? id_page.device.raw_left_tara : id_page.device.raw_right_tara)
                    id_side.update_changed()
                }
            }
            Button {
                objectName: id_side.side + "_manual_tare"
                text: qsTr("Manual enter tare")
                font.pixelSize: 20
                Layout.fillWidth: true
                onClicked: id_dialog_tare.open_for(id_side)
            }

            Label { text: qsTr("Scale:"); font.pixelSize: 22; Layout.columnSpan: 2 }
            SpinBox {
                id: id_tension_spin
                objectName: id_side.side + "_tension_scale_spin"
                // A scale of zero or below would silence the tension alarms.
                from: 1
                to: 100000
                stepSize: 1
                editable: true
                value: Math.round(id_page.device[id_side.tension_scale_property] * 1000)
                textFromValue: function(v) { return (v / 1000).toFixed(3) }
                valueFromText: function(text) { return Math.round(Number(text.replace(",", ".")) * 1000) }
                font.pixelSize: 22
                Layout.fillWidth: true
                onValueModified: {
                    id_page.device[id_side.tension_scale_property] = value / 1000
                    id_side.update_changed()
                }
            }
            Label {
                objectName: id_side.side + "_current_tension"
                text: id_side.current_tension
                font.pixelSize: 26
                font.bold: true
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
            }

            Label { text: qsTr("Length:"); font.pixelSize: 22; Layout.columnSpan: 2 }
            SpinBox {
                id: id_length_spin
                objectName: id_side.side + "_length_scale_spin"
                from: 1
                to: 100000
                stepSize: 1
                editable: true
                value: Math.round(id_page.device[id_side.length_scale_property] * 1000)
                textFromValue: function(v) { return (v / 1000).toFixed(3) }
                valueFromText: function(text) { return Math.round(Number(text.replace(",", ".")) * 1000) }
                font.pixelSize: 22
                Layout.fillWidth: true
                onValueModified: {
                    id_page.device[id_side.length_scale_property] = value / 1000
                    id_side.update_changed()
                }
            }
            Label {
                objectName: id_side.side + "_current_length"
                text: id_side.current_length
                font.pixelSize: 26
                font.bold: true
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
            }

            Item { Layout.fillHeight: true; Layout.columnSpan: 2 }
            Button {
                objectName: id_side.side + "_save"
                text: qsTr("Save")
                enabled: id_side.changed
                font.pixelSize: 22
                Layout.fillWidth: true
                onClicked: id_side.save()
            }
            Button {
                objectName: id_side.side + "_cancel"
                text: qsTr("Cancel")
                enabled: id_side.changed
                font.pixelSize: 22
                Layout.fillWidth: true
                onClicked: id_side.cancel()
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 5
        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 10
            CalibrateSide { id: id_left; side: "left"; title: qsTr("Port side") }
            CalibrateSide { id: id_right; side: "right"; title: qsTr("Starboard side") }
        }
        Label {
            objectName: "calibrate_error"
            visible: id_page.error_text !== ""
            text: id_page.error_text
            color: "red"
            font.pixelSize: 22
        }
    }

    Popup {
        id: id_dialog_tare
        objectName: "dialog_tare"
        parent: Overlay.overlay
        modal: true
        width: 450
        height: 520
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? (parent.height - height) / 2 : 0
        property var target_side: null
        property int value: 0

        function open_for(side_box) {
            target_side = side_box
            value = Number(settings[side_box.tare_key])
            open()
        }
        function press_digit(digit) {
            var next = Keypad.tare_digit(value, digit)
            if (next !== null)
                value = next
        }
        function set_tare() {
            target_side.setup_tare(value)
            target_side.update_changed()
            close()
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 10
            Label { text: qsTr("Manual enter tare:"); font.bold: true; font.pixelSize: 20 }
            RowLayout {
                Label { text: qsTr("Tare:"); font.pixelSize: 25 }
                Label {
                    objectName: "tare_keypad_value"
                    text: id_dialog_tare.value
                    font.bold: true
                    font.pixelSize: 40
                }
            }
            GridLayout {
                columns: 4
                rowSpacing: 10
                columnSpacing: 10
                Layout.fillWidth: true
                Layout.fillHeight: true
                Repeater {
                    model: ["1", "2", "3", "4", "5", "6", "7", "8", "+/-", "9", "0", "Clear"]
                    Button {
                        objectName: "tare_key_" + modelData
                        text: modelData === "Clear" ? qsTr("Clear") : modelData
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.minimumHeight: 50
                        font.pixelSize: 22
                        onClicked: {
                            if (modelData === "+/-")
                                id_dialog_tare.value = -id_dialog_tare.value
                            else if (modelData === "Clear")
                                id_dialog_tare.value = 0
                            else
                                id_dialog_tare.press_digit(Number(modelData))
                        }
                    }
                }
            }
            RowLayout {
                Button {
                    objectName: "tare_keypad_set"
                    text: qsTr("Set tare")
                    font.pixelSize: 22
                    Layout.fillWidth: true
                    onClicked: id_dialog_tare.set_tare()
                }
                Button {
                    text: qsTr("Cancel")
                    font.pixelSize: 22
                    Layout.fillWidth: true
                    onClicked: id_dialog_tare.close()
                }
            }
        }
    }
}
