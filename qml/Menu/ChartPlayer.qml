import QtQuick 2.15
import QtQuick.Controls 2.15
import Theme 1.0
import Components 1.0

// The player of recorded tows: the panel that slides in while the hub plays, the choice
// of the recording and its deletion. Driven by the toolbar's player toggle.
Item {
    id: id_player
    objectName: "chart_player"

    // The toolbar's checkable player toggle, and the charts whose cursor it moves.
    property var player_button: null
    property var charts: null

    property int play_from: -1
    property int play_velocity: 1
    readonly property var speeds: [1, 5, 10, 30, 60]
    // The start time of the recording being played, "" while none is: it cannot be deleted.
    property string playing_entry: ""
    // The start times of the recordings, newest first; the one being written, if any, is
    // recording_entry: it plays up to its newest sample and cannot be deleted.
    property var files: []
    property string recording_entry: ""
    // The start times among files that the demonstration recorded, not the instruments.
    property var demonstration_entries: []
    // From the page: the tow book's tows ({number, start, end, duration, port_max_t,
    // starboard_max_t, open}), oldest first; the list shows them newest first.
    property var tows: []
    property bool showing_tows: false
    readonly property var tow_rows: tows.slice().reverse()
    // What the last export said, "" before one.
    property string export_message: ""

    // Where the panel comes in: its left edge, by default at the right end.
    property real panel_x: width - id_panel.width

    readonly property alias panel: id_panel
    readonly property alias file_dialog: id_file_dialog
    readonly property alias delete_dialog: id_delete_dialog
    readonly property alias play_button: id_play_player_btn
    readonly property alias speed_button: id_speed_player_btn

    function next_speed(speed) {
        var i = speeds.indexOf(speed)
        return speeds[(i + 1) % speeds.length]
    }

    function _player_toggled(on) {
        if (on) {
            data_source.enable_play(true)
            open_files()
            return
        }
        data_source.enable_play(false)
        playing_entry = ""
        play_from = -1
        var cursor = charts.cursor
        cursor.offset = 0
        cursor.marker_pos = data_source.currentSecondShow
        cursor.zoom_reset_scale()
        charts.correct_show_range()
        id_play_player_btn.checked = false
        play_velocity = 1
    }

    function open_files() {
        id_play_player_btn.checked = false
        play_velocity = 1
        id_file_dialog.open()
    }

    function reload_files() {
        var list = data_source.get_play_list()
        var times = []
        var demonstrations = []
        recording_entry = ""
        for (var i = 0; i < list.length; ++i) {
            times.push(String(list[i].time))
            if (list[i].recording)
                recording_entry = String(list[i].time)
            if (list[i].demonstration)
                demonstrations.push(String(list[i].time))
        }
        demonstration_entries = demonstrations
        files = times
        id_file_list.currentIndex = play_from
        if (play_from >= 0)
            id_file_list.positionViewAtIndex(play_from, ListView.Beginning)
    }

    function _two_digits(n) {
        return (n < 10 ? "0" : "") + n
    }
    function duration_text(seconds) {
        var minutes = Math.floor(seconds / 60)
        return Math.floor(minutes / 60) + ":" + _two_digits(minutes % 60)
    }
    // A recording's row: its first and last second (the start second is its name, so no
    // two rows read the same), then its day and how long it runs.
    function _clock_text(seconds) {
        return Qt.formatDateTime(new Date(seconds * 1000), "hh:mm:ss")
    }
    function clock_duration_text(seconds) {
        var s = Math.max(0, Math.round(seconds))
        return Math.floor(s / 3600) + ":" + _two_digits(Math.floor(s / 60) % 60) + ":" + _two_digits(s % 60)
    }
    function recording_text(index, start, end) {
        return (index + 1) + ". " + _clock_text(start) + " – " + _clock_text(end)
    }
    function recording_day_text(start, end) {
        return Qt.formatDateTime(new Date(start * 1000), "dd/MM/yyyy") + ",  " + clock_duration_text(end - start)
    }
    function recording_note(recording, demonstration) {
        var lines = []
        if (recording)
            lines.push(qsTr("recording"))
        if (demonstration)
            lines.push(qsTr("DEMONSTRATION"))
        return lines.join("\n")
    }
    function tow_text(tow) {
        var start = new Date(tow.start * 1000)
        var end = new Date(tow.end * 1000)
        return qsTr("Tow %1").arg(tow.number) + ". " + Qt.formatDateTime(start, "hh:mm") + "–"
                + (tow.open ? qsTr("now") : Qt.formatDateTime(end, "hh:mm")) + " " + Qt.formatDateTime(start, "dd/MM")
                + " (" + duration_text(tow.duration) + ")"
    }
    function tow_maxima_text(tow) {
        return qsTr("max %1 / %2 t").arg(tow.port_max_t.toFixed(1)).arg(tow.starboard_max_t.toFixed(1))
    }
    // The start time of the chosen row as text, "" for none.
    function chosen_entry() {
        if (showing_tows)
            return play_from >= 0 && play_from < tow_rows.length ? String(tow_rows[play_from].start) : ""
        return play_from >= 0 && play_from < files.length ? files[play_from] : ""
    }
    function show_tows(on) {
        if (showing_tows === on)
            return
        showing_tows = on
        play_from = -1
        id_file_list.currentIndex = -1
    }

    // The chosen recording or tow as CSV and GPX into the data folder's exports/.
    function export_chosen() {
        var from, to, name
        if (showing_tows) {
            var tow = tow_rows[play_from]
            from = tow.start
            to = tow.end
            name = export_service.name_for(tow.start, tow.number)
        } else {
            from = Number(files[play_from])
            to = data_source.play_file_end(from)
            name = export_service.name_for(from, 0)
        }
        // The recording being written reaches its files at the next minute; now, for the export.
        data_source.save_recordings_now()
        export_message = ""
        if (!export_service.export_span(from, to, name))
            export_message = qsTr("An export is still running.")
    }

    function choose() {
        var entry = chosen_entry()
        if (entry === "") {
            id_file_dialog.close()
            player_button.checked = false
            return
        }
        playing_entry = entry
        id_file_dialog.close()
        charts.cursor.marker_pos = Number(playing_entry)
        data_source.set_player_pos(Number(playing_entry))
    }

    function cancel() {
        id_file_dialog.close()
        if (playing_entry === "")
            player_button.checked = false
    }

    function remove_entry(entry) {
        if (entry === playing_entry || entry === recording_entry)
            return
        data_source.remove_file_data(Number(entry))
        play_from = Math.max(-1, id_file_list.currentIndex - 1)
        reload_files()
    }

    onPlay_velocityChanged: data_source.set_player_speed(play_velocity)

    Connections {
        target: export_service
        function onSg_finished(ok, message) { id_player.export_message = message }
    }

    Connections {
        target: id_player.player_button
        function onCheckedChanged() { id_player._player_toggled(id_player.player_button.checked) }
    }

    Rectangle {
        id: id_panel
        objectName: "player_panel"
        width: 4 * 45 + 10
        height: 50
        x: id_player.panel_x
        y: data_source.play_mode ? 0 : -height - 10
        Behavior on y { NumberAnimation { duration: 500 } }
        visible: y > -height - 10
        enabled: id_player.player_button !== null && id_player.player_button.checked
        color: Theme.colors.bg
        border.color: Theme.colors.light
        border.width: 2
        z: 4

        Row {
            anchors.centerIn: parent
            SimpleToolButton {
                objectName: "player_files"
                width: 45
                height: 45
                icoSource: Theme.icoPlFiles
                onClicked: id_player.open_files()
            }
            SimpleToolButton {
                id: id_play_player_btn
                objectName: "player_play"
                width: 45
                height: 45
                checkable: true
                change_icons_only: true
                icoSource: checked ? Theme.icoPlPause : Theme.icoPlPlay
                onCheckedChanged: data_source.enable_play_playeer(checked)
            }
            SimpleToolButton {
                id: id_speed_player_btn
                objectName: "player_speed"
                width: 45
                height: 45
                txt: "x" + id_player.play_velocity
                fontPixelSize: 30
                onClicked: id_player.play_velocity = id_player.next_speed(id_player.play_velocity)
            }
            SimpleToolButton {
                objectName: "player_close"
                width: 45
                height: 45
                icoSource: Theme.icoPlClose
                onClicked: id_player.player_button.checked = false
            }
        }
    }

    KoDialogWindow {
        id: id_file_dialog
        objectName: "play_file_dialog"
        title_dialog: qsTr("Choose play date:")
        width: 560
        height: 460
        anchors.centerIn: Overlay.overlay
        onAboutToShow: id_player.reload_files()
        // Closed without a recording chosen (a press outside too): back to live.
        onClosed: if (id_player.playing_entry === "" && id_player.player_button.checked)
                      id_player.player_button.checked = false

        Item {
            anchors.fill: parent
            Row {
                id: id_tabs
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                height: 40
                TabTextButton {
                    objectName: "play_tab_recordings"
                    width: id_tabs.width / 2
                    text: qsTr("Recordings")
                    checked: !id_player.showing_tows
                    onClicked: id_player.show_tows(false)
                }
                TabTextButton {
                    objectName: "play_tab_tows"
                    width: id_tabs.width / 2
                    text: qsTr("Tows")
                    checked: id_player.showing_tows
                    onClicked: id_player.show_tows(true)
                }
            }
            Text {
                objectName: "play_list_empty"
                visible: id_file_list.count === 0
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: id_tabs.bottom
                anchors.margins: 12
                text: id_player.showing_tows
                      ? qsTr("No tows yet: a tow begins when both warps have been paid out past %1 m for a minute.")
                            .arg(Number(settings.tow_length_m) || 50)
                      : qsTr("Nothing recorded yet: recording begins with the first reading of the tension meter.")
                color: Theme.colors.main
                font.family: Theme.defaultFont
                font.pixelSize: 20
                wrapMode: Text.WordWrap
            }
            ListView {
                id: id_file_list
                objectName: "play_file_list"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: id_tabs.bottom
                anchors.topMargin: 8
                anchors.bottom: id_export_text.top
                anchors.bottomMargin: 6
                clip: true
                spacing: 8
                boundsBehavior: Flickable.StopAtBounds
                model: id_player.showing_tows ? id_player.tow_rows : id_player.files
                highlight: Rectangle { color: Theme.colors.focus; radius: 5 }
                highlightMoveDuration: 0
                // A 40-pixel bar to touch, with a 6-pixel handle in its middle; shown only
                // when the rows do not fit (a handle the bar's length says nothing).
                ScrollBar.vertical: ScrollBar {
                    objectName: "play_file_scroll_bar"
                    width: 40
                    leftPadding: (width - 6) / 2
                    rightPadding: (width - 6) / 2
                    policy: ScrollBar.AsNeeded
                    contentItem: Rectangle {
                        implicitWidth: 6
                        implicitHeight: 100
                        radius: 3
                        visible: id_file_list.contentHeight > id_file_list.height
                        color: parent.pressed ? Theme.colors.light : Theme.colors.main
                    }
                }
                delegate: Item {
                    id: id_row
                    objectName: "play_row_" + index
                    width: id_file_list.width - 40
                    height: is_tow ? 44 : 58
                    readonly property bool is_tow: id_player.showing_tows
                    readonly property string entry: is_tow ? String(modelData.start) : modelData
                    readonly property bool is_playing: entry === id_player.playing_entry
                    readonly property bool is_recording: !is_tow && entry === id_player.recording_entry
                    readonly property bool is_demonstration: !is_tow && id_player.demonstration_entries.indexOf(entry) >= 0
                    // Read when the row is made: only the rows in view read their files.
                    readonly property real end: is_tow ? 0 : data_source.play_file_end(Number(entry))
                    readonly property string text: id_row_text.text + (is_tow ? "" : " " + id_row_day.text)
                    readonly property alias note: id_row_note.text
                    Text {
                        id: id_row_text
                        anchors.left: parent.left
                        anchors.leftMargin: 5
                        anchors.right: id_row_note.left
                        anchors.rightMargin: 4
                        y: parent.is_tow ? 0 : 2
                        height: parent.is_tow ? parent.height : 32
                        verticalAlignment: Text.AlignVCenter
                        text: parent.is_tow ? id_player.tow_text(modelData)
                                            : id_player.recording_text(index, Number(modelData), parent.end)
                        color: Theme.colors.main
                        font.family: Theme.defaultFont
                        font.bold: true
                        font.pixelSize: parent.is_tow ? 24 : 28
                        fontSizeMode: Text.Fit
                        minimumPixelSize: 12
                    }
                    Text {
                        id: id_row_day
                        visible: !parent.is_tow
                        anchors.left: id_row_text.left
                        anchors.right: id_row_text.right
                        anchors.top: id_row_text.bottom
                        height: 22
                        verticalAlignment: Text.AlignVCenter
                        text: parent.is_tow ? "" : id_player.recording_day_text(Number(modelData), parent.end)
                        color: Theme.colors.main
                        font.family: Theme.defaultFont
                        font.pixelSize: 18
                        fontSizeMode: Text.Fit
                        minimumPixelSize: 12
                    }
                    // The recording being written, one the demonstration made, or a tow's maxima.
                    Text {
                        id: id_row_note
                        objectName: "row_note_" + index
                        anchors.right: id_trash.visible ? id_trash.left : parent.right
                        anchors.rightMargin: 6
                        anchors.verticalCenter: parent.verticalCenter
                        height: parent.height - 4
                        verticalAlignment: Text.AlignVCenter
                        width: parent.is_tow ? 150 : (text !== "" ? 150 : 0)
                        horizontalAlignment: Text.AlignRight
                        text: parent.is_tow ? (modelData.open ? qsTr("in progress") + "\n" : "") + id_player.tow_maxima_text(modelData)
                                            : id_player.recording_note(parent.is_recording, parent.is_demonstration)
                        color: parent.is_recording ? Theme.colors.cursor : Theme.colors.main
                        font.family: Theme.defaultFont
                        font.bold: true
                        font.pixelSize: 18
                        fontSizeMode: Text.Fit
                        minimumPixelSize: 10
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            id_file_list.currentIndex = index
                            id_player.play_from = index
                        }
                        onDoubleClicked: {
                            id_player.play_from = index
                            id_player.choose()
                        }
                    }
                    SimpleToolButton {
                        id: id_trash
                        objectName: "trash_" + index
                        visible: !parent.is_tow && !parent.is_recording
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: 40
                        height: 40
                        icoSource: Theme.icoTrash
                        enabled: !parent.is_playing && !parent.is_recording
                        onClicked: {
                            id_delete_dialog.entry = modelData
                            id_delete_dialog.open()
                        }
                    }
                }
            }
            Text {
                id: id_export_text
                objectName: "export_message"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: id_dialog_buttons.top
                anchors.bottomMargin: 6
                height: text === "" ? 0 : implicitHeight
                text: id_player.export_message
                color: Theme.colors.main
                font.family: Theme.defaultFont
                font.pixelSize: 15
                wrapMode: Text.WrapAnywhere
            }
            Item {
                id: id_dialog_buttons
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 40
                KoActionButton {
                    objectName: "play_choose"
                    width: 120
                    height: 40
                    anchors.left: parent.left
                    txt: qsTr("Choose")
                    enabled: id_player.play_from >= 0
                    onClicked: id_player.choose()
                }
                KoActionButton {
                    objectName: "play_export"
                    width: 140
                    height: 40
                    anchors.horizontalCenter: parent.horizontalCenter
                    txt: qsTr("Export")
                    enabled: id_player.play_from >= 0 && !export_service.busy
                    onClicked: id_player.export_chosen()
                }
                KoActionButton {
                    objectName: "play_cancel"
                    width: 120
                    height: 40
                    anchors.right: parent.right
                    txt: qsTr("Cancel")
                    onClicked: id_player.cancel()
                }
            }
        }
    }

    KoQuestionDialog {
        id: id_delete_dialog
        objectName: "delete_data_dialog"
        property string entry: ""
        title_dialog: qsTr("Delete Saved Data")
        text: qsTr("Do you want to\ndelete saved data?")
        text_yes: qsTr("Delete")
        text_no: qsTr("Cancel")
        anchors.centerIn: Overlay.overlay
        onClosed: entry = ""
        onYes: id_player.remove_entry(entry)
    }
}
