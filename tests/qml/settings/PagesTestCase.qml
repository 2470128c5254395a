import QtQuick 2.15
import QtTest 1.15

// What the settings screen tests share: the screen in a window of its own size, its
// pages, their controls driven by mouse and keys, and the store reset before each test.
TestCase {
    id: id_test
    width: 1280
    height: 1024
    visible: true
    when: windowShown
    // A settings page loads asynchronously and, on a loaded machine, for many seconds:
    // the waits for the screen's own states allow that long and end once they hold.
    readonly property int settle_ms: 60000

    Component {
        id: id_menu_component
        Loader { source: "qrc:/imports/Menu/SettingsMenu.qml"; width: 1280; height: 1024 }
    }

    function open_menu() {
        var holder = createTemporaryObject(id_menu_component, id_test)
        tryCompare(holder, "status", Loader.Ready, settle_ms)
        return holder
    }
    function select_tab(holder, index) {
        var menu = holder.item
        menu.current_index = index
        var loader = findChild(menu, "settings_page_loader")
        tryVerify(function() { return loader.status === Loader.Ready && loader.item && loader.item.ready }, settle_ms)
        return loader.item
    }
    function child(parent_item, name) {
        var found = findChild(parent_item, name)
        verify(found, "no " + name)
        return found
    }
    // One press of a spinner button, held until the spinner made its first step.
    function step_spinner(spin, button_name) {
        var button = child(spin, button_name)
        if (!button.enabled)
            return
        var before = spin.value
        mousePress(button)
        tryVerify(function() { return spin.value !== before }, settle_ms)
        mouseRelease(button)
    }
    function press_up(spin) { step_spinner(spin, "plusButton") }
    function press_down(spin) { step_spinner(spin, "minusButton") }
    function combo_key(combo, key) {
        combo.forceActiveFocus()
        keyClick(key)
    }
    function close_menu(holder) {
        holder.source = ""
    }
    function same_value(actual, expected) {
        if (typeof expected === "number")
            fuzzyCompare(Number(actual), expected, 1e-6)
        else
            compare(actual, expected)
    }
    function saved_value(key) {
        return JSON.parse(pages_test.settings_file())[key]
    }

    function init() {
        data_settings.inititialize(false)
        if (settings.language !== "English")
            data_settings.change_language("English")
        verify(data_settings.save_settings())
    }

}
