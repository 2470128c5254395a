import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Theme 1.0
import Components 1.0

// The tension meter link and the NMEA input and output ports: add, edit with a live
// monitor, delete. A port added here exists only once "Apply and Save" took it.
Item {
    id: id_page
    property bool ready: false
    // The settings screen's number keypad, for the port dialog.
    property var keypad: null
    property bool changed: false
    readonly property var device: serial_model.get_tension_device()
    readonly property var tension_mgr: device.get_port_mgr()
    readonly property var input_mgr: serial_model.get_nmea_mgr_in()
    readonly property var output_mgr: serial_model.get_nmea_mgr_out()
    // Advanced once a second so that the status marks ask the ports again.
    property int status_tick: 0
    property string link_text: ""
    readonly property alias port_dialog: id_dialog_port

    function port_name(manager, id) {
        var prop = manager.get_prop_port(id)
        if (prop.length === 0)
            return "-"
        var rest = prop.slice(1).join(", ")
        switch (prop[0]) {
        case "SerialPort": return prop.slice(1, 3).join(", ")
        case "UdpPort": return "UDP, " + rest
        case "TcpPort": return "TCP " + qsTr("client") + ", " + rest
        case "TcpServerPort": return "TCP " + qsTr("server") + ", " + rest
        default: return rest
        }
    }
    function refresh_link() {
        var ids = tension_mgr.all_ports_ids
        link_text = ids.length > 0 ? port_name(tension_mgr, ids[0]) : "-"
    }
    function refresh(manager) {
        if (manager === tension_mgr)
            refresh_link()
        else if (manager === input_mgr)
            id_input.refresh()
        else
            id_output.refresh()
    }
    function ask_delete(manager, id) {
        id_dialog_delete.manager = manager
        id_dialog_delete.port_id = id
        id_dialog_delete.open()
    }

    Component.onCompleted: {
        refresh_link()
        ready = true
    }
    Component.onDestruction: {
        if (ready && changed)
            data_settings.save_settings()
    }

    Timer {
        interval: 1000
        running: true
        repeat: true
        triggeredOnStart: true
        onTriggered: id_page.status_tick++
    }

    component PortList: KoGroupBox {
        id: id_list_box
        property var manager
        property var ids: []
        // Stored ports past the manager's limit: shown, never started.
        property var refused: []
        function refresh() {
            ids = manager.all_ports_ids
            refused = manager.refused_ports
        }
        Component.onCompleted: refresh()
        Connections {
            target: id_list_box.manager
            function onSg_port_changed() { id_list_box.refresh() }
        }
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredWidth: 1

        ColumnLayout {
            anchors.fill: parent
            ListView {
                id: id_list
                objectName: id_list_box.manager.objectName + "_list"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                spacing: 5
                model: id_list_box.ids
                ScrollBar.vertical: ScrollBar { policy: id_list.contentHeight > id_list.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }
                delegate: RowLayout {
                    width: id_list.width - 12
                    height: 40
                    spacing: 5
                    Rectangle {
                        objectName: "status_" + modelData
                        readonly property bool connected: id_page.status_tick >= 0 && id_list_box.manager.is_connected(modelData)
                        Layout.preferredWidth: 24
                        Layout.preferredHeight: 24
                        radius: 12
                        color: connected ? Theme.colors.ok : Theme.colors.alarm
                        border.color: Theme.colors.focus
                    }
                    SimpleToolButton {
                        objectName: "edit_" + modelData
                        txt: id_page.port_name(id_list_box.manager, modelData)
                        fontPixelSize: 18
                        // A narrow column (800 pixels wide) breaks an address after a comma.
                        txtWrapMode: Text.WordWrap
                        radius_btn: 5
                        width_border: 1
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        onClicked: id_dialog_port.edit_port(id_list_box.manager, modelData, false)
                    }
                    IconToolButton {
                        objectName: "delete_" + modelData
                        icoSource: Theme.icoTrash
                        icoFillMode: Image.PreserveAspectFit
                        Layout.preferredWidth: 40
                        Layout.fillHeight: true
                        onClicked: id_page.ask_delete(id_list_box.manager, modelData)
                    }
                }
            }
            PageText {
                objectName: id_list_box.manager.objectName + "_refused"
                visible: id_list_box.refused.length > 0
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                font.pixelSize: 16
                color: Theme.colors.alarm
                text: qsTr("Not started, past the limit of %1 ports: %2").arg(id_list_box.manager.port_limit)
                                                                          .arg(id_list_box.refused.length)
            }
            ListView {
                id: id_refused_list
                objectName: id_list_box.manager.objectName + "_refused_list"
                visible: id_list_box.refused.length > 0
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(contentHeight, 90)
                clip: true
                model: id_list_box.refused
                ScrollBar.vertical: ScrollBar { policy: id_refused_list.contentHeight > id_refused_list.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }
                delegate: PageText {
                    width: id_refused_list.width - 12
                    font.pixelSize: 14
                    // Whole, as settings.json holds it: the address is what tells them apart.
                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                    opacity: 0.7
                    text: modelData
                }
            }
            KoComboBoxButton {
                objectName: id_list_box.manager.objectName + "_add"
                // A full manager takes no more ports.
                enabled: id_list_box.ids.length < id_list_box.manager.port_limit
                Layout.fillWidth: true
                Layout.preferredHeight: 45
                fontPixelSize: 22
                radius_btn: 5
                width_border: 1
                // Keeps the caption clear of the arrow.
                rightPadding: 36
                txt: qsTr("Add port")
                model: id_list_box.manager.get_names_available_ports()
                onClicked: function(_btn) {
                    var id = id_list_box.manager.add_port(_btn)
                    if (id !== "")
                        id_dialog_port.edit_port(id_list_box.manager, id, true)
                }
            }
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 5
        spacing: 10

        KoGroupBox {
            title: qsTr("Controller data")
            // Long Russian titles shrink instead of being cut off.
            label: PageText {
                x: parent.leftPadding
                width: parent.availableWidth
                height: parent.height_title
                text: parent.title
                font.bold: true
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 12
            }
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            ColumnLayout {
                anchors.fill: parent
                spacing: 10
                SimpleToolButton {
                    objectName: "tension_link_button"
                    txt: id_page.link_text
                    fontPixelSize: 20
                    radius_btn: 5
                    width_border: 1
                    Layout.fillWidth: true
                    Layout.preferredHeight: 45
                    onClicked: {
                        var ids = id_page.tension_mgr.all_ports_ids
                        if (ids.length > 0)
                            id_dialog_port.edit_port(id_page.tension_mgr, ids[0], false)
                    }
                }
                PageText { text: qsTr("Request msec:"); Layout.fillWidth: true; fontSizeMode: Text.HorizontalFit; minimumPixelSize: 12 }
                KoSpinnerLabel {
                                        Layout.maximumHeight: 50
objectName: "tension_interval_spin"
                    min: 250
                    max: 1000
                    kf_step: 250
                    is_use_timer: false
                    value: Number(settings.tension_interval)
                    Layout.fillWidth: true
                    Layout.preferredHeight: 45
                    onValueChanged: {
                        if (!id_page.ready || Math.round(value) === Number(settings.tension_interval))
                            return
                        settings.tension_interval = Math.round(value)
                        id_page.device.set_interval(settings.tension_interval)
                        id_page.changed = true
                    }
                }
                PageText { text: qsTr("Filter pings:"); Layout.fillWidth: true; fontSizeMode: Text.HorizontalFit; minimumPixelSize: 12 }
                KoSpinnerLabel {
                                        Layout.maximumHeight: 50
objectName: "tension_filter_spin"
                    min: 1
                    max: 15
                    kf_step: 1
                    is_use_timer: false
                    value: Number(settings.tension_filter_pings)
                    Layout.fillWidth: true
                    Layout.preferredHeight: 45
                    onValueChanged: {
                        if (!id_page.ready || Math.round(value) === Number(settings.tension_filter_pings))
                            return
                        settings.tension_filter_pings = Math.round(value)
                        id_page.device.set_filter_ping_count(settings.tension_filter_pings)
                        id_page.changed = true
                    }
                }
                Item { Layout.fillHeight: true }
            }
        }
        PortList { id: id_input; manager: id_page.input_mgr; title: qsTr("Input NMEA") }
        PortList { id: id_output; manager: id_page.output_mgr; title: qsTr("Output NMEA") }
    }

    PortDialog {
        id: id_dialog_port
        objectName: "dialog_port"
        keypad: id_page.keypad
        onSg_applied: function(manager) { id_page.refresh(manager) }
        onSg_removed: function(manager) { id_page.refresh(manager) }
    }

    KoQuestionDialog {
        id: id_dialog_delete
        objectName: "dialog_delete_port"
        title_dialog: qsTr("Delete port")
        text: qsTr("Do you want to delete the port?")
        text_yes: qsTr("Delete")
        text_no: qsTr("Cancel")
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? (parent.height - height) / 2 : 0
        property var manager: null
        property string port_id: ""
        onYes: {
            manager.del_port(port_id)
            manager.save_settings()
            id_page.refresh(manager)
            id_dialog_port.save_file()
        }
    }
}
