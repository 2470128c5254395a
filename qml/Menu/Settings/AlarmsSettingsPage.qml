import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Theme 1.0
import Components 1.0

// Limits and sounds of the six alarms, the hook-up warning and its sensitivity, the
// switches of the sensor-loss warnings and of the alarm sentences, and the test of the
// alarms. Controls write only on the
// operator's action; leaving the page saves what changed.
Item {
    id: id_page
    property bool ready: false
    property bool changed: false
    readonly property var sounds: ["alarm1.wav", "alarm2.wav", "alarm3.wav", "alarm4.wav", "alarm5.wav", "alarm6.wav"]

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

    readonly property var loss_rows: [
        { label: "tension_lost", key: "tension_lost_alarm" },
        { label: "position_lost", key: "position_lost_alarm" },
        { label: "speed_lost", key: "speed_lost_alarm" },
        { label: "depth_lost", key: "depth_lost_alarm" },
        { label: "trawl_lost", key: "trawl_lost_alarm" },
        { label: "alarm_output", key: "alarm_output" }
    ]

    function switch_text(label) {
        switch (label) {
        case "tension_lost": return qsTr("Tension meter lost:")
        case "position_lost": return qsTr("Position lost:")
        case "speed_lost": return qsTr("Speed lost:")
        case "depth_lost": return qsTr("Sounder depth lost:")
        case "trawl_lost": return qsTr("Trawl sensors lost:")
        default: return qsTr("Alarm sentences out (ALR):")
        }
    }

    // The hook-up warning's steps, as `hookup_sensitivity` stores them.
    readonly property var hookup_steps: [qsTr("Low"), qsTr("Normal"), qsTr("High")]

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
    // Both units take the width of the longer word, so the columns of all rows line up
    // and no unit runs into its sound's box.
    TextMetrics { id: id_tonnes_metrics; font.family: Theme.defaultFont; font.pixelSize: 20; text: id_page.unit_text("t") }
    TextMetrics { id: id_metres_metrics; font.family: Theme.defaultFont; font.pixelSize: 20; text: id_page.unit_text("m") }
    readonly property real unit_width: Math.ceil(Math.max(60, id_tonnes_metrics.advanceWidth, id_metres_metrics.advanceWidth))

    Component.onCompleted: ready = true
    Component.onDestruction: {
        if (ready && changed)
            data_settings.save_settings()
    }

    component AlarmRow: RowLayout {
        id: id_row
        property var row
        readonly property bool on: settings[row.key] === true
        spacing: 10
        Layout.fillWidth: true
        Layout.preferredHeight: 45

        PageText {
            text: id_page.row_text(id_row.row.label)
            font.pixelSize: 22
            Layout.preferredWidth: 240
            Layout.fillWidth: true
            Layout.fillHeight: true
            // Narrow, a long caption takes two lines rather than spilling into its switch.
            fontSizeMode: Text.Fit
            wrapMode: Text.WordWrap
            minimumPixelSize: 13
        }
        KoActionButton {
            objectName: id_row.row.key + "_button"
            checkable: true
            checked: id_row.on
            txt: checked ? qsTr("ON") : qsTr("OFF")
            fontPixelSize: 20
            color_hightlight: Theme.colors.red_light
            Layout.preferredWidth: 90
            Layout.fillHeight: true
            onClicked: {
                settings[id_row.row.key] = checked
                id_page.changed = true
            }
        }
        KoSpinnerLabel {
            objectName: id_row.row.key + "_val_spin"
            Layout.maximumHeight: 50
            enabled: id_row.on
            min: id_row.row.min
            max: id_row.row.max
            kf_step: id_row.row.step
            interval_change: 2000
            value: Number(settings[id_row.row.key + "_val"])
            Layout.preferredWidth: 200
            Layout.fillHeight: true
            onValueChanged: {
                var rounded = Math.round(value * 10) / 10
                if (!id_page.ready || rounded === Number(settings[id_row.row.key + "_val"]))
                    return
                settings[id_row.row.key + "_val"] = rounded
                id_page.changed = true
            }
        }
        PageText {
            objectName: id_row.row.key + "_unit"
            text: id_page.unit_text(id_row.row.unit)
            opacity: id_row.on ? 1 : 0.5
            Layout.minimumWidth: id_page.unit_width
            Layout.preferredWidth: id_page.unit_width
        }
        KoComboBox {
            objectName: id_row.row.key + "_snd_combo"
            enabled: id_row.on
            model: id_page.sounds
            // Small enough that the name stays clear of the arrow on an 800 pixel screen.
            font.pixelSize: 17
            hor_align: Text.AlignLeft
            Layout.preferredWidth: 150
            Layout.fillHeight: true
            Component.onCompleted: currentIndex = Math.max(0, id_page.sounds.indexOf(settings[id_row.row.key + "_snd"]))
            onActivated: {
                settings[id_row.row.key + "_snd"] = currentText
                id_page.changed = true
            }
        }
    }

    // Every group is as wide as the page (the column fills it); an implicit width read
    // from rows that an asynchronous load adds late, or that wrap in Russian, only loops.
    component PageGroup: KoGroupBox {
        Layout.fillWidth: true
        implicitWidth: 0
    }

    component SwitchRow: RowLayout {
        id: id_switch_row
        property var row
        spacing: 10
        Layout.fillWidth: true
        Layout.preferredHeight: 45

        PageText {
            text: id_page.switch_text(id_switch_row.row.label)
            font.pixelSize: 22
            Layout.fillWidth: true
            Layout.fillHeight: true
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 17
        }
        SimpleToolButton {
            objectName: id_switch_row.row.key + "_button"
            checkable: true
            checked: settings[id_switch_row.row.key] !== false
            txt: checked ? qsTr("ON") : qsTr("OFF")
            fontPixelSize: 20
            radius_btn: 10
            width_border: 1
            color_hightlight: Theme.colors.red_light
            Layout.preferredWidth: 90
            Layout.fillHeight: true
            onClicked: {
                settings[id_switch_row.row.key] = checked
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

            PageGroup {
                title: qsTr("Alarm tension")
                ColumnLayout {
                    anchors.fill: parent
                    Repeater { model: id_page.tension_rows; AlarmRow { row: modelData } }
                }
            }
            PageGroup {
                title: qsTr("Hook-up warning")
                ColumnLayout {
                    anchors.fill: parent
                    RowLayout {
                        spacing: 10
                        Layout.fillWidth: true
                        Layout.preferredHeight: 45
                        PageText {
                            text: qsTr("Warning, sensitivity:")
                            font.pixelSize: 22
                            Layout.preferredWidth: 240
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            // As the alarm captions: two lines rather than a spill.
                            fontSizeMode: Text.Fit
                            wrapMode: Text.WordWrap
                            minimumPixelSize: 13
                        }
                        KoActionButton {
                            objectName: "hookup_alarm_button"
                            checkable: true
                            checked: settings.hookup_alarm !== false
                            txt: checked ? qsTr("ON") : qsTr("OFF")
                            fontPixelSize: 20
                            color_hightlight: Theme.colors.red_light
                            Layout.preferredWidth: 90
                            Layout.fillHeight: true
                            onClicked: {
                                settings.hookup_alarm = checked
                                id_page.changed = true
                            }
                        }
                        // The steps take the place of a limit's spinner, unit and sound,
                        // so the columns line up with the rows above and below.
                        RowLayout {
                            spacing: 10
                            Layout.preferredWidth: 200 + id_page.unit_width + 150 + 20
                            Layout.fillHeight: true
                            Repeater {
                                model: id_page.hookup_steps
                                KoActionButton {
                                    objectName: "hookup_sensitivity_" + index
                                    enabled: settings.hookup_alarm !== false
                                    checkable: true
                                    checked: Number(settings.hookup_sensitivity) === index
                                    txt: modelData
                                    fontPixelSize: 18
                                    Layout.fillWidth: true
                                    Layout.fillHeight: true
                                    onClicked: {
                                        settings.hookup_sensitivity = index
                                        checked = Qt.binding(function() { return Number(settings.hookup_sensitivity) === index })
                                        id_page.changed = true
                                    }
                                }
                            }
                        }
                    }
                }
            }
            PageGroup {
                title: qsTr("Trawl Alarm")
                ColumnLayout {
                    anchors.fill: parent
                    Repeater { model: id_page.trawl_rows; AlarmRow { row: modelData } }
                }
            }
            PageGroup {
                title: qsTr("Alarm length ropes")
                ColumnLayout {
                    anchors.fill: parent
                    Repeater { model: id_page.length_rows; AlarmRow { row: modelData } }
                }
            }
            PageGroup {
                title: qsTr("Sensor loss and alarm output")
                GridLayout {
                    anchors.fill: parent
                    columns: 2
                    columnSpacing: 30
                    Repeater { model: id_page.loss_rows; SwitchRow { row: modelData } }
                }
            }
            SimpleToolButton {
                objectName: "test_alarms_button"
                txt: alarm_model.testing ? qsTr("Testing the alarms…") : qsTr("Test alarms")
                enabled: !alarm_model.testing
                fontPixelSize: 20
                radius_btn: 10
                width_border: 1
                Layout.preferredWidth: 300
                Layout.preferredHeight: 50
                Layout.alignment: Qt.AlignHCenter
                onClicked: alarm_model.start_test()
            }
        }
    }
}
