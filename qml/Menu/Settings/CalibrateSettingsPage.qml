import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Theme 1.0
import Components 1.0
import Menu.Settings 1.0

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

    component CalibrateSide: KoGroupBox {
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
            id_tension_spin.value = snapshot.tension
            id_length_spin.value = snapshot.length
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
        // Refreshed with each reading the hub takes in, like the main screen.
        Connections {
            target: typeof data_source !== "undefined" ? data_source : null
            ignoreUnknownSignals: true
            function onSg_new_tension_data() { id_side.refresh() }
        }

        GridLayout {
            anchors.fill: parent
            columns: 2
            // Tight enough that the buttons stay on an 800 x 600 page with the banner shown.
            rowSpacing: 4
            columnSpacing: 8

            PageText { text: qsTr("Tare:"); font.pixelSize: 22; Layout.columnSpan: 2 }
            KoLabelFrame {
                objectName: id_side.side + "_tare_frame"
                txt: id_side.is_left ? id_page.device.left_tara : id_page.device.right_tara
                Layout.fillWidth: true
                Layout.preferredHeight: 36
            }
            KoLabelFrame {
                objectName: id_side.side + "_raw_tare_frame"
                txt: id_side.is_left ? id_page.device.raw_left_tara : id_page.device.raw_right_tara
                Layout.fillWidth: true
                Layout.preferredHeight: 36
            }
            KoActionButton {
                objectName: id_side.side + "_set_tare"
                txt: qsTr("Set tare")
                fontPixelSize: 20
                Layout.fillWidth: true
                Layout.preferredHeight: 40
                onClicked: {
                    id_side.setup_tare(id_side.is_left ? id_page.device.raw_left_tara : id_page.device.raw_right_tara)
                    id_side.update_changed()
                }
            }
            KoActionButton {
                objectName: id_side.side + "_manual_tare"
                txt: qsTr("Manual enter tare")
                fontPixelSize: 20
                Layout.fillWidth: true
                Layout.preferredHeight: 40
                onClicked: id_dialog_tare.open_for(id_side)
            }

            PageText { text: qsTr("Scale:"); font.pixelSize: 22; Layout.columnSpan: 2 }
            KoSpinnerLabel {
                                Layout.maximumHeight: 50
id: id_tension_spin
                objectName: id_side.side + "_tension_scale_spin"
                Layout.columnSpan: 2
                Layout.fillWidth: true
                Layout.preferredHeight: 40
                // A scale of zero or below would silence the tension alarms.
                min: 0.001
                speed_kf_change: 1
                value: id_page.device[id_side.tension_scale_property]
                onValueChanged: {
                    if (!id_page.ready || Math.abs(value - id_page.device[id_side.tension_scale_property]) < 1e-6)
                        return
                    id_page.device[id_side.tension_scale_property] = value
                    id_side.update_changed()
                }
            }
            KoLabelFrame {
                objectName: id_side.side + "_current_tension"
                txt: id_side.current_tension
                Layout.columnSpan: 2
                Layout.fillWidth: true
                Layout.preferredHeight: 36
            }

            PageText { text: qsTr("Length:"); font.pixelSize: 22; Layout.columnSpan: 2 }
            KoSpinnerLabel {
                                Layout.maximumHeight: 50
id: id_length_spin
                objectName: id_side.side + "_length_scale_spin"
                Layout.columnSpan: 2
                Layout.fillWidth: true
                Layout.preferredHeight: 40
                min: 0.001
                speed_kf_change: 1
                value: id_page.device[id_side.length_scale_property]
                onValueChanged: {
                    if (!id_page.ready || Math.abs(value - id_page.device[id_side.length_scale_property]) < 1e-6)
                        return
                    id_page.device[id_side.length_scale_property] = value
                    id_side.update_changed()
                }
            }
            KoLabelFrame {
                objectName: id_side.side + "_current_length"
                txt: id_side.current_length
                Layout.columnSpan: 2
                Layout.fillWidth: true
                Layout.preferredHeight: 36
            }

            Item { Layout.fillHeight: true; Layout.columnSpan: 2 }
            KoSaveCancelButtons {
                columns: 2
                columnSpacing: 8
                Layout.columnSpan: 2
                Layout.fillWidth: true
                name_prefix: id_side.side
                button_height: 45
                changed: id_side.changed
                save_text: qsTr("Save")
                cancel_text: qsTr("Cancel")
                onSg_save: id_side.save()
                onSg_cancel: id_side.cancel()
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
        PageText {
            objectName: "calibrate_error"
            visible: id_page.error_text !== ""
            text: id_page.error_text
            color: Theme.colors.alarm
            font.pixelSize: 22
        }
    }

    KoKeypad {
        id: id_dialog_tare
        objectName: "dialog_tare"
        title_dialog: qsTr("Manual enter tare:")
        height: Math.min(560, id_page.height)
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? (parent.height - height) / 2 : 0
        caption: qsTr("Tare:")
        clear_text: qsTr("Clear")
        set_text: qsTr("Set tare")
        cancel_text: qsTr("Cancel")
        property var target_side: null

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

        onSg_digit: press_digit(_digit)
        onSg_sign: value = -value
        onSg_clear: value = 0
        onSg_set: set_tare()
        onSg_cancel: close()
    }
}
