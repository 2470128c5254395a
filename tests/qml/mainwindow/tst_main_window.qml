import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import "stand_in_pages.js" as Pages

TestCase {
    id: test_case
    name: "MainWindow"
    when: windowShown

    property var window: null

    function open_window() {
        var component = Qt.createComponent("qrc:/main.qml")
        verify(component.status === Component.Ready, component.errorString())
        var created = component.createObject(null)
        verify(created !== null)
        waitForRendering(created.contentItem)
        return created
    }

    function child(parent, name) {
        var found = findChild(parent, name)
        verify(found !== null, "no " + name)
        return found
    }

    function init() {
        settings.x = 40
        settings.y = 30
        settings.width = 900
        settings.height = 700
        settings.fullscreen = 2
        settings.frameless = false
        settings.show_demo_word = true
        demo_model.set_started(false)
        serial_model.get_tension_device().set_connected(true)
        window = open_window()
        window.settings_page = Qt.resolvedUrl("StandInPage.qml")
        window.screenshot_page = Qt.resolvedUrl("StandInPage.qml")
    }

    function cleanup() {
        // A dialog still fading out when its window goes leaks inside the toolkit.
        tryCompare(window.dialog_exit, "visible", false)
        tryCompare(window.dialog_yes_no_ask, "visible", false)
        window.destroy()
        wait(0)
        window = null
    }

    function wait_for_stack() {
        tryCompare(window.stack, "busy", false)
    }

    function test_settings_button_pushes_and_pops_a_page() {
        var button = child(window.contentItem, "settings_button")
        var created = Pages.created
        var destroyed = Pages.destroyed
        compare(window.stack.depth, 1)
        mouseClick(button)
        wait_for_stack()
        compare(window.stack.depth, 2)
        verify(window.is_settings)
        compare(Pages.created, created + 1)
        tryCompare(button, "rotation", 180)
        mouseClick(button)
        wait_for_stack()
        compare(window.stack.depth, 1)
        verify(!window.is_settings)
        tryCompare(Pages, "destroyed", destroyed + 1)
        compare(window.stack.currentItem.objectName, "main_menu")
    }

    function test_back_from_the_screenshots_leaves_the_settings_flag_alone() {
        var button = child(window.contentItem, "settings_button")
        window.show_screenshots()
        wait_for_stack()
        verify(window.is_screenshot)
        compare(window.stack.depth, 2)
        mouseClick(button)
        wait_for_stack()
        verify(!window.is_screenshot)
        verify(!window.is_settings)
        compare(window.stack.depth, 1)
    }

    function test_a_page_that_cannot_be_made_changes_no_flag() {
        window.settings_page = "qrc:/imports/Menu/NoSuchPage.qml"
        ignoreWarning(new RegExp("^main.push: .*NoSuchPage.qml"))
        window.toggle_settings()
        verify(!window.is_settings)
        compare(window.stack.depth, 1)
    }

    function test_close_request_asks_first() {
        window.close()
        verify(window.visible)
        var dialog = window.dialog_exit
        tryCompare(dialog, "opened", true)
        mouseClick(child(dialog.contentItem, "button_no"))
        tryCompare(dialog, "visible", false)
        verify(window.visible)
    }

    function test_full_screen_and_frameless_pause_the_charts() {
        var pauses = data_source.pause_count
        window.to_fullscreen(true)
        tryCompare(window, "visibility", Window.FullScreen)
        compare(settings.fullscreen, 5)
        verify(window.is_fullscreen())
        compare(data_source.pause_count, pauses + 1)
        window.to_fullscreen(false)
        tryCompare(window, "visibility", Window.Windowed)  // it was windowed before
        compare(settings.fullscreen, 2)
        window.to_frameless(true)
        compare(data_source.pause_count, pauses + 3)
        verify(settings.frameless)
        verify(window.flags & Qt.FramelessWindowHint)
        window.to_frameless(false)
        verify(!(window.flags & Qt.FramelessWindowHint))
    }

    function test_geometry_is_kept_in_the_settings() {
        window.x = 60
        window.y = 70
        window.width = 1000
        window.height = 750
        // The platform confirms a move or resize a moment later.
        tryCompare(settings, "x", 60)
        tryCompare(settings, "y", 70)
        tryCompare(settings, "width", 1000)
        tryCompare(settings, "height", 750)
        window.visibility = Window.Minimized
        wait(0)
        compare(settings.fullscreen, 2)  // never stored minimised
    }

    function test_start_data() {
        return [
            { tag: "full screen", x: 40, y: 30, mode: 5, visibility: Window.FullScreen },
            { tag: "stored minimised opens maximised", x: 40, y: 30, mode: 3, visibility: Window.Maximized },
            { tag: "off every screen", x: -30000, y: 20000, mode: 2, visibility: Window.Windowed },
        ]
    }

    // The window never starts minimised or where no screen shows it.
    function test_start(data) {
        window.destroy()
        settings.x = data.x
        settings.y = data.y
        settings.fullscreen = data.mode
        window = open_window()
        tryCompare(window, "visibility", data.visibility)
        if (data.visibility === Window.Windowed) {
            verify(window.x >= 0 && window.x < Screen.width - 100, "x " + window.x)
            verify(window.y >= 0 && window.y < Screen.height - 40, "y " + window.y)
            compare(settings.x, window.x)
        }
        compare(settings.fullscreen, data.visibility)
    }

    function test_leaving_full_screen_returns_to_maximised() {
        window.visibility = Window.Maximized
        tryCompare(window, "is_windowed", false)
        window.to_fullscreen(true)
        tryCompare(window, "visibility", Window.FullScreen)
        window.to_fullscreen(false)
        tryCompare(window, "visibility", Window.Maximized)
    }

    function test_question_dialog_answers_data() {
        return [
            { tag: "yes with data", button: "button_yes", data: "port 1", calls: ["yes port 1"] },
            { tag: "yes without data", button: "button_yes", data: null, calls: ["yes"] },
            { tag: "no", button: "button_no", data: "port 1", calls: ["no port 1"] },
        ]
    }

    function test_question_dialog_answers(data) {
        var calls = []
        var dialog = window.dialog_yes_no_ask
        dialog.title_dialog = "Delete"
        dialog.text_ask = "Delete the port?"
        dialog.yes_callback = function (d) { calls.push(d === undefined ? "yes" : "yes " + d) }
        dialog.no_callback = function (d) { calls.push("no " + d) }
        dialog.user_data = data.data
        dialog.open()
        tryCompare(dialog, "opened", true)
        mouseClick(child(dialog.contentItem, data.button))
        tryCompare(dialog, "visible", false)
        compare(calls, data.calls)
        compare(dialog.yes_callback, null)
        compare(dialog.no_callback, null)
    }

    // In a 400 x 200 dialog a two-line question keeps its full size, centred between the
    // title band and the buttons.
    function test_question_centred_between_title_and_buttons() {
        var dialog = window.dialog_exit
        dialog.open()
        tryCompare(dialog, "opened", true)
        var text = child(dialog.contentItem, "question_text")
        var yes = child(dialog.contentItem, "button_yes")
        var middle = text.mapToItem(dialog.background, 0, text.height / 2).y
        var buttons_top = yes.mapToItem(dialog.background, 0, 0).y
        compare(text.fontInfo.pixelSize, 25)
        verify(Math.abs(middle - (dialog.title_height + buttons_top) / 2) <= 8,
               middle + " vs " + (dialog.title_height + buttons_top) / 2)
        verify(text.mapToItem(dialog.background, 0, text.height).y <= buttons_top)
        dialog.close()
        tryCompare(dialog, "visible", false)
    }

    // A question closed without an answer must not leave its callback for the next one.
    function test_question_closed_without_answer_forgets_its_callbacks() {
        var calls = []
        var dialog = window.dialog_yes_no_ask
        dialog.title_dialog = "Delete"
        dialog.text_ask = "Delete the port?"
        dialog.yes_callback = function () { calls.push("delete") }
        dialog.open()
        tryCompare(dialog, "opened", true)
        mousePress(window.contentItem, 3, 3)
        mouseRelease(window.contentItem, 3, 3)
        if (dialog.visible)
            dialog.close()  // a style that ignores presses outside still closes this way
        tryCompare(dialog, "visible", false)
        compare(dialog.yes_callback, null)
        dialog.text_ask = "Reset the counters?"
        dialog.open()
        tryCompare(dialog, "opened", true)
        mouseClick(child(dialog.contentItem, "button_yes"))
        tryCompare(dialog, "visible", false)
        compare(calls, [])
    }

    // The banner has a band of its own: the pages and the settings button stand above it.
    function test_banner_covers_nothing() {
        var banner = window.error_banner
        var button = child(window.contentItem, "settings_button")
        var bottom = window.height
        compare(window.stack.height, bottom)
        window.show_error("Screenshot not written")
        tryCompare(banner, "opacity", 1)
        compare(window.stack.height, bottom - banner.height)
        verify(button.y + button.height <= banner.y, "the settings button lies on the banner")
        compare(ko_test.covered_controls(banner, window.contentItem), [])
        mouseClick(banner)
        compare(banner.state, "hide")
        compare(window.stack.height, bottom)
    }

    // The meter's fault stays while the meter does not talk, however long that is; one-off
    // reports pass.
    function test_meter_fault_stays_until_the_meter_talks_again() {
        var banner = window.error_banner
        var device = serial_model.get_tension_device()
        window.passing_report_ms = 100
        device.raise_error("No data available")  // the meter still talks: it passes
        compare(banner.state, "show")
        tryCompare(banner, "state", "hide")
        device.set_connected(false)
        device.raise_error("Port closed")
        compare(banner.text, "Tension Device > Port closed")
        window.show_error("Screenshot not written")
        compare(banner.text, "Screenshot not written")
        tryCompare(banner, "text", "Tension Device > Port closed")
        mouseClick(banner)
        wait(300)  // three times a one-off report's life
        compare(banner.state, "show")
        compare(banner.text, "Tension Device > Port closed")
        device.set_connected(true)
        compare(banner.state, "hide")
        window.passing_report_ms = 10000
    }

    function test_demonstration_hides_meter_errors_and_shows_its_marker() {
        var marker = child(window.contentItem, "demo_marker")
        verify(!marker.visible)
        demo_model.set_started(true)
        verify(marker.visible)
        serial_model.get_tension_device().raise_error("No data available")
        compare(window.error_banner.state, "hide")
        settings.show_demo_word = false
        verify(!marker.visible)
    }

    // A silent alarm is worse than none: a missing sound is told even in demonstration.
    function test_missing_alarm_sound_reaches_the_banner() {
        demo_model.set_started(true)
        settings.sound_alarm = true
        verify(alarm_sounds.remove("alarm5.wav"))
        ignoreWarning(new RegExp("^AlarmModel::play: нет звукового файла .*alarm5.wav$"))
        alarm_sources.set_condition(8, true, 100)
        verify(alarm_sounds.restore("alarm5.wav"))
        compare(window.error_banner.state, "show")
        compare(window.error_banner.text, "Alarm sound alarm5.wav is missing")
        compare(alarm_sounds.total(), 0)
        settings.sound_alarm = false
        alarm_sources.all_normal()
    }

    // A recording the disk did not take is told: the operator must not trust a tow to a
    // disk that is full.
    function test_recording_not_saved_reaches_the_banner() {
        data_source.sg_recording_not_saved("No space left on device")
        compare(window.error_banner.state, "show")
        compare(window.error_banner.text, "Recording not saved: No space left on device")
    }

    // So is a tow log line the disk did not take: it waits in memory, and the operator
    // must know the disk is full. In both languages, on the smallest window; with
    // KO_SCREEN_PICTURES naming a folder the banner is saved there for looking at.
    function test_tow_log_not_saved_reaches_the_banner_data() {
        return [ { tag: "English", language: "English", text: "Tow log not saved: No space left on device" },
                 { tag: "Russian", language: "Русский", text: "Журнал тралений не сохранён: No space left on device" } ]
    }
    function test_tow_log_not_saved_reaches_the_banner(data) {
        try {
            data_settings.change_language(data.language)
            window.width = 800
            window.height = 600
            tow_book.sg_tow_log_not_saved("No space left on device")
            compare(window.error_banner.state, "show")
            compare(window.error_banner.text, data.text)
            tryCompare(window.error_banner, "opacity", 1)
            var folder = ko_test.environment("KO_SCREEN_PICTURES")
            if (folder !== "") {
                waitForRendering(window.contentItem)
                var saved = null
                verify(window.error_banner.grabToImage(function (result) {
                    saved = ko_test.save_image(result.image, folder + "/tow_log_not_saved_" + data.tag + "_800.png")
                }))
                tryVerify(function () { return saved !== null })
                verify(saved)
            }
        } finally {
            data_settings.change_language("English")
        }
    }

    // Told at start, before any alarm needs the sound.
    function test_missing_alarm_sound_is_told_by_the_start_check() {
        verify(alarm_sounds.remove("alarm2.wav"))
        ignoreWarning(new RegExp("^AlarmSoundCheck.run: нет звукового файла .*alarm2.wav$"))
        alarm_sound_check.run()
        verify(alarm_sounds.restore("alarm2.wav"))
        compare(window.error_banner.state, "show")
        compare(window.error_banner.text, "Alarm sounds missing: alarm2.wav")
    }
}
