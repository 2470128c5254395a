import QtQuick 2.15
import QtQuick.Layouts 1.15

// A value with "-" and "+" buttons; holding a button repeats faster and in larger steps.
// It stores nothing: its users react to `value`.
RowLayout {
    id: spinner

    property real value: 0
    property real speed_kf_change: 1.8
    property real kf_step: 0.001
    property real min: -100
    property real max: 100
    property int interval_change: 500
    property bool is_use_timer: true
    property bool show_btns: true

    // The repeat state of one press, from the press to the release.
    property int direction: 0
    property real current_step: kf_step

    opacity: enabled ? 1 : 0.5
    // A layout inside a layout would fill the height by default: keep the row's own.
    Layout.fillHeight: false

    function start(step_direction) {
        repeat.interval = interval_change
        direction = step_direction
        current_step = kf_step
        if (is_use_timer)
            repeat.restart()
        else
            step()
    }

    function stop() {
        repeat.stop()
    }

    function step() {
        const limit = direction < 0 ? min : max
        if ((direction < 0 && value <= min) || (direction > 0 && value >= max)) {
            value = limit
            repeat.stop()
            return
        }
        value = direction < 0 ? Math.max(min, value - current_step) : Math.min(max, value + current_step)
        const held = direction < 0 ? minus.pressed : plus.pressed
        if (!held)
            repeat.stop()
        if (repeat.interval >= 10) {
            repeat.interval = repeat.interval * 0.6
            current_step = current_step * speed_kf_change
        }
    }

    Timer {
        id: repeat
        objectName: "repeatTimer"
        repeat: true
        triggeredOnStart: true
        onTriggered: {
            if (running)
                spinner.step()
        }
    }

    KoActionButton {
        id: minus
        objectName: "minusButton"
        txt: "-"
        visible: spinner.show_btns
        enabled: spinner.value > spinner.min
        Layout.preferredWidth: 50
        Layout.minimumHeight: 35
        Layout.fillHeight: true
        onPressed: spinner.start(-1)
        onReleased: spinner.stop()
        onCanceled: spinner.stop()
    }

    KoLabelFrame {
        objectName: "valueFrame"
        radius: 4
        txt: Math.round(spinner.value * 1000) / 1000
        Layout.preferredWidth: 100
        Layout.preferredHeight: 40
        Layout.minimumHeight: 30
        Layout.fillWidth: true
        Layout.fillHeight: true
    }

    KoActionButton {
        id: plus
        objectName: "plusButton"
        txt: "+"
        visible: spinner.show_btns
        enabled: spinner.value < spinner.max
        Layout.preferredWidth: 50
        Layout.minimumHeight: 35
        Layout.fillHeight: true
        onPressed: spinner.start(1)
        onReleased: spinner.stop()
        onCanceled: spinner.stop()
    }
}
