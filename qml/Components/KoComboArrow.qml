import QtQuick 2.15
import Theme 1.0

// The drop-down triangle of the combo boxes, drawn on a canvas in the theme's colours.
Canvas {
    id: arrow

    property bool pressed: false
    // The origin written to the log when the canvas cannot paint yet.
    property string owner: "KoComboBox"

    width: 30
    height: 8
    contextType: "2d"

    onPressedChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        if (!ctx) {
            korv_log.debug(owner + ".onPaint: Canvas не готов ")
            return
        }
        ctx.reset()
        ctx.moveTo(0, 0)
        ctx.lineTo(22, 0)
        ctx.lineTo(11, height)
        ctx.closePath()
        ctx.fillStyle = pressed ? Theme.colors.light : Theme.colors.main
        ctx.fill()
    }
}
