import QtQuick 2.15
import QtQuick.Controls 2.15
import Theme 1.0
import Components 1.0

// Marks the present second with a kind and, where a keyboard is at hand, a short text:
// one press of a kind sets the marker and closes.
KoDialogWindow {
    id: id_marker_dialog
    objectName: "marker_dialog"

    // The kinds offered (the tow book's values), their names and the book's answer.
    property var kinds: []
    property var kind_name: function (kind) { return "" }
    // Called with (kind, text); returns whether the marker was set.
    property var set_marker: function (kind, text) { return false }
    property bool failed: false

    title_dialog: qsTr("Mark this moment")
    width: 520
    height: 300
    anchors.centerIn: Overlay.overlay
    onAboutToShow: {
        id_text.text = ""
        failed = false
    }

    function choose(kind) {
        if (set_marker(kind, id_text.text)) {
            close()
            return
        }
        failed = true
    }

    Column {
        anchors.fill: parent
        spacing: 10
        Row {
            spacing: 8
            anchors.horizontalCenter: parent.horizontalCenter
            Repeater {
                model: id_marker_dialog.kinds
                delegate: SimpleToolButton {
                    objectName: "marker_kind_" + modelData
                    width: 92
                    height: 110
                    radius_btn: 5
                    width_border: 2
                    onClicked: id_marker_dialog.choose(modelData)
                    Column {
                        anchors.centerIn: parent
                        spacing: 4
                        Image {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 56
                            height: 56
                            source: Theme.icoMarkKinds[modelData] || ""
                            sourceSize.width: 56
                            sourceSize.height: 56
                        }
                        Text {
                            width: 88
                            horizontalAlignment: Text.AlignHCenter
                            text: id_marker_dialog.kind_name(modelData)
                            color: Theme.colors.main
                            font.family: Theme.defaultFont
                            font.bold: true
                            font.pixelSize: 16
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 10
                        }
                    }
                }
            }
        }
        TextField {
            id: id_text
            objectName: "marker_text"
            width: parent.width
            height: 44
            maximumLength: 200
            placeholderText: qsTr("Short text (optional)")
            placeholderTextColor: Qt.darker(Theme.colors.main, 1.6)
            color: Theme.colors.main
            font.pixelSize: 20
            background: Rectangle {
                color: Qt.darker(Theme.colors.bg, 1.5)
                border.color: id_text.activeFocus ? Theme.colors.light : Theme.colors.focus
                border.width: 2
                radius: 5
            }
        }
        Text {
            objectName: "marker_failed"
            visible: id_marker_dialog.failed
            width: parent.width
            text: qsTr("The marker could not be written to the tow log.")
            color: Theme.colors.alarm
            font.family: Theme.defaultFont
            font.pixelSize: 16
            wrapMode: Text.WordWrap
        }
    }
}
