import QtQuick 2.15
import Theme 1.0

// A value or alarm label: an optional icon over a text. The page sets its alarm look
// from the alarm model: alarm_lit fills it with the alarm colour (flashing while
// unacknowledged, steady once acknowledged), alarm_active frames it in that colour while
// any of its alarms is not normal. A click reports that the operator has seen the alarm.
Rectangle {
    id: root

    property color bkg_color: Qt.darker(Theme.colors.bg, 1.5)
    property color border_color: Qt.darker(Theme.colors.main, 2)
    property color alarm_color: Theme.colors.alarm_label
    property url icoSource: ""
    property int icoFillMode: Image.Stretch
    property alias text: label.text
    property color txt_color: Theme.colors.main
    property alias icoMirror: icon.mirror
    property bool alarm_lit: false
    property bool alarm_active: false
    signal sg_click_alarmed()

    readonly property bool _has_icon: icoSource.toString() !== ""
    // On a light alarm colour (the day themes) the lit label's text turns dark, so a
    // side colour never sits on orange; on the dark night colours it keeps its colour.
    readonly property bool _light_alarm: 0.299 * alarm_color.r + 0.587 * alarm_color.g + 0.114 * alarm_color.b > 0.5

    implicitWidth: 150
    implicitHeight: 50
    radius: 5
    border.width: alarm_active ? 4 : 2
    border.color: alarm_active ? alarm_color : border_color
    color: alarm_lit ? alarm_color : bkg_color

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
        color: root.alarm_lit && root._light_alarm ? Qt.darker(Theme.colors.bg, 1.5) : root.txt_color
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
