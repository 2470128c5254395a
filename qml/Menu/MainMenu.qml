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
    readonly property color _port_color: Qt.lighter(Theme.colors.l_tension, 1.3)
    readonly property color _starboard_color: Qt.lighter(Theme.colors.r_tension, 1.3)
    readonly property color _trawl_color: Qt.lighter(Theme.colors.trawl_graph, 1.3)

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
    readonly property alias port_tension_label: id_port_tension_label
    readonly property alias starboard_tension_label: id_starboard_tension_label
    readonly property alias tension_difference_label: id_diff_tension_label
    readonly property alias port_length_label: id_port_length_label
    readonly property alias starboard_length_label: id_starboard_length_label
    readonly property alias length_difference_label: id_diff_length_label
    readonly property alias trawl_bottom_label: id_trawl_bottom_label
    readonly property alias chart_area: id_chart_area
    readonly property alias charts: id_charts
    readonly property alias player: id_player
    readonly property alias dialog_zero_length: id_dialog_zero_length
    readonly property alias dialog_saving: id_dialog_saving

    function _tonnes(value) {
        return value.toFixed(1) + " " + qsTr("t")
    }
    function _block_speed(value) {
        return (value > 0 ? "+" : "") + value.toFixed(1) + " " + qsTr("kn")
    }
    // Label step and minor ticks of the difference gauge by the tanks' full scale.
    function _diff_label_step(full_scale, range) {
        if (full_scale <= 2.5) return range / 5
        if (full_scale <= 10) return 5
        if (full_scale <= 15) return 10
        return 20
    }
    function _diff_minor_ticks(full_scale) {
        if (full_scale <= 2.5) return 9
        if (full_scale <= 5) return 3
        return 1
    }
    function _difference_color(d) {
        return d === 0 ? Theme.colors.main : (d < 0 ? _port_color : _starboard_color)
    }

    // The alarms always judge the present, whatever the screen shows.
    function check_alarms() {
        alarm_monitor.check_alarms(data_source.get_live_l_tension(), data_source.get_live_r_tension(),
                                   data_source.get_live_l_length(), data_source.get_live_r_length(),
                                   data_source.is_warning_trawl_depth())
    }

    function _flash(label) {
        switch (label) {
        case 0: id_port_tension_label.play_alarm(); break
        case 1: id_starboard_tension_label.play_alarm(); break
        case 2: id_diff_tension_label.play_alarm(); break
        case 3: id_port_length_label.play_alarm(); break
        case 4: id_starboard_length_label.play_alarm(); break
        case 5: id_diff_length_label.play_alarm(); break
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
        id_port_length_label.value = data_source.get_l_length()
        id_starboard_length_label.value = data_source.get_r_length()
        id_speed_area.speed_l = data_source.get_l_block_speed()
        id_speed_area.speed_r = data_source.get_r_block_speed()
    }

    function _show_trawl() {
        id_port_door_label.text = Math.round(data_source.get_trawl_port_sensor_depth()) + " " + qsTr("m")
        id_spread_label.text = Math.round(data_source.get_trawl_hor_reveal()) + " " + qsTr("m")
        id_starboard_door_label.text = Math.round(data_source.get_trawl_starboard_sensor_depth()) + " " + qsTr("m")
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
        id_port_tension_label.sg_click_alarmed.connect(alarm_monitor.set_alarm_tens_disactive)
        id_starboard_tension_label.sg_click_alarmed.connect(alarm_monitor.set_alarm_tens_disactive)
        id_diff_tension_label.sg_click_alarmed.connect(alarm_monitor.set_alarm_diff_tens_disactive)
        id_port_length_label.sg_click_alarmed.connect(alarm_monitor.set_alarm_len_disactive)
        id_starboard_length_label.sg_click_alarmed.connect(alarm_monitor.set_alarm_len_disactive)
        id_diff_length_label.sg_click_alarmed.connect(alarm_monitor.set_alarm_diff_len_disactive)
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
                    id: id_left_column
                    Layout.minimumWidth: 170
                    Layout.maximumWidth: 340
                    Layout.preferredWidth: 340
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.margins: 5
                    spacing: 5

                    // The logo and the name, centred together; the name shrinks in a narrow column.
                    Item {
                        id: id_logo_line
                        Layout.fillWidth: true
                        Layout.preferredHeight: 32
                        Image {
                            id: id_logo
                            x: (id_logo_line.width - width - 6 - id_logo_text.contentWidth) / 2
                            height: parent.height
                            width: height
                            source: Theme.logoImg
                            fillMode: Image.PreserveAspectFit
                        }
                        Text {
                            id: id_logo_text
                            objectName: "logo_text"
                            anchors.left: id_logo.right
                            anchors.leftMargin: 6
                            width: id_logo_line.width - id_logo.width - 6
                            height: parent.height
                            text: qsTr("Korvel KO-RV")
                            color: Theme.colors.main
                            font.family: Theme.defaultFont
                            font.bold: true
                            font.pixelSize: 26
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 10
                            verticalAlignment: Text.AlignVCenter
                        }
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        Layout.minimumHeight: 40
                        Layout.maximumHeight: 50
                        Layout.preferredHeight: 50
                        spacing: 5
                        KoTimerLabel {
                            id: id_tow_clock
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.preferredWidth: 1
                        }
                        SimpleToolButton {
                            objectName: "tow_clock_button"
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.preferredWidth: 1
                            checkable: true
                            txt: qsTr("Tow clock")
                            fontPixelSize: 20
                            radius_btn: 5
                            width_border: 2
                            onCheckedChanged: checked ? id_tow_clock.start_timer() : id_tow_clock.stop_timer()
                        }
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        Layout.minimumHeight: 40
                        Layout.maximumHeight: 50
                        Layout.preferredHeight: 50
                        spacing: 5
                        KoTimeLabel {
                            id: id_time_label
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.preferredWidth: data_source.pos_show ? 1 : 3
                            text_overplace: Qt.formatTime(new Date(data_source.currentSecondShow * 1000), "hh:mm:ss")
                        }
                        KoPositionsLabel {
                            objectName: "position_label"
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.preferredWidth: 2
                            visible: data_source.pos_show
                            opacity: data_source.valid_pos ? 1 : 0.5
                            latitude: data_source.latitude
                            longitude: data_source.longitude
                        }
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        Layout.minimumHeight: 24
                        Layout.maximumHeight: 32
                        Layout.preferredHeight: 32
                        spacing: 5
                        visible: data_source.course_show || data_source.speed_show
                        KoSimpleNMEALabel {
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            visible: data_source.course_show
                            opacity: data_source.valid_course ? 1 : 0.5
                            str_nmea_cmd: "COG"
                            value: data_source.course
                        }
                        KoSimpleNMEALabel {
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            visible: data_source.speed_show
                            opacity: data_source.valid_speed ? 1 : 0.5
                            str_nmea_cmd: "SOG"
                            value: data_source.speed
                        }
                    }

                    RowLayout {
                        objectName: "trawl_sensor_row"
                        Layout.fillWidth: true
                        Layout.minimumHeight: 64
                        Layout.maximumHeight: 68
                        Layout.preferredHeight: 68
                        spacing: 5
                        visible: data_source.show_port_sensor_depth || data_source.show_starboard_sensor_depth
                                 || data_source.show_hor_reveal
                        KoAlarmLabel {
                            id: id_port_door_label
                            objectName: "port_door_label"
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            visible: data_source.show_port_sensor_depth
                            opacity: data_source.valid_trawl_port_sensor_depth ? 1 : 0.5
                            icoSource: Theme.icoDoor
                            txt_color: id_main_menu._port_color
                        }
                        KoAlarmLabel {
                            id: id_spread_label
                            objectName: "spread_label"
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            visible: data_source.show_hor_reveal
                            opacity: data_source.valid_trawl_hor_reveal ? 1 : 0.5
                            icoSource: Theme.icoSpread
                            txt_color: id_main_menu._trawl_color
                        }
                        KoAlarmLabel {
                            id: id_starboard_door_label
                            objectName: "starboard_door_label"
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            visible: data_source.show_starboard_sensor_depth
                            opacity: data_source.valid_trawl_starboard_sensor_depth ? 1 : 0.5
                            icoSource: Theme.icoDoor
                            icoMirror: true
                            txt_color: id_main_menu._starboard_color
                        }
                    }

                    Item {
                        id: id_speed_area
                        objectName: "speed_gauge"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.minimumHeight: 80
                        Layout.maximumHeight: 300
                        Layout.preferredHeight: id_left_column.width
                        // Vessel speed: the measured one, or the one entered by hand.
                        readonly property real ship_speed: data_source.valid_speed ? data_source.ship_speed
                                                                                   : Limits.as_number(settings.manual_speed, 5)
                        // The block speeds as received, and as the trawl needle moves to them.
                        property real speed_l: 0
                        property real speed_r: 0
                        property real _moving_l: speed_l
                        property real _moving_r: speed_r
                        Behavior on _moving_l { NumberAnimation { duration: id_main_menu._animation } }
                        Behavior on _moving_r { NumberAnimation { duration: id_main_menu._animation } }
                        readonly property real trawl_speed: ship_speed - (speed_l + speed_r) / 2
                        readonly property real label_height: Math.min(30, height / 5)

                        CircularGauge {
                            id: id_speed_gauge
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: Math.min(parent.width, parent.height - id_speed_labels.height)
                            height: width
                            minimumValue: 0
                            maximumValue: 10
                            value: id_speed_area.ship_speed
                            style: KoGaugeStyleSpeed {
                                labelStepSize: 1
                                tickmarkStepSize: 1
                                minorTickmarkCount: 5
                                // The arcs are drawn on a canvas: they follow the readings, not
                                // every frame of the needles' animation.
                                valueFrom: id_speed_area.ship_speed
                                leftValueAdd: -id_speed_area.speed_l
                                rightValueAdd: -id_speed_area.speed_r
                            }
                            readonly property real needle_length: Math.min(width, height) / 2
                            KoGaugeNeedle {
                                id: id_ship_needle
                                objectName: "ship_speed_needle"
                                width: 10
                                height: id_speed_gauge.needle_length
                                x: id_speed_gauge.width / 2 - width / 2
                                y: id_speed_gauge.height / 2 - height
                                max_val: id_speed_gauge.maximumValue
                                col: Qt.darker(Theme.colors.main, 2)
                                value: id_speed_area.ship_speed
                                Behavior on value {
                                    NumberAnimation { duration: id_main_menu._animation; easing.type: Easing.InOutSine }
                                }
                            }
                            KoGaugeNeedle {
                                objectName: "trawl_speed_needle"
                                width: 10
                                height: id_speed_gauge.needle_length
                                x: id_speed_gauge.width / 2 - width / 2
                                y: id_speed_gauge.height / 2 - height
                                max_val: id_speed_gauge.maximumValue
                                col: Theme.colors.trawl_graph
                                value: id_ship_needle.value - (id_speed_area._moving_l + id_speed_area._moving_r) / 2
                            }
                            Rectangle {
                                width: 30
                                height: 30
                                radius: 10
                                anchors.centerIn: parent
                                color: Qt.darker(Theme.colors.main, 2)
                                border.color: Theme.colors.light_needle
                            }
                        }
                        // Port block speed, trawl speed, starboard block speed under the gauge.
                        Row {
                            id: id_speed_labels
                            anchors.top: id_speed_gauge.bottom
                            anchors.left: parent.left
                            anchors.right: parent.right
                            height: Math.max(14, id_speed_area.label_height)
                            spacing: 4
                            // The texts apart from the model: a model that changed with every
                            // reading would make its three labels anew each time.
                            readonly property var _texts: [
                                id_main_menu._block_speed(id_speed_area.speed_l),
                                id_speed_area.trawl_speed.toFixed(1) + " " + qsTr("kn"),
                                id_main_menu._block_speed(id_speed_area.speed_r)
                            ]
                            Repeater {
                                model: [
                                    { name: "port_block_speed", color: id_main_menu._port_color },
                                    { name: "trawl_speed", color: id_main_menu._trawl_color },
                                    { name: "starboard_block_speed", color: id_main_menu._starboard_color }
                                ]
                                Text {
                                    objectName: modelData.name
                                    width: (id_speed_labels.width - 2 * id_speed_labels.spacing) / 3
                                    height: id_speed_labels.height
                                    text: id_speed_labels._texts[index]
                                    color: modelData.color
                                    font.family: Theme.defaultFont
                                    font.bold: true
                                    font.pixelSize: height
                                    fontSizeMode: Text.Fit
                                    minimumPixelSize: 9
                                    horizontalAlignment: Text.AlignHCenter
                                    verticalAlignment: Text.AlignVCenter
                                }
                            }
                        }
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 40
                        visible: !data_source.valid_speed
                        spacing: 5
                        Text {
                            text: qsTr("Vessel speed:")
                            color: Theme.colors.main
                            font.family: Theme.defaultFont
                            font.pixelSize: 18
                            font.bold: true
                        }
                        KoSpinnerLabel {
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            min: -4
                            max: 100
                            kf_step: 0.5
                            is_use_timer: false
                            Component.onCompleted: value = Limits.as_number(settings.manual_speed, 5)
                            onValueChanged: settings.manual_speed = value
                        }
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

                        TankBar {
                            id: id_port_tank
                            objectName: "port_tank"
                            property real setuped_value: 0
                            Layout.minimumWidth: 90
                            Layout.maximumWidth: 140
                            Layout.preferredWidth: 90
                            Layout.minimumHeight: 100
                            Layout.fillHeight: true
                            Layout.margins: 2
                            value: setuped_value
                            Behavior on value { NumberAnimation { duration: id_main_menu._animation } }
                            font_pixel_size: 15 * width / 140
                            color_border: Theme.colors.main
                            color_font: Theme.colors.main
                            color_tank_dark_main: Theme.colors.l_tank_dark_main
                            color_tank_light_main: Theme.colors.l_tank_light_main
                            color_tank_dark_empty: Theme.colors.tank_dark_empty
                            color_tank_light_empty: Theme.colors.tank_light_empty
                            color_border_top_alarm: Theme.colors.tank_top_alarm
                            color_border_bottom_alarm: Theme.colors.tank_top_alarm
                            Component.onCompleted: max = Limits.tank_full_scale(settings.bar_max_range)
                            Component.onDestruction: settings.bar_max_range = max
                        }

                        ColumnLayout {
                            id: id_centre_column
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            spacing: 5

                            Item {
                                id: id_diff_gauge_area
                                Layout.fillWidth: true
                                Layout.fillHeight: true
                                Layout.preferredWidth: 600
                                Layout.preferredHeight: 200
                                Layout.minimumWidth: 250
                                Layout.minimumHeight: 150
                                clip: true
                                readonly property real full_scale: id_port_tank.max
                                readonly property real range: 10 * Math.ceil(0.3 * full_scale)
                                CircularGauge {
                                    id: id_diff_gauge
                                    objectName: "tension_difference_gauge"
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    y: 0
                                    width: Math.min(parent.width, height)
                                    height: 2 * parent.height - 50
                                    minimumValue: -id_diff_gauge_area.range
                                    maximumValue: id_diff_gauge_area.range
                                    value: (id_main_menu._mirrored ? -20 : 20)
                                           * (id_starboard_tank.value - id_port_tank.value)
                                    style: KoGaugeStyleTension {
                                        is_hor_mirrored: id_main_menu._mirrored
                                        labelStepSize: id_main_menu._diff_label_step(id_diff_gauge_area.full_scale,
                                                                                     id_diff_gauge_area.range)
                                        tickmarkStepSize: labelStepSize
                                        minorTickmarkCount: id_main_menu._diff_minor_ticks(id_diff_gauge_area.full_scale)
                                    }
                                }
                            }

                            RowLayout {
                                spacing: 5
                                Layout.fillWidth: true
                                Layout.minimumHeight: 40
                                Layout.maximumHeight: 100
                                Layout.preferredHeight: 70
                                KoAlarmLabel {
                                    id: id_port_tension_label
                                    objectName: "port_tension_label"
                                    Layout.fillWidth: true
                                    Layout.fillHeight: true
                                    text: id_main_menu.meter_lost ? id_main_menu.meter_message
                                                                  : id_main_menu._tonnes(id_port_tank.setuped_value)
                                    txt_color: id_main_menu._port_color
                                }
                                KoAlarmLabel {
                                    id: id_diff_tension_label
                                    objectName: "tension_difference_label"
                                    readonly property real d: Math.round(10 * (id_starboard_tank.setuped_value
                                                                               - id_port_tank.setuped_value)) / 10
                                    Layout.fillWidth: true
                                    Layout.fillHeight: true
                                    text: id_main_menu.meter_lost ? "" : (d === 0 ? "0 " + qsTr("t")
                                                                                  : id_main_menu._tonnes(Math.abs(d)))
                                    txt_color: id_main_menu._difference_color(d)
                                }
                                KoAlarmLabel {
                                    id: id_starboard_tension_label
                                    objectName: "starboard_tension_label"
                                    Layout.fillWidth: true
                                    Layout.fillHeight: true
                                    text: id_main_menu.meter_lost ? id_main_menu.meter_message
                                                                  : id_main_menu._tonnes(id_starboard_tank.setuped_value)
                                    txt_color: id_main_menu._starboard_color
                                }
                            }

                            KoHorDifferenceBar {
                                id: id_length_bar
                                objectName: "length_difference_bar"
                                Layout.fillWidth: true
                                Layout.fillHeight: true
                                Layout.minimumHeight: 70
                                Layout.maximumHeight: 350
                                Layout.margins: 5
                                is_hor_mirrored: id_main_menu._mirrored
                                currentValue: id_starboard_length_label.value - id_port_length_label.value
                                Behavior on currentValue {
                                    NumberAnimation { duration: id_main_menu._animation; easing.type: Easing.InOutSine }
                                }
                            }

                            RowLayout {
                                spacing: 5
                                Layout.fillWidth: true
                                Layout.minimumHeight: 40
                                Layout.maximumHeight: 100
                                Layout.preferredHeight: 70
                                KoAlarmLabel {
                                    id: id_port_length_label
                                    objectName: "port_length_label"
                                    property real value: 0
                                    Layout.fillWidth: true
                                    Layout.fillHeight: true
                                    text: value + " " + qsTr("m")
                                    txt_color: id_main_menu._port_color
                                }
                                KoAlarmLabel {
                                    id: id_diff_length_label
                                    objectName: "length_difference_label"
                                    readonly property real d: Math.round(id_starboard_length_label.value
                                                                         - id_port_length_label.value)
                                    Layout.fillWidth: true
                                    Layout.fillHeight: true
                                    text: (d === 0 ? "0" : Math.abs(d)) + " " + qsTr("m")
                                    txt_color: id_main_menu._difference_color(d)
                                }
                                KoAlarmLabel {
                                    id: id_starboard_length_label
                                    objectName: "starboard_length_label"
                                    property real value: 0
                                    Layout.fillWidth: true
                                    Layout.fillHeight: true
                                    text: value + " " + qsTr("m")
                                    txt_color: id_main_menu._starboard_color
                                }
                            }
                        }

                        TankBar {
                            id: id_starboard_tank
                            objectName: "starboard_tank"
                            property real setuped_value: 0
                            Layout.minimumWidth: 90
                            Layout.maximumWidth: 140
                            Layout.preferredWidth: 90
                            Layout.minimumHeight: 100
                            Layout.fillHeight: true
                            Layout.margins: 2
                            value: setuped_value
                            Behavior on value { NumberAnimation { duration: id_main_menu._animation } }
                            max: id_port_tank.max
                            enable_combo: false
                            font_pixel_size: 15 * width / 140
                            color_border: Theme.colors.main
                            color_font: Theme.colors.main
                            color_tank_dark_main: Theme.colors.r_tank_dark_main
                            color_tank_light_main: Theme.colors.r_tank_light_main
                            color_tank_dark_empty: Theme.colors.tank_dark_empty
                            color_tank_light_empty: Theme.colors.tank_light_empty
                            color_border_top_alarm: Theme.colors.tank_top_alarm
                            color_border_bottom_alarm: Theme.colors.tank_top_alarm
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
                    tow_running: id_tow_clock.running
                    tow_start: id_tow_clock.start_time
                    tow_latest: id_tow_clock.end_time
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

    KoDialogWindow {
        id: id_dialog_zero_length
        objectName: "dialog_zero_length"
        title_dialog: qsTr("Set length to zero")
        width: 400
        height: 200
        anchors.centerIn: Overlay.overlay
        QuestionContent {
            text: qsTr("Reset rope\nlength counter?")
            text_yes: qsTr("Reset")
            text_no: qsTr("Cancel")
            onYes: {
                id_main_menu._meter.sl_send_req_zero_len()
                id_dialog_zero_length.close()
                if (!id_toolbar.saving)
                    id_dialog_saving.open()
            }
            onNo: id_dialog_zero_length.close()
        }
    }

    KoDialogWindow {
        id: id_dialog_saving
        objectName: "dialog_saving"
        title_dialog: qsTr("Saving Data")
        width: 400
        height: 200
        anchors.centerIn: Overlay.overlay
        QuestionContent {
            text: qsTr("Start saving\ntrawl data?")
            text_yes: qsTr("Start")
            text_no: qsTr("Cancel")
            onYes: {
                id_toolbar.saving = true
                id_dialog_saving.close()
            }
            onNo: id_dialog_saving.close()
        }
    }
}
