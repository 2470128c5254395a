import QtQuick 2.15
import Theme 1.0

// A needle drawn as a triangle from the middle of its bottom edge to its top, turned
// about that bottom point. Placed inside a circular gauge it takes the gauge's maximum,
// so the needle and the scale always agree.
Canvas {
    id: root

    property real value: 0
    property color col: Theme.colors.dark_needle
    property real min_deg: 140
    property real max_deg: 400
    property real max_val: (parent && parent.maximumValue !== undefined) ? parent.maximumValue : 20

    implicitWidth: 10
    implicitHeight: 40
    transformOrigin: Item.Bottom
    rotation: 90 + value_to_deg(value)

    function value_to_deg(v) {
        if (v > max_val)
            return max_deg
        if (v < 0 || max_val <= 0)
            return min_deg
        return min_deg + (max_deg - min_deg) * v / max_val
    }

    onColChanged: requestPaint()
    onPaint: {
        var ctx = getContext("2d")
        if (!ctx) {
            korv_log.debug("KoGaugeNeedle.onPaint: Canvas не готов ")
            return
        }
        ctx.reset()
        ctx.fillStyle = col
        ctx.beginPath()
        ctx.moveTo(0, height)
        ctx.lineTo(width, height)
        ctx.lineTo(width / 2, 0)
        ctx.closePath()
        ctx.fill()
    }

    Connections {
        target: Theme
        function onChanged() { root.requestPaint() }
    }
}
