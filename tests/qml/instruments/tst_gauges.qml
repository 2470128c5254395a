import QtQuick 2.15
import QtQuick.Extras 1.4
import QtTest 1.15
import Components 1.0
import Theme 1.0

TestCase {
    id: test
    name: "Gauges"
    when: windowShown
    visible: true
    width: 700
    height: 500

    Component {
        id: speed_gauge_component
        CircularGauge {
            id: gauge
            width: 300
            height: 300
            minimumValue: 0
            maximumValue: 10
            style: KoGaugeStyleSpeed { labelStepSize: 1; tickmarkStepSize: 1; minorTickmarkCount: 5 }
            property alias needle: speed_needle
            KoGaugeNeedle { id: speed_needle; objectName: "needle" }
        }
    }

    Component {
        id: tension_gauge_component
        CircularGauge {
            width: 600
            height: 350
            minimumValue: -20
            maximumValue: 20
            style: KoGaugeStyleTension { labelStepSize: 5; minorTickmarkCount: 3; tickmarkStepSize: 5 }
        }
    }

    Component {
        id: loose_needle_component
        Item { property alias needle: n; KoGaugeNeedle { id: n } }
    }

    Component {
        id: spy_component
        SignalSpy {}
    }

    function test_needle_rotation_data() {
        return [
            { tag: "zero", value: 0, max_val: 10, rotation: 230 },
            { tag: "half", value: 5, max_val: 10, rotation: 360 },
            { tag: "full", value: 10, max_val: 10, rotation: 490 },
            { tag: "above the maximum stops at the end", value: 14, max_val: 10, rotation: 490 },
            { tag: "negative stops at the start", value: -3, max_val: 10, rotation: 230 },
            { tag: "no range at zero points at the start", value: 0, max_val: 0, rotation: 230 },
        ]
    }

    function test_needle_rotation(data) {
        var holder = createTemporaryObject(loose_needle_component, test)
        holder.needle.max_val = data.max_val
        holder.needle.value = data.value
        compare(holder.needle.rotation, data.rotation)
    }

    // A needle inside a gauge follows the gauge's maximum, whatever it is.
    function test_needle_takes_the_gauge_maximum_data() {
        return [
            { tag: "0-10 kn at 5", maximum: 10, value: 5, rotation: 360 },
            { tag: "0-10 kn at 10", maximum: 10, value: 10, rotation: 490 },
            { tag: "0-20 kn at 10", maximum: 20, value: 10, rotation: 360 },
        ]
    }

    function test_needle_takes_the_gauge_maximum(data) {
        var gauge = createTemporaryObject(speed_gauge_component, test)
        gauge.maximumValue = data.maximum
        compare(gauge.needle.max_val, data.maximum)
        gauge.needle.value = data.value
        compare(gauge.needle.rotation, data.rotation)
    }

    function test_speed_value_angle_data() {
        return [
            { tag: "zero", value: 0, deg: 140 },
            { tag: "middle", value: 5, deg: 270 },
            { tag: "maximum", value: 10, deg: 400 },
            { tag: "above", value: 12, deg: 400 },
            { tag: "negative", value: -1, deg: 140 },
        ]
    }

    function test_speed_value_angle(data) {
        var gauge = createTemporaryObject(speed_gauge_component, test)
        compare(gauge.__style.value_to_deg(data.value), data.deg)
    }

    function test_style_refresh_follows_its_values_data() {
        return [
            { tag: "speed: vessel speed", gauge: "speed", property: "valueFrom", value: 6 },
            { tag: "speed: port block speed", gauge: "speed", property: "leftValueAdd", value: -1.5 },
            { tag: "speed: starboard block speed", gauge: "speed", property: "rightValueAdd", value: 0.7 },
        ]
    }

    function test_style_refresh_follows_its_values(data) {
        var gauge = createTemporaryObject(speed_gauge_component, test)
        var spy = createTemporaryObject(spy_component, test, { target: gauge.__style, signalName: "refresh" })
        gauge.__style[data.property] = data.value
        compare(spy.count, 1)
    }

    function canvases_in(item, found) {
        found = found || []
        if (item.requestPaint !== undefined && item.getContext !== undefined)
            found.push(item)
        for (var i = 0; i < item.children.length; ++i)
            canvases_in(item.children[i], found)
        return found
    }

    function paint_spies(canvases) {
        var spies = []
        for (var i = 0; i < canvases.length; ++i)
            spies.push(createTemporaryObject(spy_component, test, { target: canvases[i], signalName: "painted" }))
        return spies
    }

    function painted(spies) {
        var n = 0
        for (var i = 0; i < spies.length; ++i)
            n += spies[i].count > 0 ? 1 : 0
        return n
    }

    // Waits until every canvas can paint and none has a paint still to come (a quiet
    // quarter second), so that only the paints of the change under test are counted.
    function settle(canvases) {
        for (var i = 0; i < canvases.length; ++i)
            tryVerify(function () { return canvases[i].available })
        for (var attempt = 0; attempt < 80; ++attempt) {
            var spies = paint_spies(canvases)
            wait(250)
            if (painted(spies) === 0)
                return
        }
        fail("the canvases never stopped painting")
    }

    // A theme change repaints every canvas of both gauges. The tension gauge's sector
    // turns with a new value and repaints only when the heavier side changes.
    function test_canvases_repaint_on_theme_change_and_only_then() {
        var speed = createTemporaryObject(speed_gauge_component, test)
        var tension = createTemporaryObject(tension_gauge_component, test, { x: 0, y: 150, value: 4 })
        var canvases = canvases_in(speed).concat(canvases_in(tension))
        verify(canvases.length >= 5, canvases.length)
        settle(canvases)
        var spies = paint_spies(canvases)
        tension.value = 8
        tension.maximumValue = 30
        wait(50)
        compare(painted(spies), 0)
        tension.value = -8
        tryVerify(function () { return painted(spies) === 1 })
        wait(50)
        compare(painted(spies), 1)

        spies = paint_spies(canvases)
        Theme.nextTheme()
        tryVerify(function () { return painted(spies) === canvases.length }, 2000)
        Theme.themeChoosed = 3
        Theme.nextTheme()
        compare(Theme.themeChoosed, 0)
    }

    function test_effects_switch_repaints_the_tension_background() {
        var tension = createTemporaryObject(tension_gauge_component, test, { value: 6 })
        var canvases = canvases_in(tension)
        settle(canvases)
        var spies = paint_spies(canvases)
        tension.__style.visual_effects = false
        // Glow and rim, and the value sector, not the needle.
        tryVerify(function () { return painted(spies) === 2 }, 20000)
        settle(canvases)
        spies = paint_spies(canvases)
        tension.__style.visual_effects = true
        tryVerify(function () { return painted(spies) === 2 }, 20000)
    }

    function test_tension_labels_in_tonnes() {
        var gauge = createTemporaryObject(tension_gauge_component, test)
        var labels = []
        var collect = function (item) {
            if (item.text !== undefined && item.font !== undefined && item.visible)
                labels.push(item.text)
            for (var i = 0; i < item.children.length; ++i)
                collect(item.children[i])
        }
        tryVerify(function () { labels = []; collect(gauge); return labels.indexOf("0.75") >= 0 })
        verify(labels.indexOf("1") >= 0, labels)
        verify(labels.indexOf("0.25") >= 0, labels)
        verify(labels.indexOf("0") >= 0, labels)
        verify(labels.indexOf("t") >= 0, labels)
        verify(labels.indexOf("Tension\nDifference") >= 0, labels)
    }
}
