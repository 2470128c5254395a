import QtQuick 2.15
import QtQuick.Extras 1.4
import Theme 1.0
import Components 1.0

// The instruments in fixed states, as the main screen arranges them, with the edge
// cases a skipper meets: a tank beyond its full scale, an empty one, a length difference
// beyond the bar, a speed above the gauge, a tow of more than a day. Nothing moves, so
// the page also serves as a reference picture.
Item {
    id: sheet

    // A stopped clock: the tow clock shows 25 hours and 7 seconds and stays there.
    QtObject {
        id: still_clock
        property real mono: 0
        function monotonic_ms() { return mono }
        function epoch_seconds() { return 1700000000 }
    }

    function tank_colors(tank, port) {
        tank.color_border = Qt.binding(function () { return Theme.colors.main })
        tank.color_font = Qt.binding(function () { return Theme.colors.main })
        tank.color_tank_dark_main = Qt.binding(function () { return port ? Theme.colors.l_tank_dark_main : Theme.colors.r_tank_dark_main })
        tank.color_tank_light_main = Qt.binding(function () { return port ? Theme.colors.l_tank_light_main : Theme.colors.r_tank_light_main })
        tank.color_tank_dark_empty = Qt.binding(function () { return Theme.colors.tank_dark_empty })
        tank.color_tank_light_empty = Qt.binding(function () { return Theme.colors.tank_light_empty })
        tank.color_border_top_alarm = Qt.binding(function () { return Theme.colors.tank_top_alarm })
        tank.font_pixel_size = Qt.binding(function () { return 15 * tank.width / 140 })
    }

    Component.onCompleted: {
        tank_colors(l_tank, true)
        tank_colors(r_tank, false)
        tank_colors(full_tank, true)
        tank_colors(empty_tank, false)
        tank_colors(small_tank, false)
        still_clock.mono = 0
        tow_clock.start_timer()
        still_clock.mono = (25 * 3600 + 7) * 1000
        tow_clock.update_time()
    }

    Column {
        x: 10
        y: 10
        width: 340
        spacing: 5
        Row {
            spacing: 6
            KoTimerLabel { id: tow_clock; width: 167; height: 48; clock: still_clock }
            KoTimerLabel { width: 167; height: 48 }
        }
        Row {
            spacing: 6
            KoTimeLabel { width: 110; height: 48; text_overplace: "04:12:37" }
            KoPositionsLabel { width: 224; height: 48; latitude: "69°41.207N"; longitude: "033°05.914E" }
        }
        Row {
            spacing: 6
            KoSimpleNMEALabel { width: 167; height: 30; str_nmea_cmd: "COG"; value: "237.5" }
            KoSimpleNMEALabel { width: 167; height: 30; str_nmea_cmd: "SOG"; value: "3.8" }
        }
        Row {
            spacing: 6
            KoAlarmLabel { width: 109; height: 66; icoSource: Theme.icoDoor; text: "412 " + qsTr("m"); txt_color: Qt.lighter(Theme.colors.l_tension, 1.3) }
            KoAlarmLabel { width: 109; height: 66; icoSource: Theme.icoSpread; text: "96 " + qsTr("m"); txt_color: Qt.lighter(Theme.colors.trawl_graph, 1.3) }
            KoAlarmLabel { width: 109; height: 66; icoSource: Theme.icoDoor; icoMirror: true; text: "409 " + qsTr("m"); txt_color: Qt.lighter(Theme.colors.r_tension, 1.3) }
        }
        CircularGauge {
            id: speed_gauge
            width: 340
            height: 300
            minimumValue: 0
            maximumValue: 10
            style: KoGaugeStyleSpeed {
                labelStepSize: 1
                tickmarkStepSize: 1
                minorTickmarkCount: 5
                valueFrom: 3.8
                leftValueAdd: -0.7
                rightValueAdd: 0.4
            }
            KoGaugeNeedle {
                value: 3.8
                col: Qt.darker(Theme.colors.main, 2)
                height: Math.min(speed_gauge.width, speed_gauge.height) / 2
                x: speed_gauge.width / 2 - width / 2
                y: speed_gauge.height / 2 - height
            }
            KoGaugeNeedle {
                value: 3.65
                col: Theme.colors.trawl_graph
                height: Math.min(speed_gauge.width, speed_gauge.height) / 2
                x: speed_gauge.width / 2 - width / 2
                y: speed_gauge.height / 2 - height
            }
            Rectangle {
                anchors.centerIn: parent
                width: 30
                height: 30
                radius: 10
                color: Qt.darker(Theme.colors.main, 2)
                border.color: Theme.colors.light_needle
            }
        }
        Row {
            spacing: 6
            // Above the scale and below it: the needles stop at the ends.
            CircularGauge {
                id: fast_gauge
                width: 167
                height: 150
                maximumValue: 10
                style: KoGaugeStyleSpeed { labelStepSize: 2; tickmarkStepSize: 1; minorTickmarkCount: 1; leftValueAdd: 0; rightValueAdd: 0 }
                KoGaugeNeedle {
                    value: 14
                    col: Theme.colors.trawl_graph
                    height: Math.min(fast_gauge.width, fast_gauge.height) / 2
                    x: fast_gauge.width / 2 - width / 2
                    y: fast_gauge.height / 2 - height
                }
                KoGaugeNeedle {
                    value: -2
                    col: Qt.darker(Theme.colors.main, 2)
                    height: Math.min(fast_gauge.width, fast_gauge.height) / 2
                    x: fast_gauge.width / 2 - width / 2
                    y: fast_gauge.height / 2 - height
                }
            }
            TankBar { id: small_tank; width: 90; height: 150; max: 2.5; value: 1.35; enable_combo: false }
        }
    }

    Row {
        x: 360
        y: 10
        spacing: 10

        TankBar { id: l_tank; width: 110; height: 640; max: 5; value: 3.4 }

        Column {
            width: 560
            spacing: 6
            Item {
                width: 560
                height: 220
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
                spacing: 7
                KoAlarmLabel { width: 182; height: 70; text: l_tank.value.toFixed(1) + " " + qsTr("t"); txt_color: Qt.lighter(Theme.colors.l_tension, 1.3) }
                KoAlarmLabel { width: 182; height: 70; text: Math.abs(r_tank.value - l_tank.value).toFixed(1) + " " + qsTr("t"); txt_color: Qt.lighter(Theme.colors.l_tension, 1.3) }
                KoAlarmLabel { width: 182; height: 70; text: r_tank.value.toFixed(1) + " " + qsTr("t"); txt_color: Qt.lighter(Theme.colors.r_tension, 1.3) }
            }
            KoHorDifferenceBar { width: 560; height: 150; currentValue: 6.4 }
            KoHorDifferenceBar { width: 560; height: 80; currentValue: -40 }
            Row {
                spacing: 7
                KoAlarmLabel { width: 182; height: 70; text: "1250 " + qsTr("m"); txt_color: Qt.lighter(Theme.colors.l_tension, 1.3) }
                // The alarm colour, as at the height of a pulse.
                KoAlarmLabel { width: 182; height: 70; text: "6 " + qsTr("m"); bkg_color: Theme.colors.alarm_label; txt_color: Qt.lighter(Theme.colors.r_tension, 1.3) }
                KoAlarmLabel { width: 182; height: 70; text: "1256 " + qsTr("m"); txt_color: Qt.lighter(Theme.colors.r_tension, 1.3) }
            }
        }

        TankBar { id: r_tank; width: 110; height: 640; max: l_tank.max; value: 2.9; enable_combo: false }

        Column {
            spacing: 10
            TankBar { id: full_tank; width: 90; height: 315; max: 10; value: 14 }
            TankBar { id: empty_tank; width: 90; height: 315; max: 25; value: -1 }
        }
    }
}
