import QtQuick 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import Menu 1.0
import Theme 1.0

// The main screen's instrument panels, as shipped, fed new readings at the tension meter's
// rate and animated towards them as the main screen animates its values.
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
    readonly property real l_length: Math.round(420 + 12 * wave(17, 2))
    readonly property real r_length: Math.round(426 + 12 * wave(19, 7))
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
            var lit = !difference.tension_row.port_label.alarm_lit
            difference.tension_row.port_label.alarm_lit = lit
            difference.length_row.difference_label.alarm_lit = lit
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 5
        spacing: 5

        ColumnLayout {
            Layout.preferredWidth: 340
            Layout.maximumWidth: 340
            Layout.fillHeight: true
            spacing: 5
            VoyageColumn {
                id: voyage
                Layout.fillWidth: true
                time_text: "12:34:56"
                position_shown: true
                position_valid: true
                latitude: "59°56.123N"
                longitude: "030°18.456E"
                course_shown: true
                course_valid: true
                course: (123 + window.reading % 7) + " °"
                speed_shown: true
                speed_valid: true
                speed: window.ship_speed.toFixed(1) + " kn"
                port_door_shown: true
                port_door_valid: true
                port_door_depth: 41
                spread_shown: true
                spread_valid: true
                spread: 62
                starboard_door_shown: true
                starboard_door_valid: true
                starboard_door_depth: 43
            }
            VesselSpeedColumn {
                Layout.fillWidth: true
                Layout.fillHeight: true
                speed_valid: true
                ship_speed: window.ship_speed
                port_block_speed: window.l_block
                starboard_block_speed: window.r_block
                animation_msec: window.animation_msec
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 5
            WarpTensionPanel {
                id: port_tank
                side: "port"
                Layout.preferredWidth: 120
                Layout.fillHeight: true
                setuped_value: window.l_tension
                animation_msec: window.animation_msec
            }
            WarpDifferenceColumn {
                id: difference
                Layout.fillWidth: true
                Layout.fillHeight: true
                port_tension: window.l_tension
                starboard_tension: window.r_tension
                port_length: window.l_length
                starboard_length: window.r_length
                port_level: port_tank.value
                starboard_level: starboard_tank.value
                full_scale: port_tank.max
                animation_msec: window.animation_msec
            }
            WarpTensionPanel {
                id: starboard_tank
                side: "starboard"
                Layout.preferredWidth: 120
                Layout.fillHeight: true
                enable_combo: false
                max: port_tank.max
                setuped_value: window.r_tension
                animation_msec: window.animation_msec
            }
        }
    }

    function start_tow_clock() { voyage.tow_clock.start_timer() }
    function stop_tow_clock() { voyage.tow_clock.stop_timer() }
}
