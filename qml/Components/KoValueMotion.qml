import QtQuick 2.15
import Components 1.0

// A shown value that moves to its `target` over `duration` milliseconds, on the ticks of
// KoMotionClock, with the easing `easing_type` (Easing.Linear or Easing.InOutSine). A new
// target while it moves starts the move again from where the value stands. It moves only
// when the target changed: no tick, and so no frame, while the readings stand still. With
// a duration of 0 (or less) the value jumps.
QtObject {
    id: root

    property real target: 0
    property int duration: 0
    property int easing_type: Easing.Linear

    readonly property real value: _value
    readonly property bool running: _running

    property real _value: 0
    property bool _running: false
    property bool _completed: false
    property real _from: 0
    property real _started_ms: 0

    function _eased(progress) {
        if (easing_type === Easing.InOutSine)
            return (1 - Math.cos(Math.PI * progress)) / 2
        return progress
    }

    function _set_running(on) {
        if (on === _running)
            return
        _running = on
        if (on)
            KoMotionClock.hold()
        else
            KoMotionClock.release()
    }

    function _step() {
        var progress = duration > 0 ? (Date.now() - _started_ms) / duration : 1
        if (progress >= 1) {
            _value = target
            _set_running(false)
            return
        }
        _value = _from + (target - _from) * _eased(Math.max(0, progress))
    }

    onTargetChanged: {
        if (!_completed || duration <= 0 || isNaN(target) || isNaN(_value)) {
            _value = target
            _set_running(false)
            return
        }
        _from = _value
        _started_ms = Date.now()
        _set_running(true)
    }
    onDurationChanged: {
        if (duration <= 0 && _running) {
            _value = target
            _set_running(false)
        }
    }

    property Connections _clock: Connections {
        target: KoMotionClock
        enabled: root._running
        function onTick() { root._step() }
    }

    Component.onCompleted: {
        _value = target
        _completed = true
    }
    Component.onDestruction: _set_running(false)
}
