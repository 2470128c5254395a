import QtQuick 2.15
import QtQuick.Extras 1.4
import QtTest 1.15
import Components 1.0
import Theme 1.0

// Which warp's colour shows where: the heavier or longer warp tints its own side, and
// mirroring the screen (starboard on the left) moves the tint with the warp. Read from
// the rendered pictures in the day theme, where port is red and starboard green.
TestCase {
    id: test
    name: "InstrumentSides"
    when: windowShown
    visible: true
    width: 620
    height: 500

    Component {
        id: gauge_component
        Rectangle {
            width: 600
            height: 350
            color: "black"
            property alias gauge: gauge
            CircularGauge {
                id: gauge
                anchors.fill: parent
                minimumValue: -20
                maximumValue: 20
                style: KoGaugeStyleTension { labelStepSize: 5; tickmarkStepSize: 5 }
            }
        }
    }

    Component {
        id: bar_component
        KoHorDifferenceBar { width: 600; height: 120 }
    }

    function init() {
        Theme.themeChoosed = 0
    }

    function grab(item) {
        waitForRendering(item)
        var picture
        item.grabToImage(function (result) { picture = result.image })
        tryVerify(function () { return picture !== undefined })
        return picture
    }

    // "port", "starboard" or "neither", by the dominant channel of a pixel.
    function side_colour(picture, x, y) {
        var c = ko_test.pixel(picture, x, y)
        if (c.g > c.r + 0.15)
            return "starboard"
        if (c.r > c.g + 0.15)
            return "port"
        return "neither"
    }

    function test_tension_sector_colour_data() {
        return [
            { tag: "starboard heavier", value: 10, range: 20, mirrored: false, effects: true, colour: "starboard" },
            { tag: "port heavier", value: -10, range: 20, mirrored: false, effects: true, colour: "port" },
            { tag: "starboard heavier, mirrored", value: 10, range: 20, mirrored: true, effects: true, colour: "port" },
            { tag: "port heavier, mirrored", value: -10, range: 20, mirrored: true, effects: true, colour: "starboard" },
            { tag: "beyond the range", value: 35, range: 20, mirrored: false, effects: true, colour: "starboard" },
            { tag: "without effects", value: -10, range: 20, mirrored: false, effects: false, colour: "port" },
            { tag: "a wider range", value: -10, range: 40, mirrored: false, effects: true, colour: "port" },
        ]
    }

    // Probed half way between zero and the value, inside the labels' ring.
    function test_tension_sector_colour(data) {
        var holder = createTemporaryObject(gauge_component, test)
        holder.gauge.__style.visual_effects = data.effects
        holder.gauge.minimumValue = -data.range
        holder.gauge.maximumValue = data.range
        holder.gauge.__style.is_hor_mirrored = data.mirrored
        holder.gauge.value = data.value
        var r = 175
        var value_deg = Math.max(-90, Math.min(90, data.value / data.range * 90))
        var point = function (deg) {
            var a = deg * Math.PI / 180
            return { x: 300 + 0.7 * r * Math.sin(a), y: 175 - 0.7 * r * Math.cos(a) }
        }
        var picture = grab(holder)
        var inside = point(value_deg / 2)
        compare(side_colour(picture, inside.x, inside.y), data.colour)
        // The other half stays untinted.
        var opposite = point(-value_deg / 2)
        compare(side_colour(picture, opposite.x, opposite.y), "neither")
        // So does the scale past the value, where there is scale left.
        if (Math.abs(value_deg) <= 70) {
            var past = point(value_deg + (value_deg > 0 ? 20 : -20))
            compare(side_colour(picture, past.x, past.y), "neither")
        }
    }

    function test_length_difference_tint_data() {
        return [
            { tag: "starboard longer", value: 5, mirrored: false, left: "neither", right: "starboard" },
            { tag: "port longer", value: -5, mirrored: false, left: "port", right: "neither" },
            { tag: "starboard longer, mirrored", value: 5, mirrored: true, left: "starboard", right: "neither" },
            { tag: "port longer, mirrored", value: -5, mirrored: true, left: "neither", right: "port" },
            { tag: "equal", value: 0, mirrored: false, left: "neither", right: "neither" },
        ]
    }

    function test_length_difference_tint(data) {
        var bar = createTemporaryObject(bar_component, test, { is_hor_mirrored: data.mirrored })
        bar.currentValue = data.value
        var picture = grab(bar)
        compare(side_colour(picture, 150, 110), data.left)
        compare(side_colour(picture, 450, 110), data.right)
    }
}
