import QtQuick 2.15
import QtQuick.Controls.Styles 1.4
import Theme 1.0

// Style of the speed gauge, open at the bottom. It draws the scale, its numbers and two
// arcs from the vessel speed by each warp's block speed; the needles are separate
// items of the gauge.
CircularGaugeStyle {
    id: style

    property real currentValue: control.value
    property real maxValue: control.maximumValue
    property real minValue: control.minimumValue
    property real valueFrom: 3
    property real leftValueAdd: 0
    property real rightValueAdd: 0
    signal refresh()

    onCurrentValueChanged: refresh()
    onMaxValueChanged: refresh()
    onMinValueChanged: refresh()
    onValueFromChanged: refresh()
    onLeftValueAddChanged: refresh()
    onRightValueAddChanged: refresh()

    minimumValueAngle: -130
    maximumValueAngle: 130
    tickmarkInset: outerRadius * 0.04
    minorTickmarkInset: outerRadius * 0.04
    labelInset: outerRadius * 0.4

    // Canvas degrees, clockwise from the positive x axis.
    function value_to_deg(v) {
        if (v > maxValue)
            return 400
        if (v < 0 || maxValue <= 0)
            return 140
        return 140 + 260 * v / maxValue
    }

    function _rad(deg) { return deg * Math.PI / 180 }

    background: Canvas {
        id: background
        onPaint: {
            var ctx = getContext("2d")
            if (!ctx) {
                korv_log.debug("KoGaugeStyleSpeed.onPaint: Canvas не готов ")
                return
            }
            ctx.reset()
            var cx = width / 2, cy = height / 2
            var arcs = [
                { radius: outerRadius - 2.8 * tickmarkInset, add: style.leftValueAdd, color: Theme.colors.l_tension },
                { radius: outerRadius - 4.8 * tickmarkInset, add: style.rightValueAdd, color: Theme.colors.r_tension }
            ]
            ctx.lineWidth = 10
            for (var i = 0; i < arcs.length; ++i) {
                if (arcs[i].add === 0)
                    continue
                var from = style._rad(style.value_to_deg(style.valueFrom))
                var to = style._rad(style.value_to_deg(style.valueFrom + arcs[i].add))
                ctx.strokeStyle = arcs[i].color
                ctx.beginPath()
                ctx.arc(cx, cy, arcs[i].radius, from, to, arcs[i].add < 0)
                ctx.stroke()
            }
            ctx.lineWidth = 2
            ctx.strokeStyle = Theme.colors.main
            ctx.beginPath()
            ctx.arc(cx, cy, outerRadius - tickmarkInset, style._rad(140), style._rad(40), false)
            ctx.stroke()
        }
        Connections {
            target: style
            function onRefresh() { background.requestPaint() }
        }
        Connections {
            target: Theme
            function onChanged() { background.requestPaint() }
        }

        // Between the numbers of both ends of the scale; a gauge too small to write them
        // readably goes without.
        Column {
            visible: outerRadius * 0.11 >= 10
            anchors.horizontalCenter: parent.horizontalCenter
            y: parent.height * 0.62
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                width: outerRadius * 0.8
                height: outerRadius * 0.11 * 1.4
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Trawl Speed")
                color: Theme.colors.main
                font.family: Theme.defaultFont
                font.bold: true
                font.pixelSize: outerRadius * 0.11
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("kn")
                color: Theme.colors.main
                font.family: Theme.defaultFont
                font.bold: true
                font.pixelSize: Math.max(10, outerRadius * 0.09)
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

    tickmarkLabel: Text {
        text: Math.round(styleData.value * 1000) / 1000
        color: Theme.colors.main
        font.family: Theme.numberFont
        font.pixelSize: Math.max(10, outerRadius * 0.17)
    }

    needle: null
    foreground: null
}
