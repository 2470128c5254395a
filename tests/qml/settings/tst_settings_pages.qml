import QtQuick 2.15
import QtTest 1.15

// The settings screen in a real engine with the real store, serial model and ports.
PagesTestCase {
    name: "SettingsPages"

    function test_opening_and_leaving_every_page_changes_nothing() {
        var before = pages_test.settings_file()
        var holder = open_menu()
        for (var tab = 0; tab < 5; ++tab)
            select_tab(holder, tab)
        select_tab(holder, 0)
        close_menu(holder)
        compare(pages_test.settings_file(), before)
        // Nothing changed in memory either.
        verify(data_settings.save_settings())
        compare(pages_test.settings_file(), before)
    }

    function test_page_gone_before_it_loaded_writes_nothing() {
        var before = pages_test.settings_file()
        var holder = open_menu()
        for (var tab = 4; tab >= 0; --tab)
            holder.item.current_index = tab
        close_menu(holder)
        wait(0)
        verify(data_settings.save_settings())
        compare(pages_test.settings_file(), before)
    }

    function test_control_writes_its_key_and_page_saves_on_leave_data() {
        return [
            { tag: "side swap", tab: 0, control: "change_board_button", action: "click", key: "change_board", value: true },
            { tag: "log days", tab: 0, control: "log_days_spin", action: "up", key: "saving_log_days", value: 8 },
            { tag: "alarm enable", tab: 1, control: "max_tension_alarm_button", action: "click", key: "max_tension_alarm", value: true },
            { tag: "alarm sound", tab: 1, control: "min_length_alarm_snd_combo", action: "enable min_length_alarm; down", key: "min_length_alarm_snd", value: "alarm5.wav" },
            { tag: "alarm tenths", tab: 1, control: "diff_tension_alarm_val_spin", action: "enable diff_tension_alarm; down", key: "diff_tension_alarm_val", value: 4.9 },
            { tag: "alarm metres", tab: 1, control: "diff_length_alarm_val_spin", action: "enable diff_length_alarm; up", key: "diff_length_alarm_val", value: 6 },
            { tag: "loss warning off", tab: 1, control: "position_lost_alarm_button", action: "click", key: "position_lost_alarm", value: false },
            { tag: "alarm sentences off", tab: 1, control: "alarm_output_button", action: "click", key: "alarm_output", value: false },
            { tag: "hook-up warning off", tab: 1, control: "hookup_alarm_button", action: "click", key: "hookup_alarm", value: false },
            { tag: "hook-up sensitivity high", tab: 1, control: "hookup_sensitivity_2", action: "click", key: "hookup_sensitivity", value: 2 },
            { tag: "request interval", tab: 3, control: "tension_interval_spin", action: "down", key: "tension_interval", value: 750 },
            { tag: "filter pings", tab: 3, control: "tension_filter_spin", action: "up", key: "tension_filter_pings", value: 11 }
        ]
    }
    function test_control_writes_its_key_and_page_saves_on_leave(data) {
        var holder = open_menu()
        var page = select_tab(holder, data.tab)
        var control = child(page, data.control)
        var steps = data.action.split("; ")
        for (var i = 0; i < steps.length; ++i) {
            var step = steps[i]
            if (step.indexOf("enable ") === 0) {
                settings[step.substring(7)] = true
            } else if (step === "click") {
                mouseClick(control)
            } else if (step === "up") {
                press_up(control)
            } else {
                if (control.hasOwnProperty("currentText"))
                    combo_key(control, Qt.Key_Down)
                else
                    press_down(control)
            }
        }
        same_value(settings[data.key], data.value)
        select_tab(holder, data.tab === 0 ? 1 : 0)
        same_value(saved_value(data.key), data.value)
        close_menu(holder)
    }

    // The test of the alarms runs for its three seconds; the button waits meanwhile.
    function test_alarm_test_button() {
        var holder = open_menu()
        var page = select_tab(holder, 1)
        var button = child(page, "test_alarms_button")
        verify(!alarm_model.testing)
        mouseClick(button)
        verify(alarm_model.testing)
        verify(!button.enabled)
        tryCompare(alarm_model, "testing", false, 8000)
        verify(button.enabled)
        close_menu(holder)
    }

    // On an 800-pixel screen every alarm row's unit still ends before its sound's box,
    // and the rows' switches stand in one column.
    function test_alarm_units_clear_of_the_sound_boxes() {
        var holder = open_menu()
        holder.width = 800
        holder.height = 600
        var page = select_tab(holder, 1)
        for (var key of ["max_tension_alarm", "diff_tension_alarm", "trawl_bottom_alarm", "max_length_alarm",
                         "min_length_alarm", "diff_length_alarm"]) {
            var unit = child(page, key + "_unit")
            var combo = child(page, key + "_snd_combo")
            tryVerify(function () { return unit.width > 0 })
            var unit_end = unit.mapToItem(page, Math.max(unit.width, unit.contentWidth), 0).x
            verify(unit_end <= combo.mapToItem(page, 0, 0).x, key + ": " + unit_end)
            var button = child(page, key + "_button")
            compare(button.mapToItem(page, 0, 0).x, child(page, "max_tension_alarm_button").mapToItem(page, 0, 0).x)
        }
        close_menu(holder)
    }

    function test_language_switch_retranslates_every_text_both_ways_twice() {
        var holder = open_menu()
        var menu = holder.item
        var page = select_tab(holder, 0)
        var combo = child(page, "language_combo")
        var title = child(menu, "settings_title")
        var expected = [
            { lang: "Русский", title: "Настройки: Главная", tab: "Сигнализация", board: "ЛЕВЫЙ-ПРАВЫЙ" },
            { lang: "English", title: "Settings: Main", tab: "Alarms", board: "PORT-STARBOARD" }
        ]
        for (var round = 0; round < 4; ++round) {
            var want = expected[round % 2]
            combo_key(combo, round % 2 === 0 ? Qt.Key_Down : Qt.Key_Up)
            compare(settings.language, want.lang)
            compare(title.text, want.title)
            compare(child(menu, "settings_tab_1").text, want.tab)
            compare(child(page, "change_board_button").txt, want.board)
            compare(menu.tab_extra_width, round % 2 === 0 ? 5 : 0)
        }
        close_menu(holder)
        compare(saved_value("language"), "English")
    }

    function test_calibrate_scale_restored_on_leave_and_cancel_kept_on_save() {
        var device = serial_model.get_tension_device()
        var holder = open_menu()
        var page = select_tab(holder, 2)
        var spin = child(page, "left_tension_scale_spin")
        press_up(spin)
        fuzzyCompare(device.scale_tension_left, 1.001, 1e-6)
        verify(child(page, "left_save").enabled)

        page = select_tab(holder, 0)
        fuzzyCompare(device.scale_tension_left, 1.0, 1e-6)
        fuzzyCompare(Number(settings.kf_tension_l), 1.0, 1e-6)

        page = select_tab(holder, 2)
        press_up(child(page, "right_length_scale_spin"))
        fuzzyCompare(device.scale_length_right, 1.001, 1e-6)
        mouseClick(child(page, "right_cancel"))
        fuzzyCompare(device.scale_length_right, 1.0, 1e-6)
        fuzzyCompare(child(page, "right_length_scale_spin").value, 1.0, 1e-6)
        verify(!child(page, "right_cancel").enabled)

        press_up(child(page, "right_length_scale_spin"))
        mouseClick(child(page, "right_save"))
        verify(!child(page, "right_save").enabled)
        fuzzyCompare(saved_value("kf_length_r"), 1.001, 1e-6)
        select_tab(holder, 0)
        fuzzyCompare(device.scale_length_right, 1.001, 1e-6)
        close_menu(holder)
        device.scale_length_right = 1.0
    }

    function test_scale_never_reaches_zero() {
        var device = serial_model.get_tension_device()
        device.scale_tension_left = 0.001
        var holder = open_menu()
        var page = select_tab(holder, 2)
        var spin = child(page, "left_tension_scale_spin")
        press_down(spin)
        press_down(spin)
        fuzzyCompare(device.scale_tension_left, 0.001, 1e-6)
        close_menu(holder)
        device.scale_tension_left = 1.0
    }

    function test_manual_tare_sets_the_side_and_is_restored_on_leave() {
        var device = serial_model.get_tension_device()
        var holder = open_menu()
        var page = select_tab(holder, 2)
        mouseClick(child(page, "right_manual_tare"))
        var dialog = child(page, "dialog_tare")
        tryCompare(dialog, "opened", true)
        var keys = ["5", "+/-", "3"]
        for (var i = 0; i < keys.length; ++i)
            mouseClick(child(dialog.contentItem, "keypad_key_" + keys[i]))
        compare(dialog.value, -53)
        mouseClick(child(dialog.contentItem, "keypad_set"))
        tryCompare(dialog, "visible", false)
        compare(Number(settings.tara_r), -53)
        compare(device.right_tara, "-53")
        verify(child(page, "right_save").enabled)
        select_tab(holder, 1)
        compare(Number(settings.tara_r), 0)
        close_menu(holder)
    }

    function test_keypad_computes_what_was_typed_data() {
        return [
            { tag: "sign kept when appending", value: -5, min: -100, max: 100, keys: "3", expected: -53 },
            { tag: "first digit appends", value: 500, min: 1, max: 65535, keys: "9", expected: 5009 },
            { tag: "first digit past the limit starts anew", value: 6553, min: 1, max: 65535, keys: "6", expected: 6 },
            { tag: "later digit past the limit refused", value: 7, min: 1, max: 65535, keys: "0000", expected: 7000 },
            { tag: "limit checked on the result", value: 6553, min: 1, max: 65535, keys: "5", expected: 65535 },
            { tag: "negation refused past the limit", value: 50, min: -10, max: 100, keys: "+/-", expected: 50 },
            { tag: "clear entry", value: 50, min: -10, max: 100, keys: "CE7", expected: 7 },
            { tag: "clear entry where 0 is not allowed", value: 500, min: 1, max: 65535, keys: "CE", expected: null },
            { tag: "clear entry then a port", value: 500, min: 1, max: 65535, keys: "CE8", expected: 8 },
            { tag: "value clamped on opening", value: 99999, min: 1, max: 65535, keys: "", expected: 65535 }
        ]
    }
    function test_keypad_computes_what_was_typed(data) {
        var holder = open_menu()
        var keypad = holder.item.keypad
        var got = null
        keypad.set_value(data.value, data.min, data.max)
        keypad.set_value_callback = function(value) { got = value }
        keypad.open()
        tryCompare(keypad, "opened", true)
        var keys = data.keys.replace("+/-", "±").replace("CE", "C").split("")
        for (var i = 0; i < keys.length; ++i) {
            var name = keys[i] === "±" ? "+/-" : keys[i] === "C" ? "clear" : keys[i]
            mouseClick(child(keypad.contentItem, "keypad_key_" + name))
        }
        var set = child(keypad.contentItem, "keypad_set")
        // Nothing out of range can be set: the dialog is left with Cancel.
        compare(set.enabled, data.expected !== null)
        mouseClick(set.enabled ? set : child(keypad.contentItem, "keypad_cancel"))
        compare(got, data.expected)
        // A popup destroyed while it fades out is never freed.
        tryCompare(keypad, "visible", false)
        close_menu(holder)
    }

    function test_nmea_changes_restored_on_leave_and_kept_by_save() {
        var holder = open_menu()
        var page = select_tab(holder, 4)
        var auto_button = child(page, "position_auto")
        var id_combo = child(page, "position_id")
        verify(!id_combo.enabled)
        compare(auto_button.txt, "AUTO ON")
        mouseClick(auto_button)
        compare(auto_button.txt, "AUTO OFF")
        verify(id_combo.enabled)
        combo_key(id_combo, Qt.Key_Down)
        compare(settings.id_dev_position, "GL")
        verify(child(page, "nmea_save").enabled)

        page = select_tab(holder, 0)
        compare(settings.position_nmea_auto, true)
        compare(settings.id_dev_position, "GP")

        page = select_tab(holder, 4)
        mouseClick(child(page, "depth_auto"))
        combo_key(child(page, "depth_tok"), Qt.Key_Down)
        compare(settings.tok_depth, "DBK")
        mouseClick(child(page, "nmea_cancel"))
        compare(settings.depth_nmea_auto, true)
        compare(settings.tok_depth, "DBT")
        compare(child(page, "depth_tok").currentText, "DBT")

        mouseClick(child(page, "speed_auto"))
        mouseClick(child(page, "nmea_save"))
        compare(saved_value("speed_nmea_auto"), false)
        verify(!child(page, "nmea_save").enabled)
        select_tab(holder, 0)
        compare(settings.speed_nmea_auto, false)
        close_menu(holder)
    }

    function test_nmea_auto_button_names_its_state_in_russian() {
        data_settings.change_language("Русский")
        var holder = open_menu()
        var page = select_tab(holder, 4)
        var auto_button = child(page, "course_auto")
        compare(auto_button.txt, "АВТО ВКЛ")
        mouseClick(auto_button)
        compare(auto_button.txt, "АВТО ВЫКЛ")
        close_menu(holder)
        data_settings.change_language("English")
    }

    function test_factory_reset_saves_defaults_at_once_keeps_the_window_and_quits() {
        settings.width = 1111
        settings.x = 37
        settings.theme = 2
        settings.kf_tension_l = 1.25
        settings.max_tension_alarm = true
        verify(data_settings.save_settings())
        var holder = open_menu()
        var page = select_tab(holder, 0)
        var quits = 0
        page.quit_application = function() { ++quits }
        mouseClick(child(page, "factory_reset_button"))
        var question = child(page, "dialog_reset")
        tryCompare(question, "opened", true)
        mouseClick(child(question.contentItem, "button_yes"))
        compare(quits, 1)
        var saved = JSON.parse(pages_test.settings_file())
        compare(saved.width, 1111)
        compare(saved.x, 37)
        compare(saved.theme, 0)
        compare(saved.kf_tension_l, 1)
        compare(saved.max_tension_alarm, false)
        tryCompare(question, "visible", false)
        close_menu(holder)
    }

    function test_about_shows_the_licences() {
        var holder = open_menu()
        var page = select_tab(holder, 0)
        mouseClick(child(page, "licences_button"))
        var dialog = child(page, "dialog_licences")
        tryCompare(dialog, "opened", true)
        var text = child(dialog.contentItem, "notices_text").text
        verify(text.indexOf("GNU General Public License") >= 0, text)
        verify(text.indexOf("Qt Charts") >= 0 && text.indexOf("GPL-3.0") >= 0, text)
        verify(text.indexOf("LGPL-3.0") >= 0, text)
        verify(text.indexOf("DSEG7") >= 0 && text.indexOf("OFL-1.1") >= 0, text)
        dialog.close()
        tryCompare(dialog, "visible", false)
        close_menu(holder)
    }

    function test_failed_save_is_shown_and_keeps_the_changes_marked() {
        var holder = open_menu()
        var page = select_tab(holder, 4)
        mouseClick(child(page, "depth_trawl_auto"))
        verify(pages_test.block_settings_file())
        mouseClick(child(page, "nmea_save"))
        verify(child(page, "nmea_error").visible)
        verify(child(page, "nmea_save").enabled)
        verify(pages_test.unblock_settings_file())
        mouseClick(child(page, "nmea_save"))
        verify(!child(page, "nmea_error").visible)
        verify(!child(page, "nmea_save").enabled)
        compare(saved_value("trawl_depth_nmea_auto"), false)
        close_menu(holder)
    }
}
