import QtQuick 2.15
import Theme 1.0

// A warp's tension as a vertical tank with a scale in tonnes and a full-scale choice at
// the top. The level is plain rectangles, so a new value moves geometry only; the scale
// canvas repaints when the range, the size or the theme change.
Item {
    id: root
    // The tank is drawn the same on either side of the screen.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    property real min: 0
    property real max: 5
    readonly property real diff: max - min
    property real value: 0
    readonly property real corr_value: isNaN(value) ? min : Math.min(Math.max(value, min), max)
    property bool enable_combo: true
    // No reading to show: no fill and no level line, and the tube says so, so that an
    // empty tank never passes for a slack warp.
    property bool no_data: false
    property color color_border: "#ffffff"
    property color color_font: "#000000"
    property color color_tank_dark_main: "#325125"
    property color color_tank_light_main: "#a5cd38"
    property color color_tank_dark_empty: "#919db2"
    property color color_tank_light_empty: "#ffffff"
    property color color_border_top_alarm: "#cc6600"
    property color color_border_bottom_alarm: "#9900cc"
    property real font_pixel_size: 43
    // The full-scale choice's band at the top; a user of the tank may keep more room
    // above the scale (height_unused) for a line of its own under that band.
    property real header_height: 40
    property real height_unused: header_height
    readonly property real height_control: height - height_unused
    readonly property real step_big: diff > 0 ? height_control / diff : 0
    readonly property real bar_tick_len: 0.2 * width
    readonly property real spacing: 2

    // The tube takes the left part, the scale the rest.
    readonly property real _tube_width: Math.round(width * 0.5)
    readonly property var _full_scales: ["2.5", "5", "10", "15", "25"]

    implicitWidth: 140
    implicitHeight: 160

    function repaint_all() {
        scale_canvas.requestPaint()
    }

    // Linear: max at height_unused, min at the bottom.
    function get_ypos_value(value, height) {
        if (diff <= 0)
            return height
        return height_unused + (max - value) / diff * (height - height_unused)
    }

    function _label_text(v) {
        return String(Math.round(v * 10) / 10)
    }

    function _select_full_scale() {
        combo.currentIndex = _full_scales.indexOf(String(max))
    }

    onMaxChanged: {
        _select_full_scale()
        repaint_all()
    }
    onMinChanged: repaint_all()
    onColor_fontChanged: repaint_all()
    onColor_borderChanged: repaint_all()
    onFont_pixel_sizeChanged: repaint_all()
    Component.onCompleted: _select_full_scale()

    Connections {
        target: Theme
        function onChanged() { root.repaint_all() }
    }

    KoComboBox {
        id: combo
        x: 0
        y: 0
        width: root.width
        height: Math.max(1, root.header_height - 4)
        enabled: root.enable_combo
        model: root._full_scales
        text_si: qsTr(" t")
        font.pixelSize: Math.max(1, root.font_pixel_size * 2)
        onActivated: root.max = Number(root._full_scales[index])
    }

    Rectangle {
        id: tube_empty
        x: 0
        y: root.height_unused
        width: root._tube_width
        height: Math.max(0, root.height_control)
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: root.color_tank_dark_empty }
            GradientStop { position: 0.3; color: root.color_tank_light_empty }
            GradientStop { position: 0.7; color: root.color_tank_light_empty }
            GradientStop { position: 1.0; color: root.color_tank_dark_empty }
        }
    }

    Rectangle {
        id: tube_filled
        readonly property real level_y: root.get_ypos_value(root.corr_value, root.height)
        visible: !root.no_data
        x: 0
        y: level_y
        width: root._tube_width
        height: Math.max(0, root.height - level_y)
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: root.color_tank_dark_main }
            GradientStop { position: 0.3; color: root.color_tank_light_main }
            GradientStop { position: 0.7; color: root.color_tank_light_main }
            GradientStop { position: 1.0; color: root.color_tank_dark_main }
        }
    }

    Rectangle {
        id: level_line
        visible: !root.no_data
        x: 0
        y: Math.min(tube_filled.level_y, root.height - height)
        width: root._tube_width
        height: 2
        color: root.color_border
    }

    // Written up the tube, so that it fits a narrow tank; turned about its centre.
    Text {
        id: no_data_caption
        objectName: "no_data_caption"
        visible: root.no_data
        width: Math.max(1, root.height_control - 8)
        height: Math.max(1, root._tube_width - 4)
        x: (root._tube_width - width) / 2
        y: root.height_unused + (root.height_control - height) / 2
        rotation: -90
        text: qsTr("NO DATA")
        color: root.color_font
        font.family: Theme.defaultFont
        font.bold: true
        font.pixelSize: Math.max(10, height * 0.8)
        fontSizeMode: Text.Fit
        minimumPixelSize: 10
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    Canvas {
        id: scale_canvas
        x: 0
        y: root.height_unused
        width: root.width
        height: Math.max(1, root.height_control)

        onPaint: {
            var ctx = getContext("2d")
            if (!ctx) {
                korv_log.debug("TankBar.onPaint: Canvas не готов ")
                return
            }
            ctx.reset()
            if (root.diff <= 0 || root.step_big <= 0)
                return
            var line_x = root._tube_width + 0.5
            var tick_len = root.bar_tick_len
            var ypos = function (v) { return (root.max - v) * root.step_big }

            ctx.strokeStyle = root.color_font
            ctx.lineWidth = 2
            ctx.beginPath()
            ctx.moveTo(0, 1)
            ctx.lineTo(line_x + tick_len, 1)
            ctx.moveTo(line_x, 0)
            ctx.lineTo(line_x, height)
            ctx.stroke()

            var division = root.max < 5 ? 0.5 : 1
            // Whatever the range, no more divisions than the height can show.
            while (division * root.step_big < 3)
                division *= 2
            var division_px = division * root.step_big
            var minor = division_px > 40
            for (var v = root.max - division; v >= root.min - 1e-9; v -= division) {
                var y = ypos(v)
                ctx.lineWidth = 3
                ctx.beginPath()
                ctx.moveTo(line_x, y)
                ctx.lineTo(line_x + tick_len, y)
                ctx.stroke()
                ctx.lineWidth = 1
                var half = ypos(v + division / 2)
                ctx.beginPath()
                ctx.moveTo(line_x + 0.15 * tick_len, half)
                ctx.lineTo(line_x + 0.85 * tick_len, half)
                if (minor) {
                    for (var m = 1; m < 10; ++m) {
                        if (m === 5)
                            continue
                        var my = ypos(v + division * m / 10)
                        ctx.moveTo(line_x + 0.3 * tick_len, my)
                        ctx.lineTo(line_x + 0.7 * tick_len, my)
                    }
                }
                ctx.stroke()
            }

            var label_step = root.max / 5 >= 1 ? root.max / 5 : division
            var labels = []
            for (var lv = root.max; lv >= root.min - 1e-9 && labels.length <= 10; lv -= label_step)
                labels.push(lv)
            // Twice the scale font, smaller where the widest number would not fit beside
            // the ticks.
            var room = width - (line_x + tick_len + root.spacing) - 1
            var size = Math.max(1, Math.round(root.font_pixel_size * 2))
            var font_of = function (px) { return "bold " + px + "px \"" + Theme.defaultFont + "\"" }
            var widest = 0
            ctx.font = font_of(size)
            for (var w = 0; w < labels.length; ++w)
                widest = Math.max(widest, ctx.measureText(_label_text(labels[w])).width)
            if (widest > room && widest > 0)
                size = Math.max(6, Math.floor(size * room / widest))
            ctx.font = font_of(size)
            ctx.textBaseline = "middle"
            // The numbers over the tube get a dark rim so that they read on any fill.
            ctx.lineWidth = 3
            ctx.lineJoin = "round"
            ctx.strokeStyle = Qt.darker(root.color_tank_dark_empty, 2)
            ctx.fillStyle = root.color_font
            for (var n = 0; n < labels.length; ++n) {
                var text = _label_text(labels[n])
                var ly = Math.min(Math.max(ypos(labels[n]), size / 2), height - size / 2)
                if (n % 2 === 0) {
                    ctx.textAlign = "left"
                    ctx.fillText(text, line_x + tick_len + root.spacing, ly)
                } else {
                    ctx.textAlign = "right"
                    ctx.strokeText(text, line_x - root.spacing - 1, ly)
                    ctx.fillText(text, line_x - root.spacing - 1, ly)
                }
            }
        }
    }
}
