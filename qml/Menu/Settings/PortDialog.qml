import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Theme 1.0
import Components 1.0

// The port editor of the Ports page with the port's live monitor. A new port that was
// never applied is removed however the dialog closes (a press outside included).
KoDialogWindow {
    id: id_dialog
    parent: Overlay.overlay
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    title_dialog: qsTranslate("DataSettingsPage", "Settings Port")
    width: parent ? parent.width - 40 : 760
    height: parent ? parent.height - 60 : 540
    x: parent ? (parent.width - width) / 2 : 0
    y: 0

    signal sg_applied(var manager)
    signal sg_removed(var manager)

    property var manager: null
    // The number keypad that edits the port's numbers (a KoKeypad with set_value and
    // set_value_callback), given by the page that holds the dialog.
    property var keypad: null
    property string port_id: ""
    property bool is_new: false
    property var prop: []
    property string port_type: prop.length > 0 ? prop[0] : ""
    property string error_text: ""
    property var monitor: []
    property var serial_names: []
    readonly property var speeds: ["4800", "9600", "14400", "19200", "38400", "56000", "57600", "115200"]

    function edit_port(_manager, _id, _is_new) {
        manager = _manager
        port_id = _id
        is_new = _is_new
        error_text = ""
        prop = manager.get_prop_port(port_id)
        load_editor()
        monitor = manager.get_monitoring(port_id)
        open()
    }
    // The stored device stays in the list while it is unplugged, marked absent.
    function read_serial_names() {
        var names = serial_model.get_serials_ports()
        var stored = prop.length > 1 ? prop[1] : ""
        if (port_type === "SerialPort" && stored !== "" && names.indexOf(stored) < 0)
            names.push(stored)
        serial_names = names
        id_serial_name.currentIndex = Math.max(0, names.indexOf(stored))
    }
    function serial_label(name) {
        var present = serial_model.get_serials_ports().indexOf(name) >= 0
        return present ? name : name + " " + qsTranslate("DataSettingsPage", "(absent)")
    }
    function load_editor() {
        if (port_type === "SerialPort") {
            read_serial_names()
            id_serial_speed.currentIndex = Math.max(0, speeds.indexOf(prop[2]))
        } else if (port_type === "UdpPort" || port_type === "TcpPort") {
            id_host.ip_addr = prop[1]
            id_remote_port.value = prop[2]
            id_local_port.value = port_type === "UdpPort" ? prop[3] : ""
        } else if (port_type === "TcpServerPort") {
            id_listen_port.value = prop[1]
        }
    }
    function edited_prop() {
        var edited = prop.slice()
        if (port_type === "SerialPort") {
            edited[1] = serial_names[id_serial_name.currentIndex]
            edited[2] = speeds[id_serial_speed.currentIndex]
        } else if (port_type === "UdpPort" || port_type === "TcpPort") {
            edited[1] = id_host.ip_addr
            edited[2] = id_remote_port.value
            if (port_type === "UdpPort")
                edited[3] = id_local_port.value
        } else if (port_type === "TcpServerPort") {
            edited[1] = id_listen_port.value
        }
        return edited
    }
    function save_file() {
        if (!data_settings.save_settings()) {
            error_text = qsTranslate("DataSettingsPage", "The settings could not be saved.")
            return false
        }
        return true
    }
    function apply_and_save() {
        var edited = edited_prop()
        if (!manager.set_prop_port(port_id, edited)) {
            error_text = qsTranslate("DataSettingsPage", "The port refused these settings.")
            return
        }
        is_new = false
        prop = edited
        error_text = ""
        sg_applied(manager)
        manager.save_settings()
        save_file()
    }
    function open_keypad_for(text, min, max, setter) {
        keypad.set_value(Number(text), min, max)
        keypad.set_value_callback = function(value) { setter(String(value)) }
        keypad.open()
    }
    function open_keypad(field, min, max) {
        open_keypad_for(field.value, min, max, function(text) { field.value = text })
    }

    onClosed: {
        if (is_new && manager) {
            manager.del_port(port_id)
            is_new = false
            sg_removed(manager)
        }
    }

    Timer {
        interval: 100
        repeat: true
        running: id_dialog.visible
        // A new model only when a line came or went: a model set anew rebuilds the list
        // and moves it to the end, which would undo the operator's scrolling every tick.
        onTriggered: {
            var lines = id_dialog.manager.get_monitoring(id_dialog.port_id)
            if (lines.join("\n") !== id_dialog.monitor.join("\n"))
                id_dialog.monitor = lines
        }
    }

    component PortField: KoLabelFrame {
        id: id_field
        property string value: ""
        signal clicked()
        txt: value
        radius: 4
        Layout.fillWidth: true
        Layout.preferredHeight: 40
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.IBeamCursor
            onClicked: id_field.clicked()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 10

            GridLayout {
                columns: 2
                rowSpacing: 8
                columnSpacing: 8
                Layout.preferredWidth: id_dialog.availableWidth * 0.6
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop

                PageText { visible: id_dialog.port_type === "SerialPort"; text: qsTranslate("DataSettingsPage", "Name:"); Layout.maximumWidth: 200 }
                RowLayout {
                    visible: id_dialog.port_type === "SerialPort"
                    Layout.fillWidth: true
                    KoComboBox {
                        id: id_serial_name
                        objectName: "serial_name_combo"
                        Layout.fillWidth: true
                        font.pixelSize: 20
                        model: id_dialog.serial_names
                        Layout.preferredHeight: 40
                        displayText: currentIndex >= 0 ? id_dialog.serial_label(currentText) : ""
                    }
                    IconToolButton {
                        objectName: "serial_refresh"
                        icoSource: Theme.icoRefresh
                        icoFillMode: Image.PreserveAspectFit
                        Layout.preferredWidth: 40
                        Layout.preferredHeight: 40
                        onClicked: id_dialog.read_serial_names()
                    }
                }
                PageText { visible: id_dialog.port_type === "SerialPort"; text: qsTranslate("DataSettingsPage", "Speed:"); Layout.maximumWidth: 200 }
                KoComboBox {
                    id: id_serial_speed
                    objectName: "serial_speed_combo"
                    visible: id_dialog.port_type === "SerialPort"
                    Layout.fillWidth: true
                    font.pixelSize: 20
                    model: id_dialog.speeds
                    Layout.preferredHeight: 40
                }

                PageText {
                    visible: id_dialog.port_type === "UdpPort" || id_dialog.port_type === "TcpPort"
                    text: qsTranslate("DataSettingsPage", "Remote Host:")
                    font.pixelSize: 20
                    wrapMode: Text.WordWrap
                    Layout.maximumWidth: 200
                }
                KoIPAddr {
                    id: id_host
                    objectName: "host_field"
                    visible: id_dialog.port_type === "UdpPort" || id_dialog.port_type === "TcpPort"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 40
                    Layout.maximumHeight: 40
                    edit_digit_cb: id_dialog.open_keypad_for
                }
                PageText {
                    visible: id_dialog.port_type === "UdpPort" || id_dialog.port_type === "TcpPort"
                    text: qsTranslate("DataSettingsPage", "Remote Port:")
                    font.pixelSize: 20
                    wrapMode: Text.WordWrap
                    Layout.maximumWidth: 200
                }
                PortField {
                    id: id_remote_port
                    objectName: "remote_port_field"
                    visible: id_dialog.port_type === "UdpPort" || id_dialog.port_type === "TcpPort"
                    onClicked: id_dialog.open_keypad(id_remote_port, 1, 65535)
                }
                PageText {
                    visible: id_dialog.port_type === "UdpPort"
                    text: qsTranslate("DataSettingsPage", "Listen local port:")
                    font.pixelSize: 20
                    wrapMode: Text.WordWrap
                    Layout.maximumWidth: 200
                }
                PortField {
                    id: id_local_port
                    objectName: "local_port_field"
                    visible: id_dialog.port_type === "UdpPort"
                    onClicked: id_dialog.open_keypad(id_local_port, 1, 65535)
                }
                PageText {
                    visible: id_dialog.port_type === "TcpServerPort"
                    text: qsTranslate("DataSettingsPage", "Listen Port:")
                    font.pixelSize: 20
                    wrapMode: Text.WordWrap
                    Layout.maximumWidth: 200
                }
                PortField {
                    id: id_listen_port
                    objectName: "listen_port_field"
                    visible: id_dialog.port_type === "TcpServerPort"
                    onClicked: id_dialog.open_keypad(id_listen_port, 1, 65535)
                }
                PageText {
                    objectName: "port_error"
                    Layout.columnSpan: 2
                    Layout.fillWidth: true
                    visible: id_dialog.error_text !== ""
                    text: id_dialog.error_text
                    color: Theme.colors.alarm
                    wrapMode: Text.WordWrap
                    font.pixelSize: 20
                }
            }

            Rectangle {
                Layout.preferredWidth: id_dialog.availableWidth * 0.4
                Layout.fillWidth: true
                Layout.fillHeight: true
                color: Qt.darker(Theme.colors.bg, 1.5)
                border.color: Theme.colors.focus
                ListView {
                    id: id_monitor
                    anchors.fill: parent
                    anchors.margins: 4
                    objectName: "port_monitor"
                    clip: true
                    model: id_dialog.monitor
                    onModelChanged: Qt.callLater(positionViewAtEnd)
                    ScrollBar.vertical: ScrollBar {}
                    delegate: PageText {
                        width: id_monitor.width
                        text: modelData
                        font.pixelSize: 15
                        font.family: "DejaVu Sans Mono"
                        elide: Text.ElideRight
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            KoActionButton {
                objectName: "port_apply"
                txt: qsTranslate("DataSettingsPage", "Apply and Save")
                fontPixelSize: 22
                Layout.fillWidth: true
                Layout.preferredHeight: 45
                onClicked: id_dialog.apply_and_save()
            }
            KoActionButton {
                objectName: "port_clear_monitor"
                txt: qsTranslate("DataSettingsPage", "Clear Monitor")
                fontPixelSize: 22
                Layout.fillWidth: true
                Layout.preferredHeight: 45
                onClicked: {
                    id_dialog.manager.clear_monitoring(id_dialog.port_id)
                    id_dialog.monitor = []
                }
            }
            KoActionButton {
                objectName: "port_close"
                txt: qsTranslate("DataSettingsPage", "Close")
                fontPixelSize: 22
                Layout.fillWidth: true
                Layout.preferredHeight: 45
                onClicked: id_dialog.close()
            }
        }
    }
}
