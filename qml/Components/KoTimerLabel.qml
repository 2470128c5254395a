import QtQuick 2.15
import KoNative 1.0
import Theme 1.0

// The tow clock. The elapsed time comes from a monotonic clock, so a GPS or NTP step of
// the system clock neither jumps it nor makes it negative; start_time and end_time keep
// wall-clock seconds for the chart's tow line, end_time = start_time + elapsed.
Rectangle {
    id: root

    property int start_time: 0
    property int end_time: 0
    // monotonic_ms() and epoch_seconds(); tests put a clock of their own here.
    property var clock: UiClock

    readonly property bool running: _running
    property bool _running: false
    property real _start_ms: 0

    implicitWidth: 150
    implicitHeight: 50
    radius: 5
    border.width: 2
    border.color: _running ? Theme.colors.trawl_graph : Qt.darker(Theme.colors.main, 2)
    color: Qt.darker(Theme.colors.bg, 1.5)

    function pad2(n) {
        return n < 10 ? "0" + n : String(n)
    }

    function start_timer() {
        start_time = clock.epoch_seconds()
        end_time = start_time
        _start_ms = clock.monotonic_ms()
        _running = true
        update_time()
    }

    function stop_timer() {
        _running = false
        label.text = "00:00:00"
    }

    function update_time() {
        if (!_running)
            return
        var elapsed_ms = Math.max(0, clock.monotonic_ms() - _start_ms)
        var elapsed = Math.floor(elapsed_ms / 1000)
        end_time = start_time + elapsed
        // The next tick just after the next whole second, so that a late tick never
        // makes the display skip one.
        tick.interval = 1000 - elapsed_ms % 1000 + 10
        var hours = Math.floor(elapsed / 3600)
        var minutes = Math.floor(elapsed / 60) % 60
        var seconds = elapsed % 60
        label.text = pad2(hours) + ":" + pad2(minutes) + ":" + pad2(seconds)
    }

    // Ticks only while shown; the count itself never depends on the ticks.
    Timer {
        id: tick
        interval: 1000
        repeat: true
        triggeredOnStart: true
        running: root._running && root.visible
        onTriggered: root.update_time()
    }

    Text {
        id: label
        anchors.fill: parent
        anchors.margins: 4
        text: "00:00:00"
        color: root._running ? Qt.lighter(Theme.colors.trawl_graph, 1.5) : Theme.colors.main
        font.family: Theme.defaultFont
        font.bold: true
        font.pixelSize: 60
        fontSizeMode: Text.Fit
        minimumPixelSize: 10
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
