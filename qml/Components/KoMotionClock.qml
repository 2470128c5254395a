pragma Singleton
import QtQuick 2.15

// The one beat of every value in motion on the screen. A moving value takes a step on
// each tick, and values that move at the same time step on the same ticks, so that a new
// reading costs one frame a tick however many instruments it moves. The beat is slower
// than the display's: a needle looks as smooth at 30 steps a second and costs half the
// frames. It beats only while a value moves.
QtObject {
    id: root

    readonly property int interval_msec: 33
    // How many values are moving now.
    readonly property int moving: _moving

    signal tick()

    property int _moving: 0

    function hold() {
        ++_moving
    }
    function release() {
        if (_moving > 0)
            --_moving
    }

    property Timer _beat: Timer {
        interval: root.interval_msec
        repeat: true
        running: root._moving > 0
        onTriggered: root.tick()
    }
}
