import QtQuick 2.15
import Theme 1.0
import KoTension 1.0

// A warp's tension trend: an arrow up or down (a level bar while steady) and the rate
// in tonnes per minute. While `valid` is false it shows a dash and no arrow: no trend is
// known.
Item {
    id: root

    property bool valid: false
    property real value: 0          // tonnes per minute
    property int direction: TensionWatch.Steady
    property color color_text: Theme.colors.main

    readonly property string _shape: !valid ? "" : direction === TensionWatch.Rising ? "up"
                                   : direction === TensionWatch.Falling ? "down" : "level"
    readonly property real _unit: Math.max(1, height)

    implicitWidth: 110
    implicitHeight: 36

    Canvas {
        id: arrow
        objectName: "trend_arrow"
        x: 2
        width: Math.round(root._unit * 0.6)
        height: root._unit
        visible: root._shape !== ""
        property string shape: root._shape
        property color fill: root.color_text
        onShapeChanged: requestPaint()
        onFillChanged: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            var ctx = getContext("2d")
            if (!ctx)
                return
            ctx.reset()
            ctx.fillStyle = fill
            var w = width, h = height
            ctx.beginPath()
            if (shape === "up") {
                ctx.moveTo(w / 2, h * 0.1); ctx.lineTo(w, h * 0.55); ctx.lineTo(w * 0.68, h * 0.55)
                ctx.lineTo(w * 0.68, h * 0.9); ctx.lineTo(w * 0.32, h * 0.9); ctx.lineTo(w * 0.32, h * 0.55)
                ctx.lineTo(0, h * 0.55)
            } else if (shape === "down") {
                ctx.moveTo(w / 2, h * 0.9); ctx.lineTo(w, h * 0.45); ctx.lineTo(w * 0.68, h * 0.45)
                ctx.lineTo(w * 0.68, h * 0.1); ctx.lineTo(w * 0.32, h * 0.1); ctx.lineTo(w * 0.32, h * 0.45)
                ctx.lineTo(0, h * 0.45)
            } else if (shape === "level") {
                ctx.rect(0, h * 0.4, w, h * 0.2)
            }
            ctx.closePath()
            ctx.fill()
        }
    }

    Text {
        id: number
        objectName: "trend_text"
        anchors.left: arrow.right
        anchors.leftMargin: 4
        anchors.right: parent.right
        height: Math.round(root._unit * 0.62)
        text: root.valid ? (root.value > 0 ? "+" : "") + root.value.toFixed(1) : "—"
        opacity: root.valid ? 1 : 0.5
        color: root.color_text
        font.family: Theme.defaultFont
        font.bold: true
        font.pixelSize: Math.max(10, root._unit * 0.58)
        // Fitted both ways: the bold digits are taller than their line otherwise.
        fontSizeMode: Text.Fit
        minimumPixelSize: 10
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
    }

    Text {
        objectName: "trend_unit"
        anchors.left: number.left
        anchors.right: parent.right
        anchors.top: number.bottom
        anchors.bottom: parent.bottom
        text: qsTr("t/min")
        visible: root.valid
        color: root.color_text
        font.family: Theme.defaultFont
        font.pixelSize: Math.max(8, root._unit * 0.3)
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignTop
    }
}
