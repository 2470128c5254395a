import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15

TestCase {
    id: test_case
    name: "MainMenu"
    when: windowShown
    width: 1280
    height: 1024

    property var page: null
    readonly property var calm: ({ l_tension: 1, r_tension: 1, l_length: 100, r_length: 100,
                                   l_block_speed: 0, r_block_speed: 0 })

    function values(changes) {
        var result = {}
        for (var key in calm)
            result[key] = calm[key]
        for (var change in changes)
            result[change] = changes[change]
        return result
    }

    function quiet_alarms() {
        var keys = ["max_tension_alarm", "diff_tension_alarm", "max_length_alarm", "min_length_alarm",
                    "diff_length_alarm"]
        for (var i = 0; i < keys.length; ++i)
            settings[keys[i]] = false
        data_source.near_bottom = false
        alarm_monitor.check_alarms(1, 1, 100, 100, false)  // every alarm re-armed
        alarm_sounds.reset()
    }

    // One page for all the tests, as the program keeps one main screen for its whole run.
    function initTestCase() {
        var component = Qt.createComponent("qrc:/imports/Menu/MainMenu.qml")
        verify(component.status === Component.Ready, component.errorString())
        // The test case itself is not shown: the page goes into the test window.
        var window = test_case.Window.window
        window.width = 1280
        window.height = 1024
        page = component.createObject(window.contentItem, { width: 1280, height: 1024 })
        verify(page !== null)
        waitForRendering(page)
    }

    function cleanupTestCase() {
        page.destroy()
        wait(0)
    }

    function init() {
        quiet_alarms()
        settings.sound_alarm = true
        settings.duration_animation_msec = 0
        data_source.shown = calm
        data_source.live = calm
        data_source.set_mode(false, true)
        data_source.set_validity(true, true)
        serial_model.get_tension_device().set_connected(true)
        demo_model.set_started(false)
        data_source.new_tension()
    }

    function cleanup() {
        // A dialog still fading out when its page goes leaks inside the toolkit.
        tryCompare(page.dialog_zero_length, "visible", false)
        tryCompare(page.dialog_saving, "visible", false)
        quiet_alarms()
        settings.sound_alarm = false
    }

    function flashing(label) {
        return !Qt.colorEqual(label.color, label.bkg_color)
    }

    function test_alarms_data() {
        var kinds = [
            { name: "port tension", key: "max_tension_alarm", limit_key: "max_tension_alarm_val", limit: 5,
              over: { l_tension: 6 }, label: "port_tension_label", sound: 0 },
            { name: "starboard tension", key: "max_tension_alarm", limit_key: "max_tension_alarm_val", limit: 5,
              over: { r_tension: 6 }, label: "starboard_tension_label", sound: 0 },
            { name: "tension difference", key: "diff_tension_alarm", limit_key: "diff_tension_alarm_val", limit: 2,
              over: { r_tension: 4 }, label: "tension_difference_label", sound: 1 },
            { name: "port maximum length", key: "max_length_alarm", limit_key: "max_length_alarm_val", limit: 300,
              over: { l_length: 301 }, label: "port_length_label", sound: 2 },
            { name: "starboard minimum length", key: "min_length_alarm", limit_key: "min_length_alarm_val",
              limit: 50, over: { r_length: 49 }, label: "starboard_length_label", sound: 3 },
            { name: "length difference", key: "diff_length_alarm", limit_key: "diff_length_alarm_val", limit: 20,
              over: { r_length: 130 }, label: "length_difference_label", sound: 4 },
            { name: "trawl near the bottom", key: "", over: {}, near_bottom: true, label: "trawl_bottom_label",
              sound: 5 },
        ]
        var modes = [
            { name: "live", play: false, live_shown: true },
            { name: "cursor in the past", play: false, live_shown: false },
            { name: "playback", play: true, live_shown: false },
        ]
        var triggers = ["tension reading", "chart update"]
        var rows = []
        for (var k = 0; k < kinds.length; ++k)
            for (var m = 0; m < modes.length; ++m)
                for (var t = 0; t < triggers.length; ++t)
                    rows.push({ tag: kinds[k].name + ", " + modes[m].name + ", " + triggers[t],
                                kind: kinds[k], mode: modes[m], trigger: triggers[t] })
        return rows
    }

    // Whatever the screen shows, the alarms judge the live values: here the shown values
    // are calm and only the live ones are beyond the limit.
    function test_alarms(data) {
        var kind = data.kind
        if (kind.key) {
            settings[kind.key] = true
            settings[kind.limit_key] = kind.limit
        }
        data_source.set_mode(data.mode.play, data.mode.live_shown)
        var history = findChild(page, "history_band")
        compare(history.visible, !data.mode.live_shown)
        data_source.live = values(kind.over)
        data_source.near_bottom = kind.near_bottom === true
        var label = findChild(page, kind.label)
        if (data.trigger === "tension reading")
            data_source.new_tension()
        else
            data_source.chart_update()
        compare(alarm_sounds.plays(kind.sound), 1)
        compare(alarm_sounds.total(), 1)
        verify(label.visible)
        tryVerify(function () { return flashing(label) }, 1000, kind.label + " does not flash")

        // Acknowledged by a click: the label stops and no sound follows.
        mouseClick(label)
        alarm_sounds.finish_all()
        data_source.new_tension()
        compare(alarm_sounds.total(), 1)
        if (kind.near_bottom)
            compare(label.opacity, 0.3)
    }

    // Past values beyond the limit raise nothing while the present is calm.
    function test_history_beyond_the_limit_is_not_an_alarm() {
        settings.max_tension_alarm = true
        settings.max_tension_alarm_val = 5
        data_source.set_mode(false, false)
        data_source.shown = values({ l_tension: 9 })
        data_source.new_tension()
        data_source.chart_update()
        compare(alarm_sounds.total(), 0)
        verify(!alarm_monitor.l_tension_alarmed)
        compare(findChild(page, "port_tension_label").text, "9.0 t")
    }

    function test_readouts_follow_the_shown_values() {
        data_source.shown = values({ l_tension: 2.46, r_tension: 3.1, l_length: 412, r_length: 407,
                                     l_block_speed: 0.84, r_block_speed: -0.2 })
        data_source.new_tension()
        compare(findChild(page, "port_tension_label").text, "2.5 t")
        compare(findChild(page, "starboard_tension_label").text, "3.1 t")
        compare(findChild(page, "tension_difference_label").text, "0.6 t")
        compare(findChild(page, "port_length_label").text, "412 m")
        compare(findChild(page, "starboard_length_label").text, "407 m")
        compare(findChild(page, "length_difference_label").text, "5 m")
        compare(page.port_tank.value, 2.46)
        compare(page.starboard_tank.value, 3.1)
    }

    // A lost meter must not look like a slack warp.
    function test_lost_meter_is_marked_as_no_data() {
        var device = serial_model.get_tension_device()
        var port = findChild(page, "port_tension_label")
        var row = findChild(page, "tension_row")
        data_source.shown = values({ l_tension: 0, r_tension: 0 })
        data_source.new_tension()
        compare(port.text, "0.0 t")
        device.set_connected(false)
        device.raise_error("No data available")
        compare(port.text, "No data available")
        compare(findChild(page, "starboard_tension_label").text, "No data available")
        compare(row.opacity, 0.5)
        demo_model.set_started(true)  // the demonstration stands in for the meter
        compare(port.text, "0.0 t")
        compare(row.opacity, 1)
        demo_model.set_started(false)
        device.set_connected(true)
        compare(port.text, "0.0 t")
    }

    function test_trawl_sensor_labels() {
        data_source.shown = { hor_reveal: 81.6, port_door: 212.4, starboard_door: 209.5 }
        data_source.new_trawl()
        var row = findChild(page, "trawl_sensor_row")
        verify(row.visible)
        compare(findChild(page, "spread_label").text, "82 m")
        compare(findChild(page, "port_door_label").text, "212 m")
        compare(findChild(page, "starboard_door_label").text, "210 m")
        data_source.set_validity(false, true)
        compare(findChild(page, "spread_label").opacity, 0.5)
        data_source.set_validity(true, false)
        verify(!row.visible)
    }

    // Reset the length counter, then offer to start recording unless it already runs.
    function test_length_reset_offers_recording() {
        var device = serial_model.get_tension_device()
        var button = findChild(page, "zero_length_button")
        device.set_connected(false)
        verify(!button.enabled)
        device.set_connected(true)
        verify(button.enabled)
        mouseClick(button)
        var dialog = page.dialog_zero_length
        tryCompare(dialog, "opened", true)
        var requests = device.zero_length_requests
        mouseClick(findChild(dialog.contentItem, "button_yes"))
        compare(device.zero_length_requests, requests + 1)
        tryCompare(page.dialog_saving, "opened", true)
        mouseClick(findChild(page.dialog_saving.contentItem, "button_yes"))
        tryCompare(page.dialog_saving, "visible", false)
        verify(findChild(page, "save_button").checked)
        compare(data_source.saves[data_source.saves.length - 1], true)
        mouseClick(button)
        tryCompare(dialog, "opened", true)
        mouseClick(findChild(dialog.contentItem, "button_yes"))
        wait(50)
        verify(!page.dialog_saving.visible)  // recording already runs
        findChild(page, "save_button").checked = false
    }

    // The page keeps the length bar's full scale in the settings: a hand-edited value is
    // read as the nearest one the bar offers, and the bar's button moves it on.
    function test_length_bar_full_scale_is_kept_in_the_settings_data() {
        return [
            { tag: "zero", stored: 0, range: 15 },
            { tag: "negative", stored: -30, range: 15 },
            { tag: "between", stored: 40, range: 30 },
            { tag: "huge", stored: 1e9, range: 60 },
            { tag: "text", stored: "wide", range: 15 },
        ]
    }

    function test_length_bar_full_scale_is_kept_in_the_settings(data) {
        var bar = findChild(page, "length_difference_bar")
        settings.range_diff_len = data.stored
        compare(bar.maxValue, data.range)
        bar.currentValue = 1000
        compare(bar.correctedValue, data.range - 0.5)
        var button = findChild(bar, "max_button")
        var expected = { 15: [30, 60, 15], 30: [60, 15, 30], 60: [15, 30, 60] }[data.range]
        for (var i = 0; i < expected.length; ++i) {
            mouseClick(button)
            compare(Number(settings.range_diff_len), expected[i])
            compare(bar.maxValue, expected[i])
        }
        settings.range_diff_len = 15
    }

    // The visual effects switch of the settings reaches the gauge and the bar.
    function test_visual_effects_follow_the_setting() {
        var bar = findChild(page, "length_difference_bar")
        var gauge = findChild(page, "tension_difference_gauge")
        settings.enabled_visual_effects = false
        verify(!bar.visual_effects)
        verify(!gauge.__style.visual_effects)
        settings.enabled_visual_effects = true
        verify(bar.visual_effects)
        verify(gauge.__style.visual_effects)
    }
}
