import QtQuick 2.15
import Theme 1.0

// A value or alarm label: an optional icon over a text. play_alarm() pulses the
// background once; a click reports that the operator has seen the alarm.
Rectangle {
    id: root

    property color bkg_color: Qt.darker(Theme.colors.bg, 1.5)
    property color border_color: Qt.darker(Theme.colors.main, 2)
    property color alarm_color: Theme.colors.alarm_label
    property url icoSource: ""
    property int icoFillMode: Image.Stretch
    property alias text: label.text
    property alias txt_color: label.color
    property alias icoMirror: icon.mirror
    signal sg_click_alarmed()

    readonly property bool _has_icon: icoSource.toString() !== ""

    implicitWidth: 150
    implicitHeight: 50
    radius: 5
    border.width: 2
    border.color: border_color
    color: bkg_color

    // A hidden label does not pulse: nothing animates that nobody sees.
    function play_alarm() {
        if (!visible)
            return
        pulse.restart()
    }

    onVisibleChanged: {
        if (!visible)
            pulse.stop()
    }

    SequentialAnimation {
        id: pulse
        ColorAnimation { target: root; property: "color"; from: root.bkg_color; to: root.alarm_color; duration: 300 }
        ColorAnimation { target: root; property: "color"; from: root.alarm_color; to: root.bkg_color; duration: 300 }
        onStopped: root.color = Qt.binding(function () { return root.bkg_color })
    }

    Image {
        id: icon
        visible: root._has_icon
        source: root.icoSource
        fillMode: root.icoFillMode
        width: Math.min(root.width, root.height / 2) - 4
        height: width
        x: (root.width - width) / 2
        y: (root.height / 2 - height) / 2 + 2
        sourceSize.width: width
        sourceSize.height: height
        smooth: true
    }

    Text {
        id: label
        x: 4
        y: root._has_icon ? root.height / 2 : 2
        width: Math.max(1, root.width - 8)
        height: Math.max(1, (root._has_icon ? root.height / 2 : root.height) - 2)
        color: Theme.colors.main
        font.family: Theme.defaultFont
        font.bold: true
        font.pixelSize: 100
        fontSizeMode: Text.Fit
        minimumPixelSize: 1
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.sg_click_alarmed()
    }
}
