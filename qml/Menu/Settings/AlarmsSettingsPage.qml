import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// Limits and sounds of the six alarms. Controls write only on the operator's action;
// leaving the page saves what changed.
Item {
    id: id_page
    property bool ready: false
    property bool changed: false
    readonly property var sounds: ["alarm1.wav", "alarm2.wav", "alarm3.wav", "alarm4.wav", "alarm5.wav", "alarm6.wav"]

    // min, max and step of the spinners; tenths are kept as whole numbers in the spin box.
    readonly property var tension_rows: [
        { label: "max_tension", key: "max_tension_alarm", min: 0, max: 50, step: 0.1, unit: "t" },
        { label: "diff_tension", key: "diff_tension_alarm", min: 0, max: 50, step: 0.1, unit: "t" }
    ]
    readonly property var trawl_rows: [
        { label: "trawl_bottom", key: "trawl_bottom_alarm", min: 5, max: 500, step: 0.1, unit: "m" }
    ]
    readonly property var length_rows: [
        { label: "max_length", key: "max_length_alarm", min: 0, max: 500, step: 1, unit: "m" },
        { label: "min_length", key: "min_length_alarm", min: 0, max: 500, step: 1, unit: "m" },
        { label: "diff_length", key: "diff_length_alarm", min: 1, max: 500, step: 1, unit: "m" }
    ]

    function row_text(label) {
        switch (label) {
        case "max_tension": return qsTr("Max Tension Alarm:")
        case "diff_tension": return qsTr("Diff Tension Alarm:")
        case "trawl_bottom": return qsTr("Trawl to bottom alarm:")
        case "max_length": return qsTr("Max Length Alarm:")
        case "min_length": return qsTr("Min Length Alarm:")
        default: return qsTr("Diff Length Alarm:")
        }
    }
    function unit_text(unit) {
        return unit === "t" ? qsTr("tonns") : qsTr("metres")
    }

    Component.onCompleted: ready = true
    Component.onDestruction: {
        if (ready && changed)
            data_settings.save_settings()
    }

    component AlarmRow: RowLayout {
        id: id_row
        property var row
        readonly property bool on: settings[row.key] === true
        readonly property int scale: row.step < 1 ? 10 : 1
        spacing: 10
        Layout.fillWidth: true

        Label {
            text: id_page.row_text(id_row.row.label)
            font.pixelSize: 22
            Layout.preferredWidth: 260
            Layout.fillWidth: true
            elide: Text.ElideRight
        }
        Button {
            objectName: id_row.row.key + "_button"
            checkable: true
            checked: id_row.on
            text: checked ? qsTr("ON") : qsTr("OFF")
            font.pixelSize: 20
            Layout.preferredWidth: 90
            onClicked: {
                settings[id_row.row.key] = checked
                id_page.changed = true
            }
        }
        SpinBox {
            objectName: id_row.row.key + "_val_spin"
            enabled: id_row.on
            font.pixelSize: 22
            from: id_row.row.min * id_row.scale
            to: id_row.row.max * id_row.scale
            stepSize: id_row.row.step * id_row.scale
            value: Math.round(Number(settings[id_row.row.key + "_val"]) * id_row.scale)
            textFromValue: function(v) { return (v / id_row.scale).toFixed(id_row.scale > 1 ? 1 : 0) }
            valueFromText: function(text) { return Math.round(Number(text) * id_row.scale) }
            Layout.preferredWidth: 170
            onValueModified: {
                settings[id_row.row.key + "_val"] = value / id_row.scale
                id_page.changed = true
            }
        }
        Label {
            text: id_page.unit_text(id_row.row.unit)
            opacity: id_row.on ? 1 : 0.5
            font.pixelSize: 20
            Layout.preferredWidth: 70
        }
        ComboBox {
            id: id_sound
            objectName: id_row.row.key + "_snd_combo"
            enabled: id_row.on
            model: id_page.sounds
            font.pixelSize: 20
            Layout.preferredWidth: 160
            Component.onCompleted: currentIndex = Math.max(0, id_page.sounds.indexOf(settings[id_row.row.key + "_snd"]))
            onActivated: {
                settings[id_row.row.key + "_snd"] = currentText
                id_page.changed = true
            }
        }
    }

    ScrollView {
        anchors.fill: parent
        anchors.margins: 5
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            width: parent.width
            spacing: 10

            GroupBox {
                title: qsTr("Alarm tension")
                Layout.fillWidth: true
                font.pixelSize: 20
                ColumnLayout {
                    anchors.fill: parent
                    Repeater { model: id_page.tension_rows; AlarmRow { row: modelData } }
                }
            }
            GroupBox {
                title: qsTr("Trawl Alarm")
                Layout.fillWidth: true
                font.pixelSize: 20
                ColumnLayout {
                    anchors.fill: parent
                    Repeater { model: id_page.trawl_rows; AlarmRow { row: modelData } }
                }
            }
            GroupBox {
                title: qsTr("Alarm length ropes")
                Layout.fillWidth: true
                font.pixelSize: 20
                ColumnLayout {
                    anchors.fill: parent
                    Repeater { model: id_page.length_rows; AlarmRow { row: modelData } }
                }
            }
        }
    }
}
