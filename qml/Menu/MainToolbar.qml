import QtQuick 2.15
import Theme 1.0
import Components 1.0

// The main screen's toolbar at the right edge: two panels of buttons, one shown at a
// time. What concerns the window it asks for by its signals. The alarm button
// opens the alarm list; its badge counts the alarms that are not normal and flashes
// while one waits for acknowledgement.
Item {
    id: id_toolbar
    objectName: "main_toolbar"
    property bool meter_connected: false
    // The window fills the screen.
    property bool full_screen: false
    property alias saving: id_btn_save_data.checked
    readonly property alias player_button: id_player_btn
    property int panel: 1
    property int alarm_count: 0
    property bool alarms_waiting: false
    property bool alarm_lit: false
    signal zero_length_requested()
    signal sg_marker_requested()
    signal sg_close_requested()
    signal sg_full_screen_requested(bool _on)
    signal sg_screenshots_requested()
    signal alarms_requested()
    // A short toolbar (800 x 600 with the banner's band) takes slightly smaller buttons, so
    // that the last one stays clear of the panel button.
    readonly property real button_size: height < 600 ? 48 : 55

    BorderImage {
        anchors.fill: parent
        source: Theme.bgToolbar
        border.left: 10
    }

    Column {
        objectName: "toolbar_panel_1"
        visible: id_toolbar.panel === 1
        anchors.horizontalCenter: parent.horizontalCenter
        y: 2
        spacing: 2
        IconToolButton {
            objectName: "close_button"
            width: 55
            height: 20
            visible: id_toolbar.full_screen
            txt: "X"
            fontPixelSize: 16
            onClicked: id_toolbar.sg_close_requested()
        }
        IconToolButton {
            objectName: "sound_button"
            width: id_toolbar.button_size
            height: id_toolbar.button_size
            checkable: true
            checked: settings.sound_alarm === true
            icoSource: Theme.icoAlarm
            onToggled: settings.sound_alarm = checked
        }
        IconToolButton {
            objectName: "alarm_list_button"
            width: id_toolbar.button_size
            height: id_toolbar.button_size
            icoSource: Theme.icoError
            onClicked: id_toolbar.alarms_requested()
            Rectangle {
                objectName: "alarm_badge"
                visible: id_toolbar.alarm_count > 0
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 2
                width: 24
                height: 24
                radius: 12
                color: id_toolbar.alarms_waiting && !id_toolbar.alarm_lit ? Theme.colors.bg : Theme.colors.alarm
                border.color: Theme.colors.alarm
                border.width: 2
                Text {
                    anchors.centerIn: parent
                    text: id_toolbar.alarm_count
                    color: Theme.colors.main
                    font.family: Theme.defaultFont
                    font.bold: true
                    font.pixelSize: 15
                }
            }
        }
        IconToolButton {
            objectName: "theme_button"
            width: id_toolbar.button_size
            height: id_toolbar.button_size
            icoSource: Theme.icoLight
            // The tanks and every other canvas repaint on the theme's own change.
            onClicked: Theme.nextTheme()
        }
        IconToolButton {
            objectName: "fullscreen_button"
            width: id_toolbar.button_size
            height: id_toolbar.button_size
            checkable: true
            checked: id_toolbar.full_screen
            icoSource: id_toolbar.full_screen ? Theme.icoWindowed : Theme.icoFullscreen
            onClicked: id_toolbar.sg_full_screen_requested(checked)
        }
        IconToolButton {
            objectName: "zero_length_button"
            width: id_toolbar.button_size
            height: id_toolbar.button_size
            enabled: id_toolbar.meter_connected
            icoSource: Theme.icoZeroLen
            onClicked: id_toolbar.zero_length_requested()
        }
        IconToolButton {
            objectName: "tension_chart_button"
            width: id_toolbar.button_size
            height: id_toolbar.button_size
            checkable: true
            checked: settings.tension_graph === true
            icoSource: Theme.icoGraphTension
            onToggled: settings.tension_graph = checked
        }
        IconToolButton {
            objectName: "trawl_chart_button"
            width: id_toolbar.button_size
            height: id_toolbar.button_size
            checkable: true
            checked: settings.trawl_graph === true
            icoSource: Theme.icoGraphTrawl
            onToggled: settings.trawl_graph = checked
        }
        IconToolButton {
            id: id_btn_save_data
            objectName: "save_button"
            width: id_toolbar.button_size
            height: id_toolbar.button_size
            checkable: true
            icoSource: Theme.icoSave
            onCheckedChanged: data_source.enable_save(checked)
        }
    }

    Column {
        objectName: "toolbar_panel_2"
        visible: id_toolbar.panel === 2
        anchors.horizontalCenter: parent.horizontalCenter
        y: 2
        spacing: 2
        IconToolButton {
            id: id_player_btn
            objectName: "player_button"
            width: id_toolbar.button_size
            height: id_toolbar.button_size
            checkable: true
            icoSource: Theme.icoPlay
        }
        // Beside the screenshot browser, so panel 1 keeps room for the alarm list.
        IconToolButton {
            objectName: "screenshot_button"
            width: id_toolbar.button_size
            height: id_toolbar.button_size
            icoSource: Theme.icoScreenshot
            onClicked: data_settings.do_screenshot()
        }
        IconToolButton {
            objectName: "marker_button"
            width: 55
            height: 55
            icoSource: Theme.icoMarker
            onClicked: id_toolbar.sg_marker_requested()
        }
        IconToolButton {
            objectName: "screenshots_button"
            width: id_toolbar.button_size
            height: id_toolbar.button_size
            icoSource: Theme.icoViewScreenshots
            onClicked: id_toolbar.sg_screenshots_requested()
        }
    }

    IconToolButton {
        objectName: "panel_button"
        width: 55
        height: 55
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 70
        icoSource: Theme.icoRefresh
        onClicked: id_toolbar.panel = id_toolbar.panel === 1 ? 2 : 1
    }
}
