import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import Theme 1.0
import KoAlarms 1.0
import Components 1.0

// The main screen: instruments of both warps, vessel and trawl on top, the chart area
// below, the toolbar on the right. What the alarms do is decided by the native alarm
// model (`alarm_model`); this page only shows its states and passes on the operator's
// acknowledgements.
Item {
    id: id_main_menu
    objectName: "main_menu"

    readonly property int _animation: Limits.animation_msec(settings.duration_animation_msec)
    readonly property bool _mirrored: settings.change_board === true

    // The meter is lost while it does not talk and the demonstration does not stand in
    // for it. Then, or whenever the shown second has no valid reading, the tension
    // readouts say there is no data instead of showing a slack 0 t; why is the banner's.
    readonly property var _meter: serial_model.get_tension_device()
    readonly property bool meter_lost: !demo_model.started && !_meter.connected
    readonly property bool tension_missing: !_reading.tension_valid
    // The lost meter says so at once; a meter that is back is shown from its next reading
    // (the hub may still hold its last one from before the loss).
    onMeter_lostChanged: if (meter_lost) _show_tension()
    // The hub's reading of both warps as the readouts show it, taken whole at each of its
    // signals, so that no readout ever mixes two readings or shows one of a lost meter.
    property var _reading: ({ port_tension: 0, starboard_tension: 0, port_length: 0, starboard_length: 0,
                              tension_valid: false, lengths_known: false })

    // The screen shows the past (the cursor moved back, or a recording plays) while the
    // alarms keep watching the live values.
    readonly property bool shows_history: !data_source.live_shown
    // A short screen (800 x 600, less the banner's band): the instruments take their
    // smallest heights and the charts a little less than their usual minimum, so that
    // nothing overlaps and no text shrinks below a readable size.
    readonly property bool compact: height < 700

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

    // What the toolbar asks of the window.
    signal sg_close_requested()
    signal sg_full_screen_requested(bool _on)
    signal sg_screenshots_requested()

    // One indicator per label: a label shows the most urgent of its alarms, and a click
    // on it acknowledges those alone (one side never the other).
    readonly property var _alarm_port_tension: alarm_model.indicator([AlarmModel.PortMaxTension, AlarmModel.PortHookUp])
    readonly property var _alarm_starboard_tension: alarm_model.indicator([AlarmModel.StarboardMaxTension,
                                                                            AlarmModel.StarboardHookUp])
    readonly property var _alarm_tension_difference: alarm_model.indicator([AlarmModel.TensionDifference])
    readonly property var _alarm_port_length: alarm_model.indicator([AlarmModel.PortMaxLength, AlarmModel.PortMinLength])
    readonly property var _alarm_starboard_length: alarm_model.indicator([AlarmModel.StarboardMaxLength,
                                                                           AlarmModel.StarboardMinLength])
    readonly property var _alarm_length_difference: alarm_model.indicator([AlarmModel.LengthDifference])
    readonly property var _alarm_trawl_bottom: alarm_model.indicator([AlarmModel.TrawlNearBottom])
    readonly property bool sound_off: settings.sound_alarm !== true
    readonly property alias alarm_dialog: id_alarm_dialog
    readonly property Item sound_off_band: id_voyage.sound_off_band

    function _show_tension() {
        var l = data_source.get_l_tension()
        var r = data_source.get_r_tension()
        var reading = { port_tension: l, starboard_tension: r, port_length: data_source.get_l_length(),
                        starboard_length: data_source.get_r_length(),
                        tension_valid: data_source.valid_tension && !(data_source.live_shown && meter_lost),
                        lengths_known: data_source.lengths_known }
        // A reading that ends the data is shown before the tanks drop, one that brings it
        // back after they are filled: in between the tanks say no data.
        if (!reading.tension_valid)
            _reading = reading
        if (id_port_tank.setuped_value !== l)
            id_port_tank.setuped_value = l
        if (id_starboard_tank.setuped_value !== r)
            id_starboard_tank.setuped_value = r
        id_vessel_speed.port_block_speed = data_source.get_l_block_speed()
        id_vessel_speed.starboard_block_speed = data_source.get_r_block_speed()
        if (reading.tension_valid)
            _reading = reading
    }

    function _show_trawl() {
        id_voyage.port_door_depth = data_source.get_trawl_port_sensor_depth()
        id_voyage.spread = data_source.get_trawl_hor_reveal()
        id_voyage.starboard_door_depth = data_source.get_trawl_starboard_sensor_depth()
    }

    Connections {
        target: data_source
        function onSg_new_tension_data() { id_main_menu._show_tension() }
        function onLiveShownChanged() { id_main_menu._show_tension() }
        function onSg_new_trawl_data() { id_main_menu._show_trawl() }
    }

    Component.onCompleted: {
        _show_tension()
        _show_trawl()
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
                        compact: id_main_menu.compact
                        logo_shown: !id_main_menu.compact || id_main_menu.sound_off
                        sound_off: id_main_menu.sound_off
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
                        block_speeds_known: !id_main_menu.tension_missing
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

                        WarpTensionPanel {
                            id: id_port_tank
                            objectName: "port_tank"
                            side: "port"
                            no_data: id_main_menu.tension_missing
                            trend_valid: !id_main_menu.shows_history && tension_watch.trend_valid
                            trend_value: tension_watch.l_trend
                            trend_direction: tension_watch.l_direction
                            animation_msec: id_main_menu._animation
                            Component.onCompleted: max = Limits.tank_full_scale(settings.bar_max_range)
                            Component.onDestruction: settings.bar_max_range = max
                        }

                        WarpDifferenceColumn {
                            id: id_difference
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            reading: id_main_menu._reading
                            port_level: id_port_tank.value
                            starboard_level: id_starboard_tank.value
                            full_scale: id_port_tank.max
                            compact: id_main_menu.compact
                            mirrored: id_main_menu._mirrored
                            animation_msec: id_main_menu._animation
                            visual_effects: settings.enabled_visual_effects === true
                            length_range: Limits.diff_len_range(settings.range_diff_len)
                            onSg_length_range_chosen: settings.range_diff_len = _range
                            port_tension_alarm: id_main_menu._alarm_port_tension
                            tension_difference_alarm: id_main_menu._alarm_tension_difference
                            starboard_tension_alarm: id_main_menu._alarm_starboard_tension
                            port_length_alarm: id_main_menu._alarm_port_length
                            length_difference_alarm: id_main_menu._alarm_length_difference
                            starboard_length_alarm: id_main_menu._alarm_starboard_length
                        }

                        WarpTensionPanel {
                            id: id_starboard_tank
                            objectName: "starboard_tank"
                            side: "starboard"
                            no_data: id_main_menu.tension_missing
                            trend_valid: !id_main_menu.shows_history && tension_watch.trend_valid
                            trend_value: tension_watch.r_trend
                            trend_direction: tension_watch.r_direction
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
                readonly property real _least: _both ? Math.min(270, Math.round(0.37 * id_main_menu.height)) : 120
                Layout.minimumHeight: visible ? _least : 0
                Layout.preferredHeight: visible ? Math.max(_least, id_main_menu.height * 0.38) : 0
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
                    markers: tow_book.markers
                    tows: tow_book.tows
                }
            }
        }

        MainToolbar {
            id: id_toolbar
            Layout.preferredWidth: 70
            Layout.fillHeight: true
            meter_connected: id_main_menu._meter.connected
            full_screen: id_main_menu.Window.window !== null && id_main_menu.Window.window.visibility === Window.FullScreen
            alarm_count: alarm_model.active_count
            alarms_waiting: alarm_model.unacknowledged_count > 0
            alarm_lit: alarm_model.flash_lit
            onZero_length_requested: id_dialog_zero_length.open()
            onSg_marker_requested: id_marker_dialog.open()
            onAlarms_requested: id_alarm_dialog.open()
            onSg_close_requested: id_main_menu.sg_close_requested()
            onSg_full_screen_requested: id_main_menu.sg_full_screen_requested(_on)
            onSg_screenshots_requested: id_main_menu.sg_screenshots_requested()
        }
    }

    ChartPlayer {
        id: id_player
        anchors.fill: id_instrument_area_frame
        // Over the top of the starboard tank, whose full scale follows the port's, so
        // that the port tank's full-scale choice stays free on either side.
        panel_x: id_main_menu._mirrored ? id_tension_area.x + id_tension_row.x - 8 : width - panel.width
        player_button: id_toolbar.player_button
        charts: id_charts
        tows: tow_book.tows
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
        // Shown while its alarm is not normal (and during the test of the alarms).
        visible: id_main_menu._alarm_trawl_bottom.state !== AlarmModel.Normal || id_main_menu._alarm_trawl_bottom.flashing
        alarm_lit: id_main_menu._alarm_trawl_bottom.lit
        alarm_active: id_main_menu._alarm_trawl_bottom.state !== AlarmModel.Normal
        onSg_click_alarmed: id_main_menu._alarm_trawl_bottom.acknowledge()
        text: qsTr("TRAWL NEAR THE BOTTOM")
        border_color: "red"
        bkg_color: "#7f4d0019"
        txt_color: Theme.colors.main
    }


    AlarmDialog {
        id: id_alarm_dialog
        width: Math.min(id_main_menu.width - 40, 1100)
        height: id_main_menu.height - 40
        anchors.centerIn: Overlay.overlay
        active_model: alarm_list
        history_model: alarm_history
        onAcknowledge: alarm_model.acknowledge(number)
    }

    // Says plainly that the readouts are history; the alarms meanwhile watch the present.
    // It stands between the two tanks, over the top of the difference gauge, so that it
    // covers neither full-scale choice, and clear of the player's panel while that is in.
    Rectangle {
        id: id_history_band
        objectName: "history_band"
        visible: id_main_menu.shows_history
        readonly property real _left: id_tension_area.x + id_tension_row.x + id_difference.x + 5
        readonly property real _right: _left + id_difference.width - 10
        readonly property var _panel: id_player.panel
        readonly property bool _panel_in: data_source.play_mode
        readonly property real _free_left: _panel_in && id_main_menu._mirrored
                                           ? Math.max(_left, _panel.x + _panel.width + 5) : _left
        readonly property real _free_right: _panel_in && !id_main_menu._mirrored ? Math.min(_right, _panel.x - 5)
                                                                                  : _right
        readonly property real _room: Math.max(0, _free_right - _free_left)
        x: _free_left + (_room - width) / 2
        y: id_tension_area.y + id_tension_row.y
        z: 2
        width: Math.min(_room, id_history_text.implicitWidth + 40)
        height: 44
        radius: 5
        color: Qt.darker(Theme.colors.cursor, 1.5)
        border.color: Theme.colors.main
        border.width: 2
        // Where the sentence would not fit two lines of 14 px (beside the player's panel
        // on a small screen) the band says only its first word, and says it large.
        readonly property string _sentence: data_source.play_mode
                                            ? qsTr("PLAYBACK: the screen shows a recording, not now")
                                            : qsTr("HISTORY: the screen shows the cursor's time, not now")
        readonly property string _word: data_source.play_mode ? qsTr("PLAYBACK") : qsTr("HISTORY")
        TextMetrics {
            id: id_sentence_metrics
            font.family: Theme.defaultFont
            font.bold: true
            font.pixelSize: 14
            text: id_history_band._sentence
        }
        readonly property bool _sentence_fits: id_sentence_metrics.width <= 2 * (_room - 40)
        Text {
            id: id_history_text
            anchors.centerIn: parent
            width: parent.width - 20
            text: id_history_band._sentence_fits ? id_history_band._sentence : id_history_band._word
            color: Theme.colors.main
            font.family: Theme.defaultFont
            font.bold: true
            height: parent.height - 4
            font.pixelSize: 20
            fontSizeMode: Text.Fit
            minimumPixelSize: 11
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
    Item {
        id: id_instrument_area_frame
        x: 0
        width: id_main_menu.width - id_toolbar.width
    }

    MarkerDialog {
        id: id_marker_dialog
        kinds: tow_book.marker_kinds
        kind_name: function (kind) { return tow_book.kind_name(kind) }
        set_marker: function (kind, text) { return tow_book.add_marker(kind, text) }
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
