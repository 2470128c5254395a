import QtQuick 2.15
import QtQuick.Extras 1.4
import QtQuick.Window 2.15
import Components 1.0
import Theme 1.0

// Every instrument of the main screen laid out as there, fed new readings at the tension
// meter's rate and animated towards them as the main screen animates its values.
Window {
    id: window

    property bool feeding: true
    property int reading: 0
    readonly property int meter_interval: 1000
    readonly property int animation_msec: 1000

    // Deterministic readings: slow swells with a faster ripple, both warps apart.
    function wave(period, phase) { return Math.sin(2 * Math.PI * (reading + phase) / period) }
    readonly property real l_tension: 2.6 + 1.6 * wave(11, 0) + 0.3 * wave(3, 1)
    readonly property real r_tension: 2.9 + 1.5 * wave(13, 4) + 0.3 * wave(4, 0)
    readonly property real l_length: 420 + 12 * wave(17, 2)
    readonly property real r_length: 426 + 12 * wave(19, 7)
    readonly property real ship_speed: 3.6 + 0.8 * wave(23, 0)
    readonly property real l_block: 0.6 * wave(7, 1)
    readonly property real r_block: 0.6 * wave(9, 3)

    width: 1280
    height: 800
    visible: true
    color: Qt.darker(Theme.colors.bg, 1.5)

    Timer {
        interval: window.meter_interval
        repeat: true
        running: window.feeding
        onTriggered: {
            window.reading += 1
            // Two labels flash, one phase per reading, as unacknowledged alarms do.
            l_tension_label.alarm_lit = !l_tension_label.alarm_lit
            diff_len_label.alarm_lit = l_tension_label.alarm_lit
        }
    }

    Row {
        x: 10
        y: 10
        spacing: 10

        Column {
            width: 340
            spacing: 5
            Row {
                spacing: 5
                KoTimerLabel { id: tow_clock; width: 167; height: 45 }
                KoTimeLabel { width: 167; height: 45; text_overplace: "12:34:56" }
            }
            KoPositionsLabel { width: 340; height: 45; latitude: "59°56.123N"; longitude: "030°18.456E" }
            Row {
                spacing: 5
                KoSimpleNMEALabel { width: 167; height: 30; str_nmea_cmd: "COG"; value: (123 + window.reading % 7) + "°" }
                KoSimpleNMEALabel { width: 167; height: 30; str_nmea_cmd: "SOG"; value: window.ship_speed.toFixed(1) }
            }
            Row {
                spacing: 5
                KoAlarmLabel { width: 110; height: 64; text: "41 m" }
                KoAlarmLabel { width: 110; height: 64; text: "62 m" }
                KoAlarmLabel { width: 110; height: 64; text: "43 m" }
            }
            CircularGauge {
                id: speed_gauge
                width: 340
                height: 340
                minimumValue: 0
                maximumValue: 10
                property real ship: window.ship_speed
                property real l_block: window.l_block
                property real r_block: window.r_block
                Behavior on ship { NumberAnimation { duration: window.animation_msec; easing.type: Easing.InOutSine } }
                Behavior on l_block { NumberAnimation { duration: window.animation_msec } }
                Behavior on r_block { NumberAnimation { duration: window.animation_msec } }
                style: KoGaugeStyleSpeed {
                    labelStepSize: 1
                    tickmarkStepSize: 1
                    minorTickmarkCount: 5
                    valueFrom: speed_gauge.ship
                    leftValueAdd: -speed_gauge.l_block
                    rightValueAdd: -speed_gauge.r_block
                }
                KoGaugeNeedle {
                    value: speed_gauge.ship
                    col: Qt.darker(Theme.colors.main, 2)
                    height: Math.min(speed_gauge.width, speed_gauge.height) / 2
                    x: speed_gauge.width / 2 - width / 2
                    y: speed_gauge.height / 2 - height
                }
                KoGaugeNeedle {
                    value: speed_gauge.ship - (speed_gauge.l_block + speed_gauge.r_block) / 2
                    col: Theme.colors.trawl_graph
                    height: Math.min(speed_gauge.width, speed_gauge.height) / 2
                    x: speed_gauge.width / 2 - width / 2
                    y: speed_gauge.height / 2 - height
                }
            }
        }

        TankBar {
            id: l_tank
            width: 120
            height: 760
            property real setuped_value: window.l_tension
            value: setuped_value
            Behavior on value { NumberAnimation { duration: window.animation_msec } }
            font_pixel_size: 15 * width / 140
            color_border: Theme.colors.main
            color_font: Theme.colors.main
            color_tank_dark_main: Theme.colors.l_tank_dark_main
            color_tank_light_main: Theme.colors.l_tank_light_main
            color_tank_dark_empty: Theme.colors.tank_dark_empty
            color_tank_light_empty: Theme.colors.tank_light_empty
        }

        Column {
            width: 620
            spacing: 5
            Item {
                width: 620
                height: 250
                clip: true
                CircularGauge {
                    width: parent.width
                    height: parent.height * 2 - 50
                    minimumValue: -20
                    maximumValue: 20
                    value: 20 * (r_tank.value - l_tank.value)
                    style: KoGaugeStyleTension { labelStepSize: 5; minorTickmarkCount: 3; tickmarkStepSize: 5 }
                }
            }
            Row {
                spacing: 5
                KoAlarmLabel { id: l_tension_label; width: 203; height: 80; text: l_tank.setuped_value.toFixed(1) + " t" }
                KoAlarmLabel { width: 203; height: 80; text: Math.abs(r_tank.setuped_value - l_tank.setuped_value).toFixed(1) + " t" }
                KoAlarmLabel { width: 203; height: 80; text: r_tank.setuped_value.toFixed(1) + " t" }
            }
            KoHorDifferenceBar {
                width: 620
                height: 200
                currentValue: window.r_length - window.l_length
                Behavior on currentValue { NumberAnimation { duration: window.animation_msec; easing.type: Easing.InOutSine } }
            }
            Row {
                spacing: 5
                KoAlarmLabel { width: 203; height: 80; text: Math.round(window.l_length) + " m" }
                KoAlarmLabel { id: diff_len_label; width: 203; height: 80; text: Math.round(Math.abs(window.r_length - window.l_length)) + " m" }
                KoAlarmLabel { width: 203; height: 80; text: Math.round(window.r_length) + " m" }
            }
        }

        TankBar {
            id: r_tank
            width: 120
            height: 760
            enable_combo: false
            max: l_tank.max
            property real setuped_value: window.r_tension
            value: setuped_value
            Behavior on value { NumberAnimation { duration: window.animation_msec } }
            font_pixel_size: 15 * width / 140
            color_border: Theme.colors.main
            color_font: Theme.colors.main
            color_tank_dark_main: Theme.colors.r_tank_dark_main
            color_tank_light_main: Theme.colors.r_tank_light_main
            color_tank_dark_empty: Theme.colors.tank_dark_empty
            color_tank_light_empty: Theme.colors.tank_light_empty
        }
    }

    function start_tow_clock() { tow_clock.start_timer() }
    function stop_tow_clock() { tow_clock.stop_timer() }
}
