import QtQuick 2.15
import QtQuick.Layouts 1.15
import Theme 1.0
import Components 1.0
import KoAlarms 1.0

// One reading of both warps side by side: the port value, their difference and the
// starboard value, each an alarm label that shows the state of its alarms (indicators of
// the alarm model) and acknowledges them when clicked. The difference is in the neutral
// colour while it is 0, else in the colour of the larger side.
RowLayout {
    id: id_row
    spacing: 5

    property string port_text: ""
    property string difference_text: ""
    property string starboard_text: ""
    // Starboard less port, rounded as shown.
    property real difference: 0
    // The labels' object names, by which the alarms and the tests find them.
    property string port_name: ""
    property string difference_name: ""
    property string starboard_name: ""

    // While the sides have little to say (dashes, no reading), the middle label takes the
    // room its word needs to be written as large as the numbers.
    property bool middle_wide: false
    readonly property real _narrow_side: Math.max(0, width - 2 * spacing) * 0.2

    // The alarm model's indicators of the three labels; null: no alarm there.
    property var port_alarm: null
    property var difference_alarm: null
    property var starboard_alarm: null

    readonly property alias port_label: id_port_label
    readonly property alias difference_label: id_difference_label
    readonly property alias starboard_label: id_starboard_label

    KoAlarmLabel {
        id: id_port_label
        alarm_lit: id_row.port_alarm ? id_row.port_alarm.lit : false
        alarm_active: id_row.port_alarm ? id_row.port_alarm.state !== AlarmModel.Normal : false
        onSg_click_alarmed: if (id_row.port_alarm) id_row.port_alarm.acknowledge()
        objectName: id_row.port_name
        Layout.fillWidth: !id_row.middle_wide
        Layout.preferredWidth: id_row.middle_wide ? id_row._narrow_side : implicitWidth
        Layout.fillHeight: true
        text: id_row.port_text
        txt_color: Theme.portReading
    }
    KoAlarmLabel {
        id: id_difference_label
        alarm_lit: id_row.difference_alarm ? id_row.difference_alarm.lit : false
        alarm_active: id_row.difference_alarm ? id_row.difference_alarm.state !== AlarmModel.Normal : false
        onSg_click_alarmed: if (id_row.difference_alarm) id_row.difference_alarm.acknowledge()
        objectName: id_row.difference_name
        Layout.fillWidth: true
        Layout.fillHeight: true
        text: id_row.difference_text
        txt_color: id_row.difference === 0 ? Theme.colors.main
                                           : (id_row.difference < 0 ? Theme.portReading : Theme.starboardReading)
    }
    KoAlarmLabel {
        id: id_starboard_label
        alarm_lit: id_row.starboard_alarm ? id_row.starboard_alarm.lit : false
        alarm_active: id_row.starboard_alarm ? id_row.starboard_alarm.state !== AlarmModel.Normal : false
        onSg_click_alarmed: if (id_row.starboard_alarm) id_row.starboard_alarm.acknowledge()
        objectName: id_row.starboard_name
        Layout.fillWidth: !id_row.middle_wide
        Layout.preferredWidth: id_row.middle_wide ? id_row._narrow_side : implicitWidth
        Layout.fillHeight: true
        text: id_row.starboard_text
        txt_color: Theme.starboardReading
    }
}
