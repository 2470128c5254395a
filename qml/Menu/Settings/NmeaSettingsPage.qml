import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Theme 1.0
import Components 1.0

// Which talker and sentence feed each measured value. The page keeps a snapshot of its
// keys: Save writes the file, Cancel and leaving unsaved put the snapshot back; leaving
// always re-applies the NMEA filter.
Item {
    id: id_page
    property bool ready: false
    property bool changed: false
    property var snapshot: ({})
    property string error_text: ""
    readonly property var devices: data_settings.get_nmea_devices()

    readonly property var groups: [
        { name: "position", auto: "position_nmea_auto", id: "id_dev_position", tok: "tok_position",
          tokens: ["RMC", "GNS", "GGA", "GLL"] },
        { name: "speed", auto: "speed_nmea_auto", id: "id_dev_speed", tok: "tok_speed",
          tokens: ["VHW", "OSD", "VBW", "RMC", "RMA", "VTG"] },
        { name: "course", auto: "course_nmea_auto", id: "id_dev_course", tok: "tok_course",
          tokens: ["RMC", "HDT", "HDG", "HDM"] },
        { name: "depth", auto: "depth_nmea_auto", id: "id_dev_depth", tok: "tok_depth",
          tokens: ["DBS", "DBT", "DBK"] },
        { name: "up_trawl", auto: "trawl_up_nmea_auto", id: "id_dev_up_trawl", tok: "tok_up_trawl",
          tokens: ["DBS", "TPC", "TPR", "TPT"] },
        { name: "depth_trawl", auto: "trawl_depth_nmea_auto", id: "id_dev_depth_trawl", tok: "tok_depth_trawl",
          tokens: ["HFB", "DBT"] },
        { name: "opening_trawl", auto: "trawl_opening_nmea_auto", id: "id_dev_opening_trawl", tok: "tok_opening_trawl",
          tokens: ["MSD", "HFB"] }
    ]

    function group_title(name) {
        switch (name) {
        case "position": return qsTr("Position:")
        case "speed": return qsTr("Ship Speed:")
        case "course": return qsTr("Ship Heading:")
        case "depth": return qsTr("Sounder Depth:")
        case "up_trawl": return qsTr("Trawl Surface to Headrope:")
        case "depth_trawl": return qsTr("Trawl Headrope to Bottom:")
        default: return qsTr("Trawl Opening:")
        }
    }
    function keys() {
        var all = []
        for (var i = 0; i < groups.length; ++i)
            all.push(groups[i].auto, groups[i].id, groups[i].tok)
        return all
    }
    function take_snapshot() {
        var taken = {}
        var all = keys()
        for (var i = 0; i < all.length; ++i)
            taken[all[i]] = settings[all[i]]
        snapshot = taken
    }
    function update_changed() {
        var all = keys()
        for (var i = 0; i < all.length; ++i) {
            if (settings[all[i]] !== snapshot[all[i]]) {
                changed = true
                return
            }
        }
        changed = false
    }
    function save() {
        if (!data_settings.save_settings()) {
            error_text = qsTr("The settings could not be saved.")
            return
        }
        error_text = ""
        take_snapshot()
        changed = false
    }
    function cancel() {
        var all = keys()
        for (var i = 0; i < all.length; ++i)
            settings[all[i]] = snapshot[all[i]]
        for (var j = 0; j < id_groups.count; ++j)
            id_groups.itemAt(j).select_from_settings()
        changed = false
    }

    Component.onCompleted: {
        take_snapshot()
        ready = true
    }
    Component.onDestruction: {
        if (!ready)
            return
        if (changed)
            cancel()
        serial_model.apply_nmea_filter()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 5
        spacing: 5

        GridLayout {
            columns: 3
            rowSpacing: 5
            columnSpacing: 5
            Layout.fillWidth: true
            Layout.fillHeight: true

            Repeater {
                id: id_groups
                model: id_page.groups
                KoGroupBox {
                    id: id_group
                    readonly property var group: modelData
                    readonly property bool automatic: settings[group.auto] === true
                    title: id_page.group_title(group.name)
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

                    function select_from_settings() {
                        id_device.currentIndex = Math.max(0, id_page.devices.indexOf(settings[group.id]))
                        id_token.currentIndex = Math.max(0, group.tokens.indexOf(settings[group.tok]))
                    }
                    Component.onCompleted: select_from_settings()

                    GridLayout {
                        anchors.fill: parent
                        columns: 2
                        rowSpacing: 4
                        KoActionButton {
                            objectName: id_group.group.name + "_auto"
                            Layout.columnSpan: 2
                            Layout.fillWidth: true
                            // A short group squeezes its rows rather than spilling out.
                            Layout.fillHeight: true
                            Layout.minimumHeight: 30
                            Layout.preferredHeight: 40
                            checkable: true
                            checked: id_group.automatic
                            fontPixelSize: 20
                            txt: checked ? qsTr("AUTO ON") : qsTr("AUTO OFF")
                            onClicked: {
                                settings[id_group.group.auto] = checked
                                id_page.update_changed()
                            }
                        }
                        PageText { text: "ID:"; opacity: id_group.automatic ? 0.5 : 1 }
                        KoComboBox {
                            id: id_device
                            objectName: id_group.group.name + "_id"
                            enabled: !id_group.automatic
                            model: id_page.devices
                            font.pixelSize: 20
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.minimumHeight: 30
                            Layout.preferredHeight: 36
                            onActivated: {
                                settings[id_group.group.id] = currentText
                                id_page.update_changed()
                            }
                        }
                        PageText { text: qsTr("TOKEN:"); opacity: id_group.automatic ? 0.5 : 1 }
                        KoComboBox {
                            id: id_token
                            objectName: id_group.group.name + "_tok"
                            enabled: !id_group.automatic
                            model: id_group.group.tokens
                            font.pixelSize: 20
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.minimumHeight: 30
                            Layout.preferredHeight: 36
                            onActivated: {
                                settings[id_group.group.tok] = currentText
                                id_page.update_changed()
                            }
                        }
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                PageText {
                    objectName: "nmea_error"
                    visible: id_page.error_text !== ""
                    text: id_page.error_text
                    color: Theme.colors.alarm
                    wrapMode: Text.WordWrap
                    Layout.fillWidth: true
                    font.pixelSize: 20
                }
                Item { Layout.fillHeight: true }
                KoSaveCancelButtons {
                    Layout.fillWidth: true
                    name_prefix: "nmea"
                    changed: id_page.changed
                    save_text: qsTr("Save")
                    cancel_text: qsTr("Cancel")
                    onSg_save: id_page.save()
                    onSg_cancel: id_page.cancel()
                }
            }
        }
    }
}
