import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15
import Theme 1.0
import Components 1.0
import Menu 1.0

ApplicationWindow {
    id: root
    visible: true
    minimumWidth: 800
    minimumHeight: 600
    title: qsTr("Korvel KORV ver.: ") + build_version + qsTr(", build date: ") + build_date
    flags: settings.frameless ? (Qt.Window | Qt.FramelessWindowHint) : Qt.Window
    color: "transparent"

    // Set once the window became windowed; cleared once it became maximised. Leaving
    // full screen returns to whichever of the two it was before.
    property bool is_windowed: true
    property bool is_settings: false
    property bool is_screenshot: false
    // The pages pushed over the main screen, created anew on every push.
    property string settings_page: "qrc:/imports/Menu/SettingsMenu.qml"
    property string screenshot_page: "qrc:/imports/Menu/ScreenShotMenu.qml"
    readonly property alias stack: id_stack_view
    readonly property alias error_banner: id_error
    readonly property alias dialog_yes_no_ask: id_dialog_yes_no_ask
    readonly property alias dialog_exit: id_dialog_exit

    // Geometry and mode are written at once, so the next start opens where and how the
    // window was left; minimised or hidden are never stored.
    property bool _geometry_restored: false
    onXChanged: if (_geometry_restored) settings.x = x
    onYChanged: if (_geometry_restored) settings.y = y
    onWidthChanged: if (_geometry_restored) settings.width = width
    onHeightChanged: if (_geometry_restored) settings.height = height
    onVisibilityChanged: {
        if (!_geometry_restored || !window_placement.is_storable(visibility))
            return
        settings.fullscreen = Math.round(visibility)
        if (visibility === Window.Windowed)
            is_windowed = true
        else if (visibility === Window.Maximized)
            is_windowed = false
    }
    Component.onCompleted: {
        var placed = window_placement.place(Qt.rect(settings.x, settings.y, settings.width, settings.height),
                                            minimumWidth, minimumHeight)
        x = placed.x
        y = placed.y
        width = placed.width
        height = placed.height
        visibility = window_placement.start_mode(settings.fullscreen)
        is_windowed = visibility !== Window.Maximized
        _geometry_restored = true
        settings.x = x
        settings.y = y
        settings.width = width
        settings.height = height
        settings.fullscreen = Math.round(visibility)
    }

    function to_frameless(_is_true) {
        data_source.pause_update()
        settings.frameless = _is_true
    }

    function to_fullscreen(_is_fullscreen) {
        data_source.pause_update()
        if (_is_fullscreen) {
            korv_log.debug("В полноэкранный режим")
            visibility = Window.FullScreen
        } else if (is_windowed) {
            korv_log.debug("В оконный режим")
            visibility = Window.Windowed
        } else {
            korv_log.debug("В оконный максимальный режим")
            visibility = Window.Maximized
        }
    }

    function is_fullscreen() {
        return settings.fullscreen === Window.FullScreen
    }

    // The settings/back button: leaves the screenshot browser, or opens and closes the
    // settings pages.
    function toggle_settings() {
        if (is_screenshot) {
            id_stack_view.pop()
            is_screenshot = false
            return
        }
        if (is_settings)
            id_stack_view.pop()
        else if (!_push(settings_page))
            return
        is_settings = !is_settings
    }

    function show_screenshots() {
        if (is_screenshot || is_settings)
            return
        if (_push(screenshot_page))
            is_screenshot = true
    }

    // A page that cannot be made is logged and nothing changes.
    function _push(url) {
        var page = Qt.createComponent(url)
        if (page.status !== Component.Ready) {
            console.warn("main.push: страница не создана: " + page.errorString())
            return false
        }
        return id_stack_view.push(page) !== null
    }

    // The meter's fault stays in the banner for as long as the meter does not talk: the
    // operator must not see the tanks empty with nothing saying why. Demonstration data
    // are not the meter's, so meanwhile it stays quiet.
    readonly property var _meter: serial_model.get_tension_device()
    property string meter_fault: ""
    readonly property bool meter_faulty: meter_fault !== "" && !_meter.connected && !demo_model.started
    // A one-off report (a screenshot not written, a missing sound) for 10 s or until clicked.
    property string passing_report: ""
    property int passing_report_ms: 10000

    function error(_text) {
        if (demo_model.started)
            return
        meter_fault = _text
        // While the meter still talks, its complaint passes like any other report.
        if (_meter.connected)
            show_error(_text)
        else
            _banner_changed()
    }

    function show_error(_text) {
        passing_report = _text
        id_error_timer.restart()
        _banner_changed()
    }

    // A new text in a banner already shown flashes it, so the change is seen.
    function _banner_changed() {
        if (id_error.state === "show")
            id_error_flash.restart()
    }

    on_MeterChanged: meter_fault = ""
    Connections {
        target: root._meter
        function onConnectedChanged() {
            if (root._meter.connected)
                root.meter_fault = ""
        }
    }

    onClosing: {
        close.accepted = false
        id_dialog_exit.open()
    }

    Image {
        anchors.fill: parent
        visible: settings.enable_background_texture
        source: visible ? Theme.bgImg : ""
        fillMode: Image.Tile
    }
    Rectangle {
        anchors.fill: parent
        visible: !settings.enable_background_texture
        color: Qt.darker(Theme.colors.bg, 1.5)
    }

    StackView {
        id: id_stack_view
        objectName: "page_stack"
        // The banner has a band of its own below the pages, so it covers none of their
        // controls.
        anchors.fill: parent
        anchors.bottomMargin: id_error.band_height
        focus: true
        initialItem: MainMenu {
            onSg_close_requested: root.close()
            onSg_full_screen_requested: root.to_fullscreen(_on)
            onSg_screenshots_requested: root.show_screenshots()
        }

        pushEnter: Transition {
            XAnimator { from: id_stack_view.width; to: 0; duration: 400; easing.type: Easing.InOutSine }
        }
        pushExit: Transition {
            XAnimator { from: 0; to: -id_stack_view.width; duration: 400; easing.type: Easing.InOutSine }
        }
        popEnter: Transition {
            XAnimator { from: -id_stack_view.width; to: 0; duration: 400; easing.type: Easing.InOutSine }
        }
        popExit: Transition {
            XAnimator { from: 0; to: id_stack_view.width; duration: 400; easing.type: Easing.InOutSine }
        }
    }

    SimpleToolButton {
        id: id_settings_button
        objectName: "settings_button"
        width: 62
        height: 62
        anchors.right: parent.right
        anchors.rightMargin: 2
        anchors.bottom: id_stack_view.bottom
        anchors.bottomMargin: 5
        z: 2
        radius_btn: 10
        width_border: 3
        icoSource: (root.is_settings || root.is_screenshot) ? Theme.icoArrow : Theme.icoSettings
        icoFillMode: Image.PreserveAspectFit
        rotation: (root.is_settings || root.is_screenshot) ? 180 : 0
        Behavior on rotation { RotationAnimation { duration: 400 } }
        onClicked: root.toggle_settings()
    }

    Connections {
        target: serial_model.get_tension_device()
        function onSg_error(_str_error) { root.error(qsTr("Tension Device > ") + _str_error) }
    }
    Connections {
        target: alarm_model
        function onSg_error(text) { root.show_error(text) }
    }
    Connections {
        target: alarm_sound_check
        function onSg_error(text) { root.show_error(text) }
    }
    // A full disk keeps the recording from being saved: the operator must hear of it.
    Connections {
        target: data_source
        function onSg_recording_not_saved(_error) { root.show_error(qsTr("Recording not saved: ") + _error) }
    }
    // The tow log waits in memory for the disk as well: told the same way.
    Connections {
        target: tow_book
        function onSg_tow_log_not_saved(_error) { root.show_error(qsTr("Tow log not saved: ") + _error) }
    }
    // A screenshot that could not be taken or written is never reported as taken.
    Connections {
        target: data_settings
        function onSg_screenshot_failed(_str_reason) { root.show_error(_str_reason) }
    }

    Rectangle {
        id: id_error
        objectName: "error_banner"
        readonly property string text: id_error_timer.running ? root.passing_report
                                                              : (root.meter_faulty ? root.meter_fault : "")
        // The band the pages leave free for the banner while it is shown.
        readonly property real band_height: state === "show" ? height : 0
        width: root.width
        height: 48
        z: 3
        y: root.height
        color: Theme.colors.alarm
        opacity: 0
        enabled: false
        state: text !== "" ? "show" : "hide"
        states: [
            State {
                name: "show"
                PropertyChanges { target: id_error; y: root.height - id_error.height; opacity: 1; enabled: true }
            },
            State {
                name: "hide"
                PropertyChanges { target: id_error; y: root.height; opacity: 0; enabled: false }
            }
        ]
        transitions: Transition {
            NumberAnimation { properties: "opacity,y"; duration: 100 }
        }
        SequentialAnimation {
            id: id_error_flash
            loops: 2
            ColorAnimation { target: id_error; property: "color"; from: "transparent"; to: Theme.colors.alarm; duration: 300 }
        }
        Timer {
            id: id_error_timer
            interval: root.passing_report_ms
        }
        Image {
            x: 10
            y: 4
            height: parent.height - 8
            width: height
            source: Theme.icoError
            fillMode: Image.PreserveAspectFit
        }
        Text {
            id: id_error_text
            anchors.fill: parent
            anchors.leftMargin: 10 + parent.height + 10
            anchors.rightMargin: 10
            text: id_error.text
            font.family: Theme.defaultFont
            font.pixelSize: 26
            fontSizeMode: Text.Fit
            minimumPixelSize: 12
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: Theme.colors.main
        }
        // A click puts a one-off report away; the meter's fault stays while it lasts.
        MouseArea {
            anchors.fill: parent
            onClicked: id_error_timer.stop()
        }
    }

    // Words are in the default font: the number font has digits and only a few letters.
    Text {
        objectName: "demo_marker"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.rightMargin: 100
        z: 2
        visible: demo_model.started && settings.show_demo_word
        text: qsTr("DEMONSTRATION")
        color: "yellow"
        opacity: 0.5
        font.family: Theme.defaultFont
        font.pixelSize: 80
    }

    // The general question: a caller sets the texts, the callbacks and their argument,
    // then opens it.
    KoQuestionDialog {
        id: id_dialog_yes_no_ask
        objectName: "dialog_yes_no_ask"
        property alias text_ask: id_dialog_yes_no_ask.text
        property var yes_callback: null
        property var no_callback: null
        property var user_data: null
        title_dialog: "Title"
        text: "Ask text?"
        text_no: qsTr("Cancel")
        anchors.centerIn: Overlay.overlay

        function _answer(callback) {
            var data = user_data
            if (callback)
                data === null ? callback() : callback(data)
        }
        onYes: _answer(yes_callback)
        onNo: _answer(no_callback)
        // A press outside closes the dialog too: no callback may survive into the next
        // question and fire for it.
        onClosed: {
            yes_callback = null
            no_callback = null
            user_data = null
        }
    }

    KoQuestionDialog {
        id: id_dialog_exit
        objectName: "dialog_exit"
        title_dialog: qsTr("Exit from application")
        text: qsTr("Do you want to\nexit from applications?")
        text_yes: qsTr("Exit")
        text_no: qsTr("Cancel")
        anchors.centerIn: Overlay.overlay
        onYes: {
            korv_log.debug("Выход по кнопке 'Exit'")
            Qt.quit()
        }
    }
}
