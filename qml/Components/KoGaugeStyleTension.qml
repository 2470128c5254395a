import QtQuick 2.15
import QtQuick.Controls.Styles 1.4
import Theme 1.0

// Half-circle style of the tension difference gauge, in units of 1/20 t: the sector from
// zero to the value is tinted in the colour of the heavier warp.
CircularGaugeStyle {
    id: style

    property real currentValue: control.value
    property real maxValue: control.maximumValue
    property real minValue: control.minimumValue
    property bool is_hor_mirrored: false
    property bool visual_effects: true
    // False while no tension is known: no needle and no sector, rather than a needle at 0.
    property bool has_value: true

    readonly property bool _effects: visual_effects
    // Heavier starboard shows on the right, heavier port on the left, unless mirrored.
    readonly property color _positive_color: is_hor_mirrored ? Theme.colors.l_tension : Theme.colors.r_tension
    readonly property color _negative_color: is_hor_mirrored ? Theme.colors.r_tension : Theme.colors.l_tension

    minimumValueAngle: -90
    maximumValueAngle: 90
    tickmarkInset: outerRadius * 0.04
    minorTickmarkInset: outerRadius * 0.04
    labelInset: outerRadius * 0.2

    background: Item {
        id: background

        readonly property real _clip_height: height / 2 + 15

        // Glow and rim: change only with the size, the theme and the effects switch.
        Canvas {
            id: static_layer
            width: parent.width
            height: background._clip_height
            onPaint: {
                var ctx = getContext("2d")
                if (!ctx) {
                    korv_log.debug("KoGaugeStyleTension.onPaint: Canvas не готов ")
                    return
                }
                ctx.reset()
                var cx = background.width / 2, cy = background.height / 2
                var r = outerRadius
                if (style._effects) {
                    var glow = ctx.createRadialGradient(cx, cy, 0, cx, cy, 0.4 * r)
                    glow.addColorStop(0, Qt.lighter(Theme.colors.bg, 1.5))
                    glow.addColorStop(1, Theme.colors.bg)
                    ctx.fillStyle = glow
                    ctx.beginPath()
                    ctx.arc(cx, cy, 0.4 * r, 0, 2 * Math.PI)
                    ctx.fill()
                }
                ctx.strokeStyle = Theme.colors.main
                ctx.lineWidth = 2
                ctx.beginPath()
                ctx.arc(cx, cy, r - 1, 0, 2 * Math.PI)
                ctx.stroke()
            }
        }

        // The sector from zero, at the top, to the value. Its needle moves every frame of
        // an animation, and a canvas repainted that often costs more than the rest of the
        // screen; so one half disc is painted once and turned with the value, and the
        // quarter on the value's side cuts the sector out of it.
        Item {
            id: sector_quarter
            readonly property real _v: Math.min(Math.max(style.currentValue, style.minValue), style.maxValue)
            visible: _v !== 0 && style.has_value
            clip: true
            x: _v > 0 ? background.width / 2 : 0
            width: background.width / 2
            height: background.height / 2

            Canvas {
                id: half_disc
                readonly property real _radius: outerRadius - tickmarkInset
                // Room beyond the straight edge, so that edge is drawn smooth and stays
                // smooth when turned.
                readonly property int _margin: 2
                readonly property color _color: sector_quarter._v > 0 ? style._positive_color : style._negative_color
                width: Math.ceil(_radius) + 2 * _margin
                height: 2 * width
                // The middle of the straight edge stands on the gauge's centre.
                x: background.width / 2 - sector_quarter.x - (width - _margin)
                y: background.height / 2 - height / 2
                antialiasing: true
                // The left half disc turned by the value's angle covers the sector on the
                // right; turned half a turn further, the sector on the left.
                transform: Rotation {
                    origin.x: half_disc.width - half_disc._margin
                    origin.y: half_disc.height / 2
                    angle: valueToAngle(sector_quarter._v) + (sector_quarter._v > 0 ? 0 : 180)
                }
                on_ColorChanged: requestPaint()
                on_RadiusChanged: requestPaint()
                onPaint: {
                    var ctx = getContext("2d")
                    if (!ctx) {
                        korv_log.debug("KoGaugeStyleTension.onPaint: Canvas не готов ")
                        return
                    }
                    ctx.reset()
                    var cx = width - _margin, cy = height / 2
                    var side = _color
                    if (style._effects) {
                        var fill = ctx.createRadialGradient(cx, cy, 0.5 * outerRadius, cx, cy, 0.6 * outerRadius)
                        fill.addColorStop(0, Qt.rgba(side.r, side.g, side.b, 0))
                        fill.addColorStop(1, side)
                        ctx.fillStyle = fill
                    } else {
                        ctx.fillStyle = Qt.rgba(side.r, side.g, side.b, 0.5)
                    }
                    ctx.beginPath()
                    ctx.moveTo(cx, cy)
                    ctx.arc(cx, cy, _radius, Math.PI / 2, 3 * Math.PI / 2, false)
                    ctx.closePath()
                    ctx.fill()
                }
            }
        }

        Connections {
            target: style
            function on_EffectsChanged() {
                static_layer.requestPaint()
                half_disc.requestPaint()
            }
        }
        Connections {
            target: Theme
            function onChanged() {
                static_layer.requestPaint()
                half_disc.requestPaint()
            }
        }

        // A gauge too small to write its title readably goes without.
        Column {
            visible: outerRadius * 0.13 >= 10
            anchors.horizontalCenter: parent.horizontalCenter
            y: parent.height / 5
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Tension\nDifference")
                color: Theme.colors.main
                font.family: Theme.defaultFont
                font.bold: true
                font.pixelSize: Math.max(1, outerRadius * 0.13)
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("tonn")
                color: Theme.colors.main
                font.family: Theme.defaultFont
                font.bold: true
                font.pixelSize: Math.max(10, outerRadius * 0.07)
            }
        }
    }

    tickmark: Rectangle {
        implicitWidth: outerRadius * 0.02
        implicitHeight: outerRadius * 0.06
        antialiasing: true
        color: Theme.colors.main
    }

    minorTickmark: Rectangle {
        implicitWidth: outerRadius * 0.01
        implicitHeight: outerRadius * 0.03
        antialiasing: true
        color: Theme.colors.main
    }

    // Numbers in the number font, the unit in the default one (the number font has no
    // Cyrillic letters).
    tickmarkLabel: Row {
        // The number before its unit, whichever side the gauge stands on.
        LayoutMirroring.enabled: false
        readonly property real _v: Math.round(styleData.value * 1000) / 1000
        readonly property real _size: _v === 0 ? Math.max(11, outerRadius * 0.15)
                                    : (Math.abs(_v) % 20 === 0 ? Math.max(10, outerRadius * 0.12)
                                                               : Math.max(10, outerRadius * 0.09))
        Text {
            id: label_number
            text: _v === 0 ? "0" : String(Math.round(Math.abs(_v) / 20 * 1000) / 1000)
            color: Theme.colors.main
            font.family: Theme.numberFont
            font.pixelSize: _size
        }
        Text {
            visible: _v !== 0
            anchors.baseline: label_number.baseline
            text: qsTr("t")
            color: Theme.colors.main
            font.family: Theme.defaultFont
            font.pixelSize: _size
        }
    }

    needle: Canvas {
        id: needle_canvas
        visible: style.has_value
        implicitWidth: outerRadius * 0.06
        implicitHeight: outerRadius - 1.25 * tickmarkInset
        onPaint: {
            var ctx = getContext("2d")
            if (!ctx) {
                korv_log.debug("KoGaugeStyleTension.onPaint: Canvas не готов ")
                return
            }
            ctx.reset()
            var tip = outerRadius * 0.02
            ctx.fillStyle = Theme.colors.trawl_graph
            ctx.beginPath()
            ctx.moveTo(0, height)
            ctx.lineTo(width, height)
            ctx.lineTo((width + tip) / 2, 0)
            ctx.lineTo((width - tip) / 2, 0)
            ctx.closePath()
            ctx.fill()
        }
        Connections {
            target: Theme
            function onChanged() { needle_canvas.requestPaint() }
        }
    }

    foreground: Item {
        Rectangle {
            anchors.centerIn: parent
            width: 30
            height: 30
            radius: 10
            color: Qt.darker(Theme.colors.main, 2)
            border.color: Theme.colors.light_needle
            border.width: 2
        }
    }
}
