import QtQuick 2.15
import QtQuick.Layouts 1.15

// An IPv4 address as four frames; a click on one hands its text to `edit_digit_cb`
// (text, minimum, maximum, setter), whose caller decides when to set the new text.
GridLayout {
    id: address

    property string ip_addr: "192.168.0.1"
    property var edit_digit_cb: undefined

    columns: 4
    // A layout inside a layout would fill the height by default: keep the row's own.
    Layout.fillHeight: false

    function set_ip(ip) {
        const parts = String(ip).split(".")
        // Before the frames exist, completion sets them.
        if (parts.length < 4 || parts_repeater.count < 4)
            return
        for (let i = 0; i < 4; ++i)
            parts_repeater.itemAt(i).txt = parts[i]
    }

    function udate_ip() {
        const texts = []
        for (let i = 0; i < 4; ++i)
            texts.push(parts_repeater.itemAt(i).txt)
        ip_addr = texts.join(".")
    }

    onIp_addrChanged: set_ip(ip_addr)

    Repeater {
        id: parts_repeater
        model: 4

        KoLabelFrame {
            id: part
            objectName: "part" + index
            radius: 4
            Layout.minimumHeight: 30
            Layout.preferredHeight: 30
            Layout.fillWidth: true
            Layout.fillHeight: true

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.IBeamCursor
                onClicked: {
                    if (typeof address.edit_digit_cb !== "function")
                        return
                    address.edit_digit_cb(part.txt, 0, 255, function(text) {
                        part.txt = text
                        address.udate_ip()
                    })
                }
            }
        }
    }

    Component.onCompleted: set_ip(ip_addr)
}
