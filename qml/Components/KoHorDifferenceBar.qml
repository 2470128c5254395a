import QtQuick 2.15
import Theme 1.0
import Components 1.0

// The length difference of the two warps on a horizontal scale of ±maxValue metres; the
// half on the side of the longer warp is tinted in that side's colour. The button offers
// the next full scale by sg_max_value_chosen; its owner decides and sets maxValue.
Item {
    id: root
    // The bar mirrors its scale itself (is_hor_mirrored); its texts and its button keep
    // their reading order and places when the sides are swapped around it.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    property real currentValue: 0
    // Without a length from the meter there is no difference to point at: no pointer and
    // neither half tinted, rather than a difference of 0 m that no meter gave.
    property bool has_value: true
    property real maxValue: 15
    property bool is_hor_mirrored: false
    readonly property real correctedValue: {
        var limit = Math.max(0, maxValue - 0.5)
        var v = isNaN(currentValue) ? 0 : Math.min(Math.max(currentValue, -limit), limit)
        return is_hor_mirrored ? -v : v
    }
    property real font_pixel_size: 21
    property bool visual_effects: true
    signal refresh()
    signal sg_max_value_chosen(real _max_value)

    readonly property real step_big: maxValue > 0 ? width / (2 * maxValue) : 0
    readonly property real _tick_len: 0.1 * height
    readonly property real _scale_y: height * 0.62
    // -1 the left half is tinted, 1 the right one, 0 neither.
    readonly property int _longer_side: !has_value ? 0 : correctedValue > 0 ? 1 : (correctedValue < 0 ? -1 : 0)
    readonly property bool _effects: visual_effects
    readonly property color _right_color: is_hor_mirrored ? Theme.colors.l_tension : Theme.colors.r_tension
    readonly property color _left_color: is_hor_mirrored ? Theme.colors.r_tension : Theme.colors.l_tension

    implicitWidth: 400
    implicitHeight: 120

    onRefresh: {
        background.requestPaint()
        scale.requestPaint()
    }
    onMaxValueChanged: refresh()
    on_Longer_sideChanged: background.requestPaint()
    on_EffectsChanged: background.requestPaint()
    on_Right_colorChanged: background.requestPaint()
    on_Left_colorChanged: background.requestPaint()
    onFont_pixel_sizeChanged: scale.requestPaint()

    Connections {
        target: Theme
        function onChanged() {
            root.refresh()
            needle.requestPaint()
        }
    }

    Canvas {
        id: background
        anchors.fill: parent
        onPaint: {
            var ctx = getContext("2d")
            if (!ctx) {
                korv_log.debug("KoHorDifferenceBar.onPaint: Canvas не готов ")
                return
            }
            ctx.reset()
            var bg = Theme.colors.bg
            if (root._effects) {
                var fill = ctx.createLinearGradient(0, 0, 0, height)
                fill.addColorStop(0.2, bg)
                fill.addColorStop(0.5, Qt.lighter(bg, 1.5))
                fill.addColorStop(0.8, bg)
                ctx.fillStyle = fill
            } else {
                ctx.fillStyle = bg
            }
            ctx.beginPath()
            ctx.roundedRect(0, 0, width, height, 10, 10)
            ctx.fill()
            if (root._longer_side !== 0) {
                var side = root._longer_side > 0 ? root._right_color : root._left_color
                ctx.save()
                ctx.clip()
                ctx.fillStyle = Qt.rgba(side.r, side.g, side.b, 0.45)
                ctx.fillRect(root._longer_side > 0 ? width / 2 : 0, 0, width / 2, height)
                ctx.restore()
            }
        }
    }

    // Ticks every metre while they stay apart, numbers at a third of the scale.
    Canvas {
        id: scale
        anchors.fill: parent
        onPaint: {
            var ctx = getContext("2d")
            if (!ctx) {
                korv_log.debug("KoHorDifferenceBar.onPaint: Canvas не готов ")
                return
            }
            ctx.reset()
            if (root.step_big <= 0)
                return
            var cx = width / 2
            var y = root._scale_y
            var tick = root._tick_len
            var steps = [1, 2, 5, 10, 20, 50, 100]
            var minor = steps[steps.length - 1]
            for (var i = 0; i < steps.length; ++i) {
                if (steps[i] * root.step_big >= 6) {
                    minor = steps[i]
                    break
                }
            }
            var label = root.maxValue / 3
            ctx.strokeStyle = Theme.colors.main
            ctx.lineWidth = 2
            ctx.beginPath()
            ctx.moveTo(0, y)
            ctx.lineTo(width, y)
            ctx.stroke()
            ctx.lineWidth = 1
            ctx.beginPath()
            for (var m = 0; m <= root.maxValue + 1e-9; m += minor) {
                var major = Math.abs(m / label - Math.round(m / label)) < 1e-6
                var len = major ? tick * 1.6 : tick
                ctx.moveTo(cx + m * root.step_big, y)
                ctx.lineTo(cx + m * root.step_big, y - len)
                ctx.moveTo(cx - m * root.step_big, y)
                ctx.lineTo(cx - m * root.step_big, y - len)
            }
            ctx.stroke()

            var size = Math.max(1, Math.round(root.font_pixel_size * 0.8))
            ctx.fillStyle = Theme.colors.main
            ctx.font = size + "px \"" + Theme.numberFont + "\""
            ctx.textBaseline = "top"
            ctx.textAlign = "center"
            for (var k = -2; k <= 2; ++k) {
                var lx = cx + k * label * root.step_big
                ctx.fillText(String(Math.abs(Math.round(k * label))), lx, y + 4)
            }
        }
    }

    Row {
        id: titles
        x: 10
        y: 4
        spacing: 8
        readonly property real room: Math.max(1, root.width - max_button.width - 30)
        // Both texts shrink together when the bar is narrow.
        readonly property real fit: Math.min(1, room / Math.max(1, title_metrics.width + unit_metrics.width + spacing))
        TextMetrics { id: title_metrics; text: title.text; font.family: Theme.defaultFont; font.bold: true; font.pixelSize: root.font_pixel_size }
        TextMetrics { id: unit_metrics; text: unit.text; font.family: Theme.defaultFont; font.pixelSize: root.font_pixel_size * 0.7 }
        Text {
            id: title
            text: qsTr("Length Difference")
            color: Theme.colors.main
            font.family: Theme.defaultFont
            font.bold: true
            font.pixelSize: Math.max(6, root.font_pixel_size * titles.fit)
        }
        Text {
            id: unit
            anchors.baseline: title.baseline
            text: qsTr("metres")
            color: Theme.colors.main
            font.family: Theme.defaultFont
            font.pixelSize: Math.max(6, root.font_pixel_size * 0.7 * titles.fit)
        }
    }

    Canvas {
        id: needle
        objectName: "length_pointer"
        visible: root.has_value
        width: Math.max(10, root.height * 0.16)
        height: root._tick_len * 2.2
        x: root.width / 2 + root.step_big * root.correctedValue - width / 2
        y: root._scale_y - height
        onPaint: {
            var ctx = getContext("2d")
            if (!ctx) {
                korv_log.debug("KoHorDifferenceBar.onPaint: Canvas не готов ")
                return
            }
            ctx.reset()
            ctx.fillStyle = Theme.colors.trawl_graph
            ctx.beginPath()
            ctx.moveTo(0, 0)
            ctx.lineTo(width, 0)
            ctx.lineTo(width / 2, height)
            ctx.closePath()
            ctx.fill()
        }
    }

    SimpleToolButton {
        id: max_button
        objectName: "max_button"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 4
        width: 55
        height: 35
        txt: root.maxValue + " " + qsTr("m")
        fontPixelSize: 18
        radius_btn: 5
        width_border: 1
        onClicked: {
            root.sg_max_value_chosen(Limits.next_diff_len_range(root.maxValue))
            root.refresh()
        }
    }
}
