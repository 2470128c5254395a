import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import KoAlarms 1.0
import Theme 1.0
import Components 1.0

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
        alarm_sources.all_normal()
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
        data_source.set_tension_valid(true)
        serial_model.get_tension_device().set_connected(true)
        demo_model.set_started(false)
        data_source.new_tension()
    }

    function cleanup() {
        // A dialog still fading out when its page goes leaks inside the toolkit.
        tryCompare(page.dialog_zero_length, "visible", false)
        tryCompare(page.dialog_saving, "visible", false)
        page.alarm_dialog.close()
        tryCompare(page.alarm_dialog, "visible", false)
        quiet_alarms()
        settings.sound_alarm = false
    }

    function lit(label) {
        return Qt.colorEqual(label.color, label.alarm_color)
    }

    // Each alarm number shows on its own label: it flashes while unacknowledged, a
    // click on it acknowledges that alarm alone, and acknowledged it stays lit, steady.
    function test_alarm_labels_data() {
        return [
            { tag: "001 port tension", number: AlarmModel.PortMaxTension, label: "port_tension_label", other: AlarmModel.StarboardMaxTension },
            { tag: "002 starboard tension", number: AlarmModel.StarboardMaxTension, label: "starboard_tension_label", other: AlarmModel.PortMaxTension },
            { tag: "003 tension difference", number: AlarmModel.TensionDifference, label: "tension_difference_label", other: AlarmModel.LengthDifference },
            { tag: "004 port maximum length", number: AlarmModel.PortMaxLength, label: "port_length_label", other: AlarmModel.StarboardMaxLength },
            { tag: "007 starboard minimum length", number: AlarmModel.StarboardMinLength, label: "starboard_length_label", other: AlarmModel.PortMinLength },
            { tag: "008 length difference", number: AlarmModel.LengthDifference, label: "length_difference_label", other: AlarmModel.TensionDifference },
            { tag: "009 trawl near the bottom", number: AlarmModel.TrawlNearBottom, label: "trawl_bottom_label", other: AlarmModel.PortMaxTension },
            { tag: "010 port hook-up", number: AlarmModel.PortHookUp, label: "port_tension_label", other: AlarmModel.StarboardHookUp },
        ]
    }
    function test_alarm_labels(data) {
        var label = findChild(page, data.label)
        verify(!lit(label))
        alarm_sources.set_condition(data.number, true, 7)
        alarm_sources.set_condition(data.other, true, 7)
        verify(label.visible)
        verify(label.alarm_active)
        // Flashing: lit and dark in turn.
        tryVerify(function () { return lit(label) }, 3000, data.label + " never lights")
        tryVerify(function () { return !lit(label) }, 3000, data.label + " never goes dark")
        compare(alarm_model.unacknowledged_count, 2)
        mouseClick(label)
        compare(alarm_model.unacknowledged_count, 1)
        verify(lit(label))
        wait(1200)  // a whole flash period: it stays lit
        verify(lit(label))
        alarm_sources.set_condition(data.number, false, 0)
        verify(!label.alarm_active)
        verify(!lit(label))
        if (data.number === AlarmModel.TrawlNearBottom)
            verify(!label.visible)
    }

    // Sound off: the screen says so; the alarms still flash.
    function test_sound_off_is_shown() {
        var band = findChild(page, "sound_off_band")
        settings.sound_alarm = true
        verify(!band.visible)
        settings.sound_alarm = false
        verify(band.visible)
        compare(band.children[0].text, "ALARM SOUND OFF")
        alarm_sources.set_condition(AlarmModel.PortMaxTension, true, 7)
        var label = findChild(page, "port_tension_label")
        tryVerify(function () { return lit(label) }, 3000)
        compare(alarm_sounds.total(), 0)
    }

    // The toolbar's alarm button counts what is not normal and opens the list, whose
    // acknowledge button acknowledges that alarm alone.
    function test_alarm_list() {
        var badge = findChild(page, "alarm_badge")
        verify(!badge.visible)
        alarm_sources.set_condition(AlarmModel.PositionLost, true, 6)
        alarm_sources.set_condition(AlarmModel.StarboardMaxTension, true, 11.5)
        verify(badge.visible)
        compare(badge.children[0].text, "2")
        mouseClick(findChild(page, "alarm_list_button"))
        var dialog = page.alarm_dialog
        tryCompare(dialog, "opened", true)
        var list = findChild(dialog.contentItem, "alarm_active_list")
        tryCompare(list, "count", 2)
        // Alarms before warnings.
        verify(findChild(list, "alarm_row_002").y < findChild(list, "alarm_row_021").y)
        mouseClick(findChild(list, "acknowledge_002"))
        compare(alarm_model.unacknowledged_count, 1)
        verify(!findChild(list, "acknowledge_002").enabled)
        verify(findChild(list, "acknowledge_021").enabled)
        mouseClick(findChild(dialog.contentItem, "alarm_history_tab"))
        var history = findChild(dialog.contentItem, "alarm_history_list")
        verify(history.visible)
        verify(history.count >= 2)
        mouseClick(findChild(dialog.contentItem, "alarm_active_tab"))
        mouseClick(findChild(dialog.contentItem, "alarm_dialog_close"))
        tryCompare(dialog, "visible", false)
    }

    function picture(name) {
        var done = false
        var ok = false
        test_case.Window.contentItem.grabToImage(function (result) {
            ok = ko_test.save_image(result.image, ko_test.environment("KO_SCREEN_PICTURES") + "/" + name + ".png")
            done = true
        })
        tryVerify(function () { return done }, 5000)
        verify(ok, name)
    }

    // The alarm list and the main screen with alarms in every state, in the four themes
    // and two window sizes; written only when KO_SCREEN_PICTURES names a folder.
    function test_alarm_pictures() {
        if (ko_test.environment("KO_SCREEN_PICTURES") === "")
            skip("KO_SCREEN_PICTURES names no folder for the pictures")
        var window = test_case.Window.window
        settings.sound_alarm = false
        alarm_sources.set_condition(AlarmModel.PortMaxTension, true, 12.4)
        alarm_sources.set_condition(AlarmModel.StarboardMaxLength, true, 612)
        alarm_model.acknowledge(AlarmModel.StarboardMaxLength)
        alarm_sources.set_condition(AlarmModel.LengthDifference, true, 24)
        alarm_sources.set_condition(AlarmModel.LengthDifference, false, 0)
        alarm_sources.set_condition(AlarmModel.TrawlNearBottom, true, 0)
        alarm_sources.set_condition(AlarmModel.PositionLost, true, 7)
        alarm_sources.set_condition(AlarmModel.TrawlSensorsLost, true, 12)
        alarm_model.acknowledge(AlarmModel.TrawlSensorsLost)
        var sizes = [[1280, 1024], [800, 600]]
        for (var s = 0; s < sizes.length; ++s) {
            window.width = sizes[s][0]
            window.height = sizes[s][1]
            page.width = sizes[s][0]
            page.height = sizes[s][1]
            for (var theme = 0; theme < 4; ++theme) {
                Theme.themeChoosed = theme
                var suffix = theme + "_" + sizes[s][0] + "x" + sizes[s][1]
                tryVerify(function () { return alarm_model.flash_lit }, 3000)
                wait(100)
                picture("alarms_main_lit_" + suffix)
                tryVerify(function () { return !alarm_model.flash_lit }, 3000)
                wait(100)
                picture("alarms_main_dark_" + suffix)
                page.alarm_dialog.open()
                tryCompare(page.alarm_dialog, "opened", true)
                picture("alarms_list_" + suffix)
                page.alarm_dialog.show_history = true
                wait(100)
                picture("alarms_history_" + suffix)
                page.alarm_dialog.show_history = false
                page.alarm_dialog.close()
                tryCompare(page.alarm_dialog, "visible", false)
            }
        }
        Theme.themeChoosed = 0
        window.width = 1280
        window.height = 1024
        page.width = 1280
        page.height = 1024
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

    // A reading that repeats the last one moves nothing, so nothing is drawn; a new one
    // moves what changed, and only that, to exactly the new reading.
    function test_only_what_changed_moves() {
        settings.duration_animation_msec = 300
        var motions = {
            port: findChild(page.port_tank, "level_motion"),
            starboard: findChild(page.starboard_tank, "level_motion"),
            length: findChild(page, "length_difference_motion"),
            port_block: findChild(page, "port_block_speed_motion"),
            starboard_block: findChild(page, "starboard_block_speed_motion"),
            ship: findChild(page, "ship_speed_motion"),
        }
        for (var name in motions) {
            verify(motions[name] !== null, name)
            compare(motions[name].duration, 300, name)
        }
        data_source.new_tension()
        for (name in motions)
            verify(!motions[name].running, name)
        compare(KoMotionClock.moving, 0)

        data_source.shown = values({ l_tension: 2, r_length: 103 })
        data_source.new_tension()
        verify(motions.port.running)
        verify(motions.length.running)
        for (name of ["starboard", "port_block", "starboard_block", "ship"])
            verify(!motions[name].running, name)
        tryVerify(function () { return KoMotionClock.moving === 0 }, 5000)
        compare(page.port_tank.value, 2)
        compare(page.starboard_tank.value, 1)
        compare(motions.length.value, 3)
    }

    // The size the label's text is drawn at, after fitting.
    function pixel_size(label) {
        for (var i = 0; i < label.children.length; ++i) {
            var c = label.children[i]
            if (c.fontInfo !== undefined && c.text === label.text)
                return c.fontInfo.pixelSize
        }
        return 0
    }

    function test_tension_missing_data() {
        return [
            { tag: "link lost", connected: false, valid: true, live_shown: true, no_data: true },
            { tag: "connected, silent beyond the validity time", connected: true, valid: false, live_shown: true,
              no_data: true },
            { tag: "a recorded second without a reading", connected: true, valid: false, live_shown: false,
              no_data: true },
            { tag: "a recording shown while the link is lost", connected: false, valid: true, live_shown: false,
              no_data: false },
            { tag: "the demonstration stands in", connected: false, valid: true, live_shown: true, demo: true,
              no_data: false },
        ]
    }

    // No reading must not look like a slack warp: the tanks hold no fill, the gauge no
    // needle, the tension labels say so at a readable size (the details are the banner's),
    // the kept lengths are dimmed and the block speeds dashed.
    function test_tension_missing(data) {
        var device = serial_model.get_tension_device()
        var port = findChild(page, "port_tension_label")
        var labels = ["port_tension_label", "tension_difference_label", "starboard_tension_label"]
        data_source.shown = values({ l_tension: 2.46, r_tension: 3.1, l_length: 412, r_length: 397,
                                     l_block_speed: 0.8 })
        data_source.new_tension()
        var number_size = pixel_size(port)
        demo_model.set_started(data.demo === true)
        device.set_connected(data.connected)
        device.raise_error("Port read error: The remote host closed the connection")
        data_source.set_mode(!data.live_shown, data.live_shown)
        data_source.set_tension_valid(data.valid)
        var lengths = findChild(page, "port_length_label")
        compare(lengths.text, "412 m")
        compare(page.port_tank.no_data, data.no_data)
        compare(page.starboard_tank.no_data, data.no_data)
        compare(findChild(page.port_tank, "no_data_caption").visible, data.no_data)
        compare(findChild(page, "tension_difference_gauge").__style.has_value, !data.no_data)
        compare(findChild(page, "trawl_speed_needle").visible, !data.no_data)
        if (!data.no_data) {
            compare(port.text, "2.5 t")
            compare(lengths.parent.opacity, 1)
            compare(findChild(page, "port_block_speed").text, "+0.8 kn")
        } else {
            // The word in the middle, which takes the room the dashes at the sides leave it.
            var texts = ["-- t", "NO DATA", "-- t"]
            var middle = findChild(page, labels[1])
            tryVerify(function () { return middle.width > 2 * port.width }, 5000,
                      "the middle label " + middle.width + " px wide beside " + port.width)
            for (var i = 0; i < labels.length; ++i) {
                var label = findChild(page, labels[i])
                compare(label.text, texts[i])
                verify(pixel_size(label) >= Math.min(18, number_size / 2),
                       labels[i] + " at " + pixel_size(label) + " px beside numbers at " + number_size)
            }
            compare(lengths.parent.opacity, 0.5)
            compare(findChild(page, "port_block_speed").text, "-- kn")
            compare(findChild(page, "trawl_speed").text, "-- kn")
        }
        demo_model.set_started(false)
        device.set_connected(true)
        data_source.set_tension_valid(true)
        compare(port.text, "2.5 t")
        verify(!page.port_tank.no_data)
    }

    // Before the first reading, or at a recorded second without one, there is no length
    // to keep: dashes, not 0 m.
    function test_no_length_before_the_first_reading() {
        var names = ["port_length_label", "length_difference_label", "starboard_length_label"]
        data_source.shown = values({ l_tension: 2.46, r_tension: 3.1, l_length: 412, r_length: 397 })
        data_source.new_tension()
        var pointer = findChild(findChild(page, "length_difference_bar"), "length_pointer")
        data_source.lengths_known = false
        for (var i = 0; i < names.length; ++i)
            compare(findChild(page, names[i]).text, "-- m")
        verify(!pointer.visible, "the length difference points at a difference no meter gave")
        data_source.lengths_known = true
        compare(findChild(page, "port_length_label").text, "412 m")
        verify(pointer.visible)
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

    // What a readout of the vessel or the trawl says, whichever kind of label it is.
    function readout_text(item) {
        if (item._values !== undefined)
            return item._values.join(" ")
        return item.value !== undefined ? item.value : item.text
    }

    function test_invalid_readouts_data() {
        return [
            { tag: "position", name: "position_label", live: "54°43.123N 020°30.456E", recorded: "-- --" },
            { tag: "course over ground", name: "course_label", live: "123.4 °", recorded: "-- °" },
            { tag: "speed over ground", name: "speed_label", live: "3.5 kn", recorded: "-- kn" },
            { tag: "port door depth", name: "port_door_label", live: "212 m", recorded: "-- m" },
            { tag: "spread", name: "spread_label", live: "82 m", recorded: "-- m" },
            { tag: "starboard door depth", name: "starboard_door_label", live: "210 m", recorded: "-- m" },
            { tag: "headrope depth", name: "headrope_value", live: "12.3 m", recorded: "-- m" },
            { tag: "trawl opening", name: "opening_value", live: "20.4 m", recorded: "-- m" },
        ]
    }

    // Live, an invalid value is the instrument's last one gone stale: kept, dimmed. At a
    // shown second of a record that holds none (the hub's emptied snapshot of zeros), in
    // playback or in the cursor's past, dashes stand in its place, never the zero.
    function test_invalid_readouts(data) {
        var item = findChild(page, data.name)
        verify(item !== null, data.name)
        data_source.shown = { hor_reveal: 81.6, port_door: 212.4, starboard_door: 209.5, headrope: 12.3,
                              opening: 20.4 }
        data_source.new_trawl()
        compare(readout_text(item), data.live)
        compare(item.opacity, 1)

        data_source.set_validity(false, true)
        compare(readout_text(item), data.live, "a stale live value")
        compare(item.opacity, 0.5)

        var kept = { latitude: data_source.latitude, longitude: data_source.longitude,
                     course: data_source.course, speed: data_source.speed }
        data_source.latitude = "00°00.000N"
        data_source.longitude = "000°00.000E"
        data_source.course = "0 °"
        data_source.speed = "0 kn"
        data_source.shown = {}
        data_source.new_trawl()
        for (var mode of [{ playing: true, what: "playback" }, { playing: false, what: "history" }]) {
            data_source.set_mode(mode.playing, false)
            compare(readout_text(item), data.recorded, mode.what + ", a second without a record")
            compare(item.opacity, 0.5, mode.what)
        }
        data_source.set_validity(true, true)
        verify(readout_text(item).indexOf("--") < 0, "a valid recorded zero is shown: " + readout_text(item))
        for (var key in kept)
            data_source[key] = kept[key]
    }

    // Live, before an instrument has spoken the hub holds nothing but zeros: no readout
    // shows a number then. The vessel rows and the door and spread labels are hidden, the
    // headrope reads dashes under its title, the opening offers the manual value instead.
    function test_never_heard_readouts_show_no_number_data() {
        return test_invalid_readouts_data()
    }

    function test_never_heard_readouts_show_no_number(data) {
        var item = findChild(page, data.name)
        verify(item !== null, data.name)
        data_source.shown = {}
        data_source.set_validity(false, false)
        data_source.new_trawl()
        var text = readout_text(item)
        verify(!item.visible || !/[0-9]/.test(text), data.name + " shows \"" + text + "\"")
        if (item.visible)
            compare(item.opacity, 0.5)
        // The first packet shows the value.
        data_source.shown = { hor_reveal: 81.6, port_door: 212.4, starboard_door: 209.5, headrope: 12.3,
                              opening: 20.4 }
        data_source.set_validity(true, true)
        data_source.new_trawl()
        verify(item.visible, data.name)
        compare(readout_text(item), data.live)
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

    // The trend beside each tank: a dash until the watch knows it, then an arrow and the
    // rate; a dash again while the readouts show history.
    function test_trend_beside_each_tank() {
        var port = findChild(page, "port_trend")
        var starboard = findChild(page, "starboard_trend")
        var port_text = findChild(port, "trend_text")
        var port_arrow = findChild(port, "trend_arrow")
        compare(port_text.text, "—")
        verify(!port_arrow.visible)
        tension_feed.feed(0.1, -0.05, 40)
        compare(port_text.text, "+6.0")
        compare(findChild(starboard, "trend_text").text, "-3.0")
        verify(port_arrow.visible)
        compare(port_arrow.shape, "up")
        compare(findChild(starboard, "trend_arrow").shape, "down")
        data_source.set_mode(false, false)
        compare(port_text.text, "—")
        verify(!port_arrow.visible)
        data_source.set_mode(false, true)
        tension_feed.feed(0, 0, 40)
        compare(port_text.text, "0.0")
        compare(port_arrow.shape, "level")
    }

    // With KO_SCREEN_PICTURES naming a folder, what the test shows is saved there.
    function _picture(item, name) {
        var folder = ko_test.environment("KO_SCREEN_PICTURES")
        if (folder === "")
            return
        var picture
        item.grabToImage(function (result) { picture = result.image })
        tryVerify(function () { return picture !== undefined })
        verify(ko_test.save_image(picture, folder + "/" + name + ".png"))
    }

    // The toolbar's marker button marks the present second with the kind pressed and the
    // text typed; the marker shows at once on the charts of the same screen.
    function test_marker_from_the_main_screen_shows_on_the_chart() {
        var now = Math.floor(Date.now() / 1000)
        data_source.currentSecondShow = now
        data_source.chart_update()
        var toolbar = findChild(page, "main_toolbar")
        toolbar.panel = 2
        var before = tow_book.markers.length
        mouseClick(findChild(toolbar, "marker_button"))
        var dialog = findChild(page, "marker_dialog")
        tryVerify(function () { return dialog.opened })
        var text = findChild(dialog.contentItem, "marker_text")
        text.forceActiveFocus()
        keyClick(Qt.Key_O)
        keyClick(Qt.Key_K)
        _picture(dialog.contentItem.parent, "marker_dialog")
        mouseClick(findChild(dialog.contentItem, "marker_kind_" + tow_book.marker_kinds[0]))
        tryVerify(function () { return !dialog.visible })
        compare(tow_book.markers.length, before + 1)
        var marker = tow_book.markers[before]
        compare(marker.kind, tow_book.marker_kinds[0])
        compare(marker.text, "ok")
        verify(Math.abs(marker.time - now) <= 5)
        // The next update cycle brings the window to the present (a second may have passed).
        data_source.currentSecondShow = marker.time
        data_source.chart_update()
        var layer = findChild(page, "tension_markers")
        var repeater = findChild(layer, "marker_repeater")
        tryVerify(function () { return repeater.count === before + 1 && repeater.itemAt(before).visible })
        _picture(page, "main_screen_with_marker")
        toolbar.panel = 1
    }
}
