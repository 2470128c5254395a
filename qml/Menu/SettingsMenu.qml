import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Theme 1.0
import Components 1.0
import Menu.Settings 1.0

// The settings screen: five tabs, the selected one's page loaded on demand, and the
// integer keypad that the Ports page uses.
Item {
    id: id_settings_menu
    width: parent ? parent.width - 15 : 785
    height: parent ? parent.height : 600

    readonly property var page_urls: [
        "qrc:/imports/Menu/Settings/MainSettingsPage.qml",
        "qrc:/imports/Menu/Settings/AlarmsSettingsPage.qml",
        "qrc:/imports/Menu/Settings/CalibrateSettingsPage.qml",
        "qrc:/imports/Menu/Settings/DataSettingsPage.qml",
        "qrc:/imports/Menu/Settings/NmeaSettingsPage.qml"
    ]
    // Russian tab titles are longer.
    property int tab_extra_width: settings.language === "Русский" ? 5 : 0
    property int current_index: 0
    readonly property alias page: id_page_loader.item
    readonly property alias keypad: id_dialog_set_integer

    function tab_title(index) {
        switch (index) {
        case 0: return qsTr("Main")
        case 1: return qsTr("Alarms")
        case 2: return qsTr("Calibrate")
        case 3: return qsTr("Ports")
        default: return qsTr("NMEA")
        }
    }

    ButtonGroup { id: id_tab_group }

    ColumnLayout {
        anchors.fill: parent
        spacing: 5

        PageText {
            objectName: "settings_title"
            Layout.leftMargin: 10
            Layout.fillWidth: true
            text: qsTr("Settings: ") + id_settings_menu.tab_title(id_settings_menu.current_index)
            font.bold: true
            font.pixelSize: 30
            elide: Text.ElideRight
        }

        Row {
            Layout.fillWidth: true
            Repeater {
                model: 5
                TabTextButton {
                    objectName: "settings_tab_" + index
                    ButtonGroup.group: id_tab_group
                    text: id_settings_menu.tab_title(index)
                    width: Math.max(50, id_settings_menu.width / 5 - id_settings_menu.tab_extra_width)
                    checked: index === id_settings_menu.current_index
                    onClicked: id_settings_menu.current_index = index
                }
            }
        }

        Loader {
            id: id_page_loader
            objectName: "settings_page_loader"
            Layout.fillWidth: true
            Layout.fillHeight: true
            // The settings/back button has the strip at the window's right edge to itself,
            // so it covers none of the pages' controls.
            Layout.rightMargin: 55
            asynchronous: true
            source: id_settings_menu.page_urls[id_settings_menu.current_index]
            // The page that edits ports gets the keypad.
            onLoaded: {
                if (item.hasOwnProperty("keypad"))
                    item.keypad = id_dialog_set_integer
            }
        }
    }

    KoKeypad {
        id: id_dialog_set_integer
        objectName: "dialog_set_integer"
        parent: Overlay.overlay
        title_dialog: qsTr("Enter value:")
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? (parent.height - height) / 2 : 0
        caption: qsTr("Value:")
        clear_text: qsTr("CE")
        set_text: qsTr("Set")
        cancel_text: qsTr("Cancel")
        sign_enabled: min_value < 0
        // After CE the value may be below the limits (0 for a port number): nothing out
        // of range is ever set.
        set_enabled: value >= min_value && value <= max_value

        property int min_value: -65535
        property int max_value: 65535
        property bool first_digit: true
        property var set_value_callback: null

        function set_value(_val, _min, _max) {
            min_value = Math.round(_min)
            max_value = Math.round(_max)
            value = Keypad.clamp(Math.round(_val), min_value, max_value)
            first_digit = true
        }
        function press_digit(digit) {
            var next = Keypad.integer_digit(value, digit, first_digit, min_value, max_value)
            first_digit = false
            if (next !== null)
                value = next
        }
        function press_sign() {
            var next = Keypad.negate(value, min_value, max_value)
            if (next !== null)
                value = next
        }
        function accept() {
            var callback = set_value_callback
            set_value_callback = null
            close()
            if (callback)
                callback(value)
        }
        function cancel() {
            set_value_callback = null
            close()
        }

        onSg_digit: press_digit(_digit)
        onSg_sign: press_sign()
        onSg_clear: value = 0
        onSg_set: accept()
        onSg_cancel: cancel()
    }
}
