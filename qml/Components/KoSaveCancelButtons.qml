import QtQuick 2.15
import QtQuick.Layouts 1.15

// The save and cancel buttons of a settings page that edits a snapshot: stacked in a
// column, or side by side with `columns` 2; both enabled while there is a change.
GridLayout {
    id: id_buttons

    property bool changed: false
    property string save_text: ""
    property string cancel_text: ""
    // The buttons' object names are this followed by "_save" and "_cancel".
    property string name_prefix: ""
    property int button_height: 50

    signal sg_save()
    signal sg_cancel()

    columns: 1
    columnSpacing: 5
    rowSpacing: 5

    KoActionButton {
        objectName: id_buttons.name_prefix + "_save"
        txt: id_buttons.save_text
        enabled: id_buttons.changed
        fontPixelSize: 22
        Layout.fillWidth: true
        Layout.preferredHeight: id_buttons.button_height
        onClicked: id_buttons.sg_save()
    }
    KoActionButton {
        objectName: id_buttons.name_prefix + "_cancel"
        txt: id_buttons.cancel_text
        enabled: id_buttons.changed
        fontPixelSize: 22
        Layout.fillWidth: true
        Layout.preferredHeight: id_buttons.button_height
        onClicked: id_buttons.sg_cancel()
    }
}
