import QtQuick 2.15
import QtQuick.Layouts 1.15
import QtQuick.Extras 1.4
import Theme 1.0
import Components 1.0
import Menu 1.0
import KoTension 1.0

// The main screen's instrument panels in fixed states, with the edge cases a skipper
// meets beside them: a tank beyond its full scale, an empty one, a length difference
// beyond the bar, a speed above the gauge, a tow of more than a day, a stopped tow clock.
// Nothing moves, so the page also serves as a reference picture.
Item {
    id: sheet

    // A stopped clock: the tow clock shows 25 hours and 7 seconds and stays there.
    QtObject {
        id: still_clock
        property real mono: 0
        function monotonic_ms() { return mono }
        function epoch_seconds() { return 1700000000 }
    }

    Component.onCompleted: {
        voyage.tow_clock.clock = still_clock
        still_clock.mono = 0
        voyage.tow_clock_button.checked = true
        still_clock.mono = (25 * 3600 + 7) * 1000
        voyage.tow_clock.update_time()
        // The alarm colour, as at the height of a pulse.
        difference.length_row.difference_label.bkg_color = Qt.binding(function () { return Theme.colors.alarm_label })
    }

    ColumnLayout {
        x: 10
        y: 10
        width: 340
        height: 560
        spacing: 5
        VoyageColumn {
            id: voyage
            Layout.fillWidth: true
            time_text: "04:12:37"
            position_shown: true
            position_valid: true
            latitude: "69°41.207N"
            longitude: "033°05.914E"
            course_shown: true
            course_valid: true
            course: "237.5 °"
            speed_shown: true
            speed_valid: true
            speed: "3.8 " + qsTranslate("KoDataSource", "kn")
            port_door_shown: true
            port_door_valid: true
            port_door_depth: 412
            spread_shown: true
            spread_valid: true
            spread: 96
            starboard_door_shown: true
            starboard_door_valid: true
            starboard_door_depth: 409
        }
        VesselSpeedColumn {
            Layout.fillWidth: true
            Layout.fillHeight: true
            speed_valid: true
            ship_speed: 3.8
            port_block_speed: 0.7
            starboard_block_speed: -0.4
        }
    }

    Row {
        x: 10
        y: 580
        spacing: 6
        KoTimerLabel { width: 120; height: 48 }
        // Above the scale and below it: the needles stop at the ends.
        CircularGauge {
            id: fast_gauge
            width: 120
            height: 110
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
        WarpTensionPanel { side: "starboard"; width: 90; height: 110; max: 2.5; setuped_value: 1.35; enable_combo: false }
    }

    RowLayout {
        x: 360
        y: 10
        width: 770
        height: 600
        spacing: 5
        WarpTensionPanel {
            id: port_tank
            side: "port"
            Layout.preferredWidth: 100
            Layout.fillHeight: true
            max: 5
            setuped_value: 3.4
            trend_valid: true
            trend_value: 2.4
            trend_direction: TensionWatch.Rising
        }
        WarpDifferenceColumn {
            id: difference
            Layout.fillWidth: true
            Layout.fillHeight: true
            reading: ({ port_tension: port_tank.setuped_value, starboard_tension: starboard_tank.setuped_value,
                        port_length: 1250, starboard_length: 1256, tension_valid: true, lengths_known: true })
            port_level: port_tank.value
            starboard_level: starboard_tank.value
            full_scale: port_tank.max
        }
        WarpTensionPanel {
            id: starboard_tank
            side: "starboard"
            Layout.preferredWidth: 100
            Layout.fillHeight: true
            max: port_tank.max
            setuped_value: 2.9
            enable_combo: false
            trend_valid: true
            trend_value: -0.3
            trend_direction: TensionWatch.Steady
        }
    }

    KoHorDifferenceBar { x: 360; y: 620; width: 770; height: 70; currentValue: -40 }

    Column {
        x: 1140
        y: 10
        spacing: 10
        WarpTensionPanel {
            side: "port"; width: 90; height: 295; max: 10; setuped_value: 14
            trend_valid: true; trend_value: 12.5; trend_direction: TensionWatch.Rising
        }
        WarpTensionPanel {
            side: "starboard"; width: 90; height: 295; max: 25; setuped_value: -1
            trend_valid: true; trend_value: -4.2; trend_direction: TensionWatch.Falling
        }
    }
}
