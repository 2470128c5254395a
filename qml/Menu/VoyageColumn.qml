import QtQuick 2.15
import QtQuick.Layouts 1.15
import Theme 1.0
import Components 1.0

// The top of the main screen's left column: the logo, the tow clock, the shown time with
// the position, course and speed over ground, and the trawl's door depths and spread. Each
// instrument is shown while it has delivered data and dimmed while its value is not valid.
// Live, an invalid value is the instrument's last one gone stale and stays readable; in a
// recording (or the cursor's past) it is one the record does not hold, so dashes stand in
// its place instead of the empty record's zero.
ColumnLayout {
    id: id_voyage
    spacing: 5

    property string time_text: ""
    property bool position_shown: false
    property bool position_valid: false
    property string latitude: ""
    property string longitude: ""
    property bool course_shown: false
    property bool course_valid: false
    property string course: ""
    property bool speed_shown: false
    property bool speed_valid: false
    property string speed: ""
    property bool port_door_shown: false
    property bool port_door_valid: false
    property real port_door_depth: 0
    property bool spread_shown: false
    property bool spread_valid: false
    property real spread: 0
    property bool starboard_door_shown: false
    property bool starboard_door_valid: false
    property real starboard_door_depth: 0
    // The readouts show recorded values (a recording plays, or the cursor is off now).
    property bool recorded: false

    readonly property string _dashes: "--"

    // On a short screen the logo line goes and the rows take their smallest heights, so
    // that the speed gauge keeps its room below.
    property bool compact: false
    // The logo line, kept on a short screen while the sound-off band lies on it.
    property bool logo_shown: true
    // The alarms are silent (they still flash): the logo line says so instead.
    property bool sound_off: false
    readonly property alias sound_off_band: id_sound_off_band

    readonly property alias tow_clock: id_tow_clock
    readonly property alias tow_clock_button: id_tow_clock_button

    // The value as given, or dashes where the shown second of a record has none.
    function _recorded_or_dashes(valid, text) {
        return valid || !recorded ? text : _dashes
    }

    function _metres(valid, value) {
        return _recorded_or_dashes(valid, Math.round(value)) + " " + qsTranslate("MainMenu", "m")
    }

    // The logo and the name, centred together; the name shrinks in a narrow column.
    Item {
        id: id_logo_line
        visible: id_voyage.logo_shown
        Layout.fillWidth: true
        Layout.preferredHeight: id_voyage.compact ? 28 : 32
        Image {
            id: id_logo
            x: (id_logo_line.width - width - 6 - id_logo_text.contentWidth) / 2
            height: parent.height
            width: height
            source: Theme.logoImg
            fillMode: Image.PreserveAspectFit
            visible: !id_voyage.sound_off
        }
        Text {
            id: id_logo_text
            objectName: "logo_text"
            anchors.left: id_logo.right
            anchors.leftMargin: 6
            width: id_logo_line.width - id_logo.width - 6
            height: parent.height
            visible: !id_voyage.sound_off
            text: qsTranslate("MainMenu", "Korvel KO-RV")
            color: Theme.colors.main
            font.family: Theme.defaultFont
            font.bold: true
            font.pixelSize: 26
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
            verticalAlignment: Text.AlignVCenter
        }
        Rectangle {
            id: id_sound_off_band
            objectName: "sound_off_band"
            visible: id_voyage.sound_off
            anchors.fill: parent
            radius: 5
            color: Qt.darker(Theme.colors.bg, 1.6)
            border.color: Theme.colors.alarm_label
            border.width: 2
            Text {
                anchors.fill: parent
                anchors.margins: 4
                text: qsTranslate("MainMenu", "ALARM SOUND OFF")
                color: Theme.colors.alarm_label
                font.family: Theme.defaultFont
                font.bold: true
                font.pixelSize: 20
                fontSizeMode: Text.Fit
                minimumPixelSize: 10
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.minimumHeight: 36
        Layout.maximumHeight: 50
        Layout.preferredHeight: id_voyage.compact ? 36 : 50
        spacing: 5
        KoTimerLabel {
            id: id_tow_clock
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
        }
        SimpleToolButton {
            id: id_tow_clock_button
            objectName: "tow_clock_button"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            checkable: true
            txt: qsTranslate("MainMenu", "Tow clock")
            fontPixelSize: 20
            radius_btn: 5
            width_border: 2
            onCheckedChanged: checked ? id_tow_clock.start_timer() : id_tow_clock.stop_timer()
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.minimumHeight: 36
        Layout.maximumHeight: 50
        Layout.preferredHeight: id_voyage.compact ? 36 : 50
        spacing: 5
        KoTimeLabel {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: id_voyage.position_shown ? 1 : 3
            text_overplace: id_voyage.time_text
        }
        KoPositionsLabel {
            objectName: "position_label"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 2
            visible: id_voyage.position_shown
            opacity: id_voyage.position_valid ? 1 : 0.5
            latitude: id_voyage._recorded_or_dashes(id_voyage.position_valid, id_voyage.latitude)
            longitude: id_voyage._recorded_or_dashes(id_voyage.position_valid, id_voyage.longitude)
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.minimumHeight: 24
        Layout.maximumHeight: 32
        Layout.preferredHeight: 32
        spacing: 5
        visible: id_voyage.course_shown || id_voyage.speed_shown
        KoSimpleNMEALabel {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: id_voyage.course_shown
            opacity: id_voyage.course_valid ? 1 : 0.5
            objectName: "course_label"
            str_nmea_cmd: "COG"
            value: id_voyage.course_valid || !id_voyage.recorded ? id_voyage.course : id_voyage._dashes + " °"
        }
        KoSimpleNMEALabel {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: id_voyage.speed_shown
            opacity: id_voyage.speed_valid ? 1 : 0.5
            objectName: "speed_label"
            str_nmea_cmd: "SOG"
            value: id_voyage.speed_valid || !id_voyage.recorded ? id_voyage.speed
                                                                : id_voyage._dashes + " " + qsTranslate("MainMenu", "kn")
        }
    }

    RowLayout {
        objectName: "trawl_sensor_row"
        Layout.fillWidth: true
        Layout.minimumHeight: 52
        Layout.maximumHeight: 68
        Layout.preferredHeight: id_voyage.compact ? 52 : 68
        spacing: 5
        visible: id_voyage.port_door_shown || id_voyage.starboard_door_shown || id_voyage.spread_shown
        KoAlarmLabel {
            objectName: "port_door_label"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: id_voyage.port_door_shown
            opacity: id_voyage.port_door_valid ? 1 : 0.5
            icoSource: Theme.icoDoor
            text: id_voyage._metres(id_voyage.port_door_valid, id_voyage.port_door_depth)
            txt_color: Theme.portReading
        }
        KoAlarmLabel {
            objectName: "spread_label"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: id_voyage.spread_shown
            opacity: id_voyage.spread_valid ? 1 : 0.5
            icoSource: Theme.icoSpread
            text: id_voyage._metres(id_voyage.spread_valid, id_voyage.spread)
            txt_color: Theme.trawlReading
        }
        KoAlarmLabel {
            objectName: "starboard_door_label"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: id_voyage.starboard_door_shown
            opacity: id_voyage.starboard_door_valid ? 1 : 0.5
            icoSource: Theme.icoDoor
            icoMirror: true
            text: id_voyage._metres(id_voyage.starboard_door_valid, id_voyage.starboard_door_depth)
            txt_color: Theme.starboardReading
        }
    }
}
