import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Extras 1.4
import Theme 1.0
import "qrc:/imports/Components"
import "qrc:/imports/Components/setting_limits.js" as Limits

// The main screen: instruments of both warps, vessel and trawl on top, the chart area
// below, the toolbar on the right. What the alarms do is decided by `alarm_monitor`;
// this page feeds it the live values and shows its verdicts.
Item {
    id: id_main_menu
    objectName: "main_menu"

    readonly property int _animation: Limits.animation_msec(settings.duration_animation_msec)
    readonly property bool _mirrored: settings.change_board === true

    // The meter is lost while it is not connected and the demonstration does not stand
    // in for it: its tension readouts then say so instead of showing a slack 0 t.
    readonly property var _meter: serial_model.get_tension_device()
    readonly property bool meter_lost: !demo_model.started && !_meter.connected
    property string meter_message: qsTr("No data from the tension meter")

    // The screen shows the past (the cursor moved back, or a recording plays) while the
    // alarms keep watching the live values.
    readonly property bool shows_history: !data_source.live_shown

    readonly property alias port_tank: id_port_tank
    readonly property alias starboard_tank: id_starboard_tank
    readonly property Item port_tension_label: id_difference.tension_row.port_label
    readonly property Item starboard_tension_label: id_difference.tension_row.starboard_label
    readonly property Item tension_difference_label: id_difference.tension_row.difference_label
    readonly property Item port_length_label: id_difference.length_row.port_label
    readonly property Item starboard_length_label: id_difference.length_row.starboard_label
    readonly property Item length_difference_label: id_difference.length_row.difference_label
    readonly property alias trawl_bottom_label: id_trawl_bottom_label
    readonly property alias chart_area: id_chart_area
    readonly property alias charts: id_charts
    readonly property alias player: id_player
    readonly property alias dialog_zero_length: id_dialog_zero_length
    readonly property alias dialog_saving: id_dialog_saving

    // The alarms always judge the present, whatever the screen shows.
    function check_alarms() {
        alarm_monitor.check_alarms(data_source.get_live_l_tension(), data_source.get_live_r_tension(),
                                   data_source.get_live_l_length(), data_source.get_live_r_length(),
                                   data_source.is_warning_trawl_depth())
    }

    function _flash(label) {
        switch (label) {
        case 0: port_tension_label.play_alarm(); break
        case 1: starboard_tension_label.play_alarm(); break
        case 2: tension_difference_label.play_alarm(); break
        case 3: port_length_label.play_alarm(); break
        case 4: starboard_length_label.play_alarm(); break
        case 5: length_difference_label.play_alarm(); break
        case 6: id_trawl_bottom_label.play_alarm(); break
        }
    }

    function _show_tension() {
        var l = data_source.get_l_tension()
        var r = data_source.get_r_tension()
        if (id_port_tank.setuped_value !== l)
            id_port_tank.setuped_value = l
        if (id_starboard_tank.setuped_value !== r)
            id_starboard_tank.setuped_value = r
        id_difference.port_length = data_source.get_l_length()
        id_difference.starboard_length = data_source.get_r_length()
        id_vessel_speed.port_block_speed = data_source.get_l_block_speed()
        id_vessel_speed.starboard_block_speed = data_source.get_r_block_speed()
    }

    function _show_trawl() {
        id_voyage.port_door_depth = data_source.get_trawl_port_sensor_depth()
        id_voyage.spread = data_source.get_trawl_hor_reveal()
        id_voyage.starboard_door_depth = data_source.get_trawl_starboard_sensor_depth()
    }

    Connections {
        target: data_source
        function onSg_new_tension_data() {
            id_main_menu._show_tension()
            // Every reading is judged, so a peak between two chart updates is not missed.
            id_main_menu.check_alarms()
        }
        function onSg_new_trawl_data() { id_main_menu._show_trawl() }
        function onGraphUpdate() { id_main_menu.check_alarms() }
    }
    Connections {
        target: alarm_monitor
        function onSg_flash(label) { id_main_menu._flash(label) }
    }
    Connections {
        target: id_main_menu._meter
        function onSg_error(_str_error) { id_main_menu.meter_message = _str_error }
    }

    Component.onCompleted: {
        _show_tension()
        _show_trawl()
        port_tension_label.sg_click_alarmed.connect(alarm_monitor.set_alarm_tens_disactive)
        starboard_tension_label.sg_click_alarmed.connect(alarm_monitor.set_alarm_tens_disactive)
        tension_difference_label.sg_click_alarmed.connect(alarm_monitor.set_alarm_diff_tens_disactive)
        port_length_label.sg_click_alarmed.connect(alarm_monitor.set_alarm_len_disactive)
        starboard_length_label.sg_click_alarmed.connect(alarm_monitor.set_alarm_len_disactive)
        length_difference_label.sg_click_alarmed.connect(alarm_monitor.set_alarm_diff_len_disactive)
        id_trawl_bottom_label.sg_click_alarmed.connect(alarm_monitor.set_alarm_trawl_depth_disactive)
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            RowLayout {
                id: id_instrument_area
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 0

                ColumnLayout {
                    Layout.minimumWidth: 170
                    Layout.maximumWidth: 340
                    Layout.preferredWidth: 340
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.margins: 5
                    spacing: 5

                    VoyageColumn {
                        id: id_voyage
                        Layout.fillWidth: true
                        time_text: Qt.formatTime(new Date(data_source.currentSecondShow * 1000), "hh:mm:ss")
                        position_shown: data_source.pos_show
                        position_valid: data_source.valid_pos
                        latitude: data_source.latitude
                        longitude: data_source.longitude
                        course_shown: data_source.course_show
                        course_valid: data_source.valid_course
                        course: data_source.course
                        speed_shown: data_source.speed_show
                        speed_valid: data_source.valid_speed
                        speed: data_source.speed
                        port_door_shown: data_source.show_port_sensor_depth
                        port_door_valid: data_source.valid_trawl_port_sensor_depth
                        spread_shown: data_source.show_hor_reveal
                        spread_valid: data_source.valid_trawl_hor_reveal
                        starboard_door_shown: data_source.show_starboard_sensor_depth
                        starboard_door_valid: data_source.valid_trawl_starboard_sensor_depth
                    }

                    VesselSpeedColumn {
                        id: id_vessel_speed
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        speed_valid: data_source.valid_speed
                        manual_speed: Limits.as_number(settings.manual_speed, 5)
                        ship_speed: speed_valid ? data_source.ship_speed : manual_speed
                        animation_msec: id_main_menu._animation
                        onSg_manual_speed_edited: settings.manual_speed = _speed
                    }
                }

                Item {
                    id: id_tension_area
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.minimumWidth: 500 + 20

                    // The frame around the row: 8 px left of it, 3 px from the top, 15 px
                    // wider and higher than the row.
                    Rectangle {
                        x: id_tension_row.x - 8
                        y: 3
                        width: id_tension_row.width + 15
                        height: id_tension_row.height + 15
                        color: "transparent"
                        border.width: 5
                        border.color: Theme.colors.main
                        radius: 10
                    }

                    RowLayout {
                        id: id_tension_row
                        objectName: "tension_row"
                        anchors.fill: parent
                        anchors.margins: 10
                        spacing: 5
                        // The starboard side stands on the left while the sides are swapped.
                        LayoutMirroring.enabled: id_main_menu._mirrored
                        LayoutMirroring.childrenInherit: true
                        opacity: id_main_menu.meter_lost ? 0.5 : 1

                        WarpTensionPanel {
                            id: id_port_tank
                            objectName: "port_tank"
                            side: "port"
                            animation_msec: id_main_menu._animation
                            Component.onCompleted: max = Limits.tank_full_scale(settings.bar_max_range)
                            Component.onDestruction: settings.bar_max_range = max
                        }

                        WarpDifferenceColumn {
                            id: id_difference
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            port_tension: id_port_tank.setuped_value
                            starboard_tension: id_starboard_tank.setuped_value
                            port_level: id_port_tank.value
                            starboard_level: id_starboard_tank.value
                            full_scale: id_port_tank.max
                            mirrored: id_main_menu._mirrored
                            animation_msec: id_main_menu._animation
                            visual_effects: settings.enabled_visual_effects === true
                            length_range: Limits.diff_len_range(settings.range_diff_len)
                            onSg_length_range_chosen: settings.range_diff_len = _range
                            meter_lost: id_main_menu.meter_lost
                            meter_message: id_main_menu.meter_message
                        }

                        WarpTensionPanel {
                            id: id_starboard_tank
                            objectName: "starboard_tank"
                            side: "starboard"
                            animation_msec: id_main_menu._animation
                            max: id_port_tank.max
                            enable_combo: false
                        }
                    }
                }
            }

            Item {
                id: id_chart_area
                objectName: "chart_area"
                readonly property bool _both: settings.tension_graph === true && settings.trawl_graph === true
                Layout.fillWidth: true
                // The instruments above need the rest of a small window: the charts take
                // their minimum there and a share of a larger one.
                Layout.minimumHeight: visible ? (_both ? 270 : 120) : 0
                Layout.preferredHeight: visible ? Math.max(_both ? 270 : 120, id_main_menu.height * 0.38) : 0
                // Room below for the time labels, which the charts draw under their plots.
                Layout.bottomMargin: 12
                visible: settings.tension_graph === true || settings.trawl_graph === true
                MainCharts {
                    id: id_charts
                    anchors.fill: parent
                    tension_min: id_port_tank.min
                    tension_full_scale: id_port_tank.max - id_port_tank.min
                    tow_running: id_voyage.tow_clock.running
                    tow_start: id_voyage.tow_clock.start_time
                    tow_latest: id_voyage.tow_clock.end_time
                }
            }
        }

        MainToolbar {
            id: id_toolbar
            Layout.preferredWidth: 70
            Layout.fillHeight: true
            meter_connected: id_main_menu._meter.connected
            onZero_length_requested: id_dialog_zero_length.open()
        }
    }

    ChartPlayer {
        id: id_player
        anchors.fill: id_instrument_area_frame
        player_button: id_toolbar.player_button
        charts: id_charts
        z: 3
    }

    KoAlarmLabel {
        id: id_trawl_bottom_label
        objectName: "trawl_bottom_label"
        width: id_main_menu.width / 2
        height: 30
        anchors.horizontalCenter: parent.horizontalCenter
        y: id_main_menu.height - 2 * height
        z: 2
        visible: alarm_monitor.trawl_bottom_warning
        opacity: alarm_monitor.is_alarm_trawl_depth_active ? 1 : 0.3
        text: qsTr("TRAWL NEAR THE BOTTOM")
        border_color: "red"
        bkg_color: "#7f4d0019"
        txt_color: Theme.colors.main
    }

    // Says plainly that the readouts are history; the alarms meanwhile watch the present.
    Rectangle {
        id: id_history_band
        objectName: "history_band"
        visible: id_main_menu.shows_history
        anchors.horizontalCenter: id_instrument_area_frame.horizontalCenter
        y: 0
        z: 2
        width: Math.min(id_main_menu.width - 80, id_history_text.implicitWidth + 40)
        height: 34
        radius: 5
        color: Qt.darker(Theme.colors.cursor, 1.5)
        border.color: Theme.colors.main
        border.width: 2
        Text {
            id: id_history_text
            anchors.centerIn: parent
            width: parent.width - 20
            text: data_source.play_mode ? qsTr("PLAYBACK: the screen shows a recording, not now")
                                        : qsTr("HISTORY: the screen shows the cursor's time, not now")
            color: Theme.colors.main
            font.family: Theme.defaultFont
            font.bold: true
            font.pixelSize: 20
            fontSizeMode: Text.Fit
            minimumPixelSize: 10
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
    Item {
        id: id_instrument_area_frame
        x: 0
        width: id_main_menu.width - id_toolbar.width
    }

    KoQuestionDialog {
        id: id_dialog_zero_length
        objectName: "dialog_zero_length"
        title_dialog: qsTr("Set length to zero")
        text: qsTr("Reset rope\nlength counter?")
        text_yes: qsTr("Reset")
        text_no: qsTr("Cancel")
        anchors.centerIn: Overlay.overlay
        onYes: {
            id_main_menu._meter.sl_send_req_zero_len()
            if (!id_toolbar.saving)
                id_dialog_saving.open()
        }
    }

    KoQuestionDialog {
        id: id_dialog_saving
        objectName: "dialog_saving"
        title_dialog: qsTr("Saving Data")
        text: qsTr("Start saving\ntrawl data?")
        text_yes: qsTr("Start")
        text_no: qsTr("Cancel")
        anchors.centerIn: Overlay.overlay
        onYes: id_toolbar.saving = true
    }
}
