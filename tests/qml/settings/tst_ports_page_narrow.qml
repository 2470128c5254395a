import QtQuick 2.15
import QtTest 1.15

// The Ports page of a stored set past the port limit, in the smallest window the monitor
// is used in: every started port's address and every refused port is read in full. A file
// of its own: the refused ports stay with this engine's serial model.
PagesTestCase {
    id: id_narrow_test
    name: "PortsPageNarrow"

    readonly property var input_mgr: serial_model.get_nmea_mgr_in()

    Component {
        id: id_small_menu
        Loader { source: "qrc:/imports/Menu/SettingsMenu.qml"; width: 800; height: 600 }
    }

    function initTestCase() {
        var props = [["TcpPort", "127.0.0.1", String(pages_test.free_tcp_port())]]
        // Serial lines with no device chosen fail their open and idle.
        while (props.length < input_mgr.port_limit)
            props.push(["SerialPort", "-", String(4800 + props.length)])
        for (var i = 0; i < 3; ++i)
            props.push(["UdpPort", "127.0.0.1", String(22000 + i), String(23000 + i)])
        pages_test.restore_ports_from(input_mgr, props)
        compare(input_mgr.all_ports_ids.length, 32)
        compare(input_mgr.refused_ports.length, 3)
    }

    // The translator is the process's: the files after this one start in English.
    function cleanup() {
        data_settings.change_language("English")
    }

    // The caption's text item: drawn within its button, or cut off at both ends.
    function caption(button) {
        var items = button.contentItem.children
        for (var i = 0; i < items.length; ++i) {
            if (items[i].text !== undefined)
                return items[i]
        }
        return null
    }

    function test_addresses_and_refused_ports_are_whole_at_800_by_600_data() {
        return [ { tag: "English", language: "English" }, { tag: "Russian", language: "Русский" } ]
    }
    function test_addresses_and_refused_ports_are_whole_at_800_by_600(data) {
        data_settings.change_language(data.language)
        var holder = createTemporaryObject(id_small_menu, id_narrow_test)
        tryCompare(holder, "status", Loader.Ready)
        var page = select_tab(holder, 3)

        var first = input_mgr.all_ports_ids[0]
        var button = child(page, "edit_" + first)
        var text = caption(button)
        verify(text, "no caption")
        verify(text.text.indexOf("127.0.0.1") > 0, text.text)
        verify(text.contentWidth <= text.width + 0.5,
               text.text + ": " + text.contentWidth + " wide in " + text.width)
        verify(text.contentHeight <= text.height + 0.5,
               text.text + ": " + text.contentHeight + " high in " + text.height)
        verify(text.font.pixelSize >= 10, "shrunk to " + text.font.pixelSize)

        var refused = child(page, "nmea_mgr_in_refused")
        verify(refused.visible)
        var lines = input_mgr.refused_ports
        var view = child(page, "nmea_mgr_in_refused_list")
        verify(view, "no list of the refused ports")
        for (var r = 0; r < lines.length; ++r) {
            view.positionViewAtIndex(r, ListView.Contain)
            tryVerify(function() { return view.itemAtIndex(r) !== null })
            var line = view.itemAtIndex(r)
            compare(line.text, lines[r])
            verify(lines[r].indexOf("22000") > 0 || lines[r].indexOf("22001") > 0 || lines[r].indexOf("22002") > 0, lines[r])
            verify(!line.truncated, line.text + " cut off")
            verify(line.contentWidth <= line.width + 0.5, line.text + ": " + line.contentWidth + " wide in " + line.width)
        }
        holder.source = ""
    }
}
