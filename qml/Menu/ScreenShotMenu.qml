import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Theme 1.0
import Components 1.0

// The screenshot browser: one picture at a time, oldest first, with delete and the
// folder in the desktop's file browser.
Item {
    id: id_screenshots
    property var model: []
    property int idx: -1
    property string error_text: ""
    // Lets the picture go before its file is deleted.
    property bool deleting: false
    readonly property bool selected: idx >= 0 && idx < model.length

    function reload() {
        model = data_settings.get_screenshots_list()
    }
    function previous() {
        if (model.length > 0)
            idx = idx <= 0 ? model.length - 1 : idx - 1
    }
    function next() {
        if (model.length > 0)
            idx = idx < 0 || idx >= model.length - 1 ? 0 : idx + 1
    }
    // After a deletion the picture that took its place is shown, or the one before it
    // when the last picture went.
    function delete_selected() {
        var path = model[idx]
        deleting = true
        if (!data_settings.remove_screenshot_file(path))
            error_text = qsTr("The screenshot could not be deleted.")
        else
            error_text = ""
        var kept = idx
        reload()
        idx = Math.min(kept, model.length - 1)
        deleting = false
    }

    Component.onCompleted: {
        reload()
        if (model.length > 0)
            idx = 0
    }

    PageText {
        id: id_caption
        objectName: "screenshot_caption"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: id_screenshots.selected ? 40 : parent.height
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.bold: true
        font.pixelSize: 50
        fontSizeMode: Text.Fit
        minimumPixelSize: 1
        text: !id_screenshots.selected ? qsTr("No Screenshots Data")
            : id_picture.status === Image.Ready ? id_screenshots.model[id_screenshots.idx]
            : qsTr("Loading...")
    }

    Image {
        id: id_picture
        objectName: "screenshot_picture"
        anchors.top: id_caption.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        cache: false
        visible: id_screenshots.selected
        source: id_screenshots.selected && !id_screenshots.deleting ? data_settings.get_screenshot_url(id_screenshots.model[id_screenshots.idx]) : ""
    }

    PageText {
        objectName: "screenshot_error"
        anchors.bottom: id_buttons.top
        anchors.horizontalCenter: parent.horizontalCenter
        visible: id_screenshots.error_text !== ""
        text: id_screenshots.error_text
        color: Theme.colors.alarm
        font.pixelSize: 25
    }

    Row {
        id: id_buttons
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: 10
        spacing: 10
        visible: id_screenshots.selected
        SimpleToolButton {
            objectName: "screenshot_delete"
            width: 80
            height: 80
            radius_btn: 10
            width_border: 2
            icoSource: Theme.icoTrash
            icoFillMode: Image.PreserveAspectFit
            onClicked: id_dialog_delete.open()
        }
        SimpleToolButton {
            objectName: "screenshot_folder"
            width: 80
            height: 80
            radius_btn: 10
            width_border: 2
            icoSource: Theme.icoFolder
            icoFillMode: Image.PreserveAspectFit
            onClicked: data_settings.open_screenshots_folder()
        }
    }

    SimpleToolButton {
        objectName: "screenshot_left"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 80
        height: 300
        opacity: 0.5
        visible: id_screenshots.model.length >= 2
        txt: "<"
        fontPixelSize: 60
        radius_btn: 10
        onClicked: id_screenshots.previous()
    }
    SimpleToolButton {
        objectName: "screenshot_right"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 80
        height: 300
        opacity: 0.5
        visible: id_screenshots.model.length >= 2
        txt: ">"
        fontPixelSize: 60
        radius_btn: 10
        onClicked: id_screenshots.next()
    }

    KoQuestionDialog {
        id: id_dialog_delete
        objectName: "dialog_delete_screenshot"
        title_dialog: qsTr("Delete Screenshot")
        text: qsTr("Do you want to\ndelete screenshot?")
        text_yes: qsTr("Delete")
        text_no: qsTr("Cancel")
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? (parent.height - height) / 2 : 0
        onYes: id_screenshots.delete_selected()
    }
}
