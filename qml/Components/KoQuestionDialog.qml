import QtQuick 2.15
import Theme 1.0

// A yes/no question: the question in the space above the buttons, the answering button at
// the bottom left and the declining one at the bottom right. Either button closes the
// dialog, then the dialog emits the answer.
KoDialogWindow {
    id: id_question

    property string text: ""
    property string text_yes: "Yes"
    property string text_no: ""

    signal yes()
    signal no()

    width: 400
    height: 200

    Item {
        anchors.fill: parent

        Text {
            objectName: "question_text"
            x: 10
            width: parent.width - 20
            height: Math.max(1, parent.height - 40 - 2 * 10)
            text: id_question.text
            font.family: Theme.defaultFont
            font.pixelSize: 25
            font.bold: true
            fontSizeMode: Text.Fit
            minimumPixelSize: 10
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: Theme.colors.main
        }
        KoActionButton {
            objectName: "button_yes"
            width: 100
            height: 40
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.margins: 10
            txt: id_question.text_yes
            onClicked: {
                id_question.close()
                id_question.yes()
            }
        }
        KoActionButton {
            objectName: "button_no"
            width: 100
            height: 40
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 10
            txt: id_question.text_no
            onClicked: {
                id_question.close()
                id_question.no()
            }
        }
    }
}
