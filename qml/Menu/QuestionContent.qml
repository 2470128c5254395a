import QtQuick 2.15
import Theme 1.0
import "qrc:/imports/Components"

// The inside of a question dialog, below its title band (the dialog's padding keeps it
// clear): the question in the space above the buttons, the answering button at the
// bottom left and the declining one at the bottom right.
Item {
    id: id_content
    property alias text: id_question.text
    property string text_yes: ""
    property string text_no: ""
    signal yes()
    signal no()
    anchors.fill: parent

    Text {
        id: id_question
        objectName: "question_text"
        x: 10
        width: parent.width - 20
        height: Math.max(1, parent.height - 40 - 2 * 10)
        font.family: Theme.defaultFont
        font.pixelSize: 25
        font.bold: true
        fontSizeMode: Text.Fit
        minimumPixelSize: 10
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: Theme.colors.main
    }
    SimpleToolButton {
        objectName: "button_yes"
        width: 100
        height: 40
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 10
        txt: id_content.text_yes
        fontPixelSize: 25
        radius_btn: 10
        width_border: 1
        onClicked: id_content.yes()
    }
    SimpleToolButton {
        objectName: "button_no"
        width: 100
        height: 40
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 10
        txt: id_content.text_no
        fontPixelSize: 25
        radius_btn: 10
        width_border: 1
        onClicked: id_content.no()
    }
}
