import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Theme 1.0
import KoAlarms 1.0
import Components 1.0

// The alarm list: the active alarms (alarms before warnings, the newest first) with their
// acknowledge buttons, and the history of raised, acknowledged and ended alarms with the
// value at rising. The lists come from the native models; an acknowledgement goes back
// through `acknowledge`.
KoDialogWindow {
    id: id_dialog
    objectName: "alarm_dialog"

    property var active_model: null
    property var history_model: null
    property bool show_history: false
    signal acknowledge(int number)

    title_dialog: qsTr("Alarms")

    readonly property int _row_height: 44

    function _state_text(state) {
        if (state === AlarmModel.Unacknowledged)
            return qsTr("ACTIVE")
        if (state === AlarmModel.Acknowledged)
            return qsTr("ACKNOWLEDGED")
        if (state === AlarmModel.EndedUnacknowledged)
            return qsTr("ENDED")
        return ""
    }
    function _priority_text(priority) {
        return priority === AlarmModel.Warning ? qsTr("WARNING") : qsTr("ALARM")
    }
    function _priority_color(priority) {
        return priority === AlarmModel.Warning ? Theme.colors.alarm_label : Theme.colors.alarm
    }

    component Cell: Text {
        color: Theme.colors.main
        font.family: Theme.defaultFont
        font.pixelSize: 16
        fontSizeMode: Text.Fit
        minimumPixelSize: 8
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        Layout.fillHeight: true
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: false
            spacing: 6
            TabTextButton {
                objectName: "alarm_active_tab"
                Layout.fillWidth: true
                text: qsTr("Active") + " (" + (id_dialog.active_model ? id_dialog.active_model.count : 0) + ")"
                checked: !id_dialog.show_history
                onClicked: id_dialog.show_history = false
            }
            TabTextButton {
                objectName: "alarm_history_tab"
                Layout.fillWidth: true
                text: qsTr("History")
                checked: id_dialog.show_history
                onClicked: id_dialog.show_history = true
            }
        }

        ListView {
            id: id_active_list
            objectName: "alarm_active_list"
            visible: !id_dialog.show_history
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 4
            model: id_dialog.active_model
            ScrollBar.vertical: ScrollBar { policy: id_active_list.contentHeight > id_active_list.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }
            delegate: Rectangle {
                objectName: "alarm_row_" + model.number_text
                width: id_active_list.width - 12
                height: id_dialog._row_height
                radius: 4
                color: Qt.darker(Theme.colors.bg, 1.3)
                border.width: 2
                border.color: id_dialog._priority_color(model.priority)
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 4
                    spacing: 8
                    Cell { text: model.number_text; font.bold: true; Layout.preferredWidth: 40 }
                    Cell {
                        text: id_dialog._priority_text(model.priority)
                        color: id_dialog._priority_color(model.priority)
                        font.bold: true
                        Layout.preferredWidth: 90
                    }
                    Cell {
                        text: model.title
                        wrapMode: Text.WordWrap
                        minimumPixelSize: 13
                        Layout.fillWidth: true
                        Layout.minimumWidth: 80
                    }
                    Cell { text: model.value; Layout.preferredWidth: 70; horizontalAlignment: Text.AlignRight }
                    Cell { text: model.raised; Layout.preferredWidth: 80 }
                    Cell {
                        text: id_dialog._state_text(model.state)
                        font.bold: model.state !== AlarmModel.Acknowledged
                        Layout.preferredWidth: 130
                    }
                    IconToolButton {
                        objectName: "acknowledge_" + model.number_text
                        Layout.preferredWidth: 120
                        Layout.fillHeight: true
                        Layout.margins: 3
                        txt: qsTr("Acknowledge")
                        fontPixelSize: 16
                        enabled: model.state === AlarmModel.Unacknowledged
                                 || model.state === AlarmModel.EndedUnacknowledged
                        onClicked: id_dialog.acknowledge(model.number)
                    }
                }
            }
        }
        Cell {
            objectName: "alarm_none"
            visible: !id_dialog.show_history && id_active_list.count === 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("No active alarms")
        }

        RowLayout {
            visible: id_dialog.show_history
            Layout.fillWidth: true
            // Its cells fill their height: the header must not take a share of the list's.
            Layout.fillHeight: false
            Layout.preferredHeight: 28
            Layout.leftMargin: 8
            Layout.rightMargin: 12
            spacing: 8
            Cell { text: qsTr("No."); font.bold: true; Layout.preferredWidth: 40 }
            Cell { text: qsTr("Alarm"); font.bold: true; Layout.fillWidth: true; Layout.minimumWidth: 80 }
            Cell { text: qsTr("Value"); font.bold: true; Layout.preferredWidth: 70; horizontalAlignment: Text.AlignRight }
            Cell { text: qsTr("Raised"); font.bold: true; Layout.preferredWidth: 150; Layout.minimumWidth: 70 }
            Cell { text: qsTr("Acknowledged"); font.bold: true; Layout.preferredWidth: 150; Layout.minimumWidth: 70 }
            Cell { text: qsTr("Ended"); font.bold: true; Layout.preferredWidth: 150; Layout.minimumWidth: 70 }
        }
        ListView {
            id: id_history_list
            objectName: "alarm_history_list"
            visible: id_dialog.show_history
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: id_dialog.history_model
            ScrollBar.vertical: ScrollBar { policy: id_history_list.contentHeight > id_history_list.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }
            delegate: Rectangle {
                width: id_history_list.width - 12
                height: 32
                color: index % 2 ? "transparent" : Qt.darker(Theme.colors.bg, 1.2)
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    spacing: 8
                    Cell { text: model.number_text; Layout.preferredWidth: 40 }
                    Cell { text: model.title; wrapMode: Text.WordWrap; Layout.fillWidth: true; Layout.minimumWidth: 80 }
                    Cell { text: model.value; Layout.preferredWidth: 70; horizontalAlignment: Text.AlignRight }
                    Cell { text: model.raised; Layout.preferredWidth: 150; Layout.minimumWidth: 70 }
                    Cell { text: model.acknowledged; Layout.preferredWidth: 150; Layout.minimumWidth: 70 }
                    Cell { text: model.ended; Layout.preferredWidth: 150; Layout.minimumWidth: 70 }
                }
            }
        }

        IconToolButton {
            objectName: "alarm_dialog_close"
            Layout.alignment: Qt.AlignRight
            Layout.preferredWidth: 140
            Layout.preferredHeight: 44
            txt: qsTr("Close")
            fontPixelSize: 18
            onClicked: id_dialog.close()
        }
    }
}
