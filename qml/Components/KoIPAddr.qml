import QtQuick 2.15
import QtQuick.Layouts 1.15

// An IPv4 address as four frames; a click on one hands its text to `edit_digit_cb`
// (text, minimum, maximum, setter), whose caller decides when to set the new text.
GridLayout {
    id: address

    property string ip_addr: "192.168.0.1"
    property var edit_digit_cb: undefined
    // The four texts shown. The frames bind to them, so they show the address whenever
    // they are made: inside a page that loads asynchronously they come after this item.
    property var _parts: ["", "", "", ""]

    columns: 4
    // A layout inside a layout would fill the height by default: keep the row's own.
    Layout.fillHeight: false

    // A text of fewer than four parts keeps the address shown before.
    function _show(ip) {
        const parts = String(ip).split(".")
        if (parts.length >= 4)
            _parts = parts.slice(0, 4)
    }

    function _set_part(index, text) {
        const parts = _parts.slice()
        parts[index] = text
        ip_addr = parts.join(".")
    }

    onIp_addrChanged: _show(ip_addr)
    Component.onCompleted: _show(ip_addr)

    Repeater {
        model: 4

        KoLabelFrame {
            id: part
            objectName: "part" + index
            txt: address._parts[index]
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
                    address.edit_digit_cb(part.txt, 0, 255, function(text) { address._set_part(index, text) })
                }
            }
        }
    }
}
