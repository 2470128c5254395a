import QtQuick 2.15
import QtTest 1.15

// The Ports page against the real port managers, with real sockets on loopback.
PagesTestCase {
    id: id_ports_test
    name: "PortsPage"

    readonly property var input_mgr: serial_model.get_nmea_mgr_in()

    function open_ports_page() {
        var holder = open_menu()
        return { holder: holder, page: select_tab(holder, 3) }
    }
    function add_port_from_page(page, kind_index) {
        var add = child(page, "nmea_mgr_in_add")
        var before = input_mgr.all_ports_ids.length
        mouseClick(add)
        tryCompare(add.popup, "opened", true)
        var list = add.popup.contentItem
        tryVerify(function() { return list.itemAtIndex(kind_index) !== null })
        mouseClick(list.itemAtIndex(kind_index))
        tryCompare(page.port_dialog, "opened", true)
        var ids = input_mgr.all_ports_ids
        compare(ids.length, before + 1)
        return ids[ids.length - 1]
    }
    function type_on_keypad(holder, digits) {
        var keypad = holder.item.keypad
        tryCompare(keypad, "opened", true)
        mouseClick(child(keypad.contentItem, "keypad_key_clear"))
        for (var i = 0; i < digits.length; ++i)
            mouseClick(child(keypad.contentItem, "keypad_key_" + digits[i]))
        mouseClick(child(keypad.contentItem, "keypad_set"))
        tryCompare(keypad, "visible", false)
    }
    function close_dialog(dialog) {
        mouseClick(child(dialog.contentItem, "port_close"))
        tryCompare(dialog, "visible", false)
    }
    function monitor_shows(dialog, text) {
        var lines = dialog.monitor
        for (var i = 0; i < lines.length; ++i) {
            if (String(lines[i]).indexOf(text) >= 0)
                return true
        }
        return false
    }
    function cleanup() {
        // A copy: the property's list is read anew on every access, and shrinks.
        var ids = input_mgr.all_ports_ids.slice()
        for (var i = 0; i < ids.length; ++i)
            input_mgr.del_port(ids[i])
        input_mgr.save_settings()
    }

    function test_a_full_manager_offers_no_new_port() {
        var opened = open_ports_page()
        var add = child(opened.page, "nmea_mgr_in_add")
        verify(add.enabled)
        while (input_mgr.all_ports_ids.length < input_mgr.port_limit)
            verify(input_mgr.add_port("Serial Port") !== "")
        tryCompare(add, "enabled", false)
        compare(input_mgr.add_port("Serial Port"), "")
        compare(child(opened.page, "nmea_mgr_in_refused").visible, false)
        input_mgr.del_port(input_mgr.all_ports_ids[0])
        tryCompare(add, "enabled", true)
    }

    function test_tcp_server_added_on_the_page_shows_its_traffic() {
        var opened = open_ports_page()
        var dialog = opened.page.port_dialog
        var id = add_port_from_page(opened.page, 3)
        compare(dialog.port_type, "TcpServerPort")

        var port = pages_test.free_tcp_port()
        verify(port > 0)
        mouseClick(child(dialog.contentItem, "listen_port_field"))
        type_on_keypad(opened.holder, String(port))
        compare(child(dialog.contentItem, "listen_port_field").value, String(port))
        mouseClick(child(dialog.contentItem, "port_apply"))
        compare(dialog.error_text, "")
        compare(input_mgr.get_prop_port(id), ["TcpServerPort", String(port)])
        compare(saved_value(id), ["TcpServerPort", String(port)])
        compare(saved_value("nmea_mgr_in"), [id])

        verify(pages_test.connect_and_send(port, "$IIDBT,12.3,f,3.7,M,2.0,F*2A\r\n"))

        tryVerify(function() { return monitor_shows(dialog, "< $IIDBT,12.3,f") }, 10000)
        // Ticks that bring no new line leave the list as it is (and where it was scrolled).
        var before = dialog.monitor
        wait(400)
        if (dialog.monitor.join("\n") === before.join("\n"))
            verify(dialog.monitor === before, "the monitor's list was set anew without a new line")
        var mark = child(opened.page, "status_" + id)
        tryVerify(function() { return mark.connected }, 5000)

        close_dialog(dialog)
        compare(input_mgr.all_ports_ids, [id])
        close_menu(opened.holder)
    }

    function test_port_dialog_closed_without_applying_leaves_no_port_data() {
        return [
            { tag: "Close button", outside: false },
            { tag: "press outside the dialog", outside: true }
        ]
    }
    function test_port_dialog_closed_without_applying_leaves_no_port(data) {
        var opened = open_ports_page()
        var dialog = opened.page.port_dialog
        var id = add_port_from_page(opened.page, 1)
        compare(dialog.port_type, "UdpPort")
        if (data.outside)
            mouseClick(id_ports_test, 5, height - 5)
        else
            mouseClick(child(dialog.contentItem, "port_close"))
        tryCompare(dialog, "visible", false)
        verify(input_mgr.all_ports_ids.indexOf(id) < 0, id)
        compare(child(opened.page, "nmea_mgr_in_list").count, 0)
        close_menu(opened.holder)
    }

    function test_unplugged_serial_device_keeps_its_stored_name() {
        var id = input_mgr.add_port("Serial Port")
        verify(input_mgr.set_prop_port(id, ["SerialPort", "ttyKO_UNPLUGGED", "38400", "8", "NoParity", "OneStop"]))
        var opened = open_ports_page()
        var dialog = opened.page.port_dialog
        mouseClick(child(opened.page, "edit_" + id))
        tryCompare(dialog, "opened", true)
        var name = child(dialog.contentItem, "serial_name_combo")
        compare(name.displayText, "ttyKO_UNPLUGGED (absent)")
        compare(child(dialog.contentItem, "serial_speed_combo").currentText, "38400")
        mouseClick(child(dialog.contentItem, "port_apply"))
        compare(input_mgr.get_prop_port(id)[1], "ttyKO_UNPLUGGED")
        compare(saved_value(id)[1], "ttyKO_UNPLUGGED")
        close_dialog(dialog)
        close_menu(opened.holder)
    }

    function test_refused_port_setting_is_shown_and_nothing_saved() {
        var id = input_mgr.add_port("TCP Client Port")
        input_mgr.save_settings()
        verify(data_settings.save_settings())
        var opened = open_ports_page()
        var dialog = opened.page.port_dialog
        mouseClick(child(opened.page, "edit_" + id))
        tryCompare(dialog, "opened", true)
        var before = pages_test.settings_file()
        // The port went away meanwhile: the manager refuses the new list.
        input_mgr.del_port(id)
        mouseClick(child(dialog.contentItem, "port_apply"))
        compare(dialog.error_text, "The port refused these settings.")
        verify(child(dialog.contentItem, "port_error").visible)
        compare(pages_test.settings_file(), before)
        close_dialog(dialog)
        close_menu(opened.holder)
    }

    function test_deleting_a_port_asks_first_and_saves() {
        var id = input_mgr.add_port("UDP Port")
        var opened = open_ports_page()
        mouseClick(child(opened.page, "delete_" + id))
        var question = child(opened.page, "dialog_delete_port")
        tryCompare(question, "opened", true)
        mouseClick(child(question.contentItem, "button_yes"))
        tryCompare(question, "visible", false)
        compare(input_mgr.all_ports_ids, [])
        compare(saved_value("nmea_mgr_in"), [])
        close_menu(opened.holder)
    }
}
