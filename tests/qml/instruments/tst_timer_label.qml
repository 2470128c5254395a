import QtQuick 2.15
import QtTest 1.15
import Components 1.0
import KoNative 1.0

TestCase {
    id: test
    name: "KoTimerLabel"
    when: windowShown
    visible: true
    width: 300
    height: 100

    // A clock the test sets: monotonic milliseconds and wall-clock seconds apart, as
    // when GPS or NTP steps the system clock under a running tow.
    QtObject {
        id: fake_clock
        property real mono: 5000
        property real epoch: 1700000000
        function monotonic_ms() { return mono }
        function epoch_seconds() { return epoch }
    }

    Component {
        id: timer_component
        KoTimerLabel { width: 200; height: 50; clock: fake_clock }
    }

    function tick_timer(label) {
        for (var i = 0; i < label.resources.length; ++i) {
            if (label.resources[i].interval !== undefined)
                return label.resources[i]
        }
        return null
    }

    function shown_text(label) {
        for (var i = 0; i < label.children.length; ++i) {
            if (label.children[i].text !== undefined)
                return label.children[i].text
        }
        return undefined
    }

    function init() {
        fake_clock.mono = 5000
        fake_clock.epoch = 1700000000
    }

    function test_elapsed_time_data() {
        return [
            { tag: "at start", ms: 0, text: "00:00:00" },
            { tag: "just under a second", ms: 999, text: "00:00:00" },
            { tag: "59 s", ms: 59999, text: "00:00:59" },
            { tag: "one minute", ms: 60000, text: "00:01:00" },
            { tag: "one hour one minute one second", ms: 3661000, text: "01:01:01" },
            { tag: "25 hours", ms: 25 * 3600 * 1000, text: "25:00:00" },
            { tag: "hours are not limited", ms: 100 * 3600 * 1000 + 5000, text: "100:00:05" },
        ]
    }

    function test_elapsed_time(data) {
        var label = createTemporaryObject(timer_component, test)
        label.start_timer()
        compare(label.start_time, 1700000000)
        fake_clock.mono += data.ms
        label.update_time()
        compare(shown_text(label), data.text)
        compare(label.end_time, label.start_time + Math.floor(data.ms / 1000))
    }

    function test_stepped_system_clock_does_not_move_the_count_data() {
        return [
            { tag: "stepped back an hour", step: -3600 },
            { tag: "stepped forward a day", step: 86400 },
            { tag: "stepped back to 1970", step: -1700000000 },
        ]
    }

    function test_stepped_system_clock_does_not_move_the_count(data) {
        var label = createTemporaryObject(timer_component, test)
        label.start_timer()
        fake_clock.mono += 125000
        fake_clock.epoch += data.step
        label.update_time()
        compare(shown_text(label), "00:02:05")
        compare(label.end_time, 1700000000 + 125)
    }

    function test_start_shows_at_once_and_stop_clears_the_text() {
        var label = createTemporaryObject(timer_component, test)
        compare(shown_text(label), "00:00:00")
        fake_clock.mono = 0
        label.start_timer()
        fake_clock.mono = 7000
        label.update_time()
        compare(shown_text(label), "00:00:07")
        label.stop_timer()
        compare(shown_text(label), "00:00:00")
        // The times stay for the chart's tow line; later ticks change nothing.
        compare(label.start_time, 1700000000)
        compare(label.end_time, 1700000007)
        fake_clock.mono = 20000
        label.update_time()
        compare(shown_text(label), "00:00:00")
        compare(label.end_time, 1700000007)
    }

    function test_ticks_follow_the_clock_and_stop_while_hidden() {
        var label = createTemporaryObject(timer_component, test)
        fake_clock.mono = 0
        label.start_timer()
        fake_clock.mono = 3000
        tryCompare(label, "end_time", 1700000003, 3000)
        label.visible = false
        verify(!tick_timer(label).running)
        fake_clock.mono = 9000
        label.visible = true
        // Shown again: updated at once, not a second later.
        tryCompare(label, "end_time", 1700000009, 200)
    }

    // Each tick is timed for just after the next whole second of the count.
    function test_next_tick_follows_the_elapsed_second_data() {
        return [
            { tag: "on the second", ms: 3000, interval: 1010 },
            { tag: "just after", ms: 3004, interval: 1006 },
            { tag: "late in the second", ms: 3990, interval: 20 },
        ]
    }

    function test_next_tick_follows_the_elapsed_second(data) {
        var label = createTemporaryObject(timer_component, test)
        fake_clock.mono = 0
        label.start_timer()
        fake_clock.mono = data.ms
        label.update_time()
        compare(tick_timer(label).interval, data.interval)
    }

    function test_running_and_stopped_colours() {
        var label = createTemporaryObject(timer_component, test)
        var stopped_border = String(label.border.color)
        label.start_timer()
        verify(String(label.border.color) !== stopped_border)
        label.stop_timer()
        compare(String(label.border.color), stopped_border)
    }

    function test_native_clock_is_monotonic_and_epoch_in_seconds() {
        var t0 = UiClock.monotonic_ms()
        tryVerify(function () { return UiClock.monotonic_ms() > t0 }, 1000)
        var epoch = UiClock.epoch_seconds()
        compare(epoch, Math.round(epoch))
        verify(Math.abs(epoch - Date.now() / 1000) < 5, epoch)
    }
}
