import QtQuick 2.15
import QtTest 1.15
import Components 1.0
import Theme 1.0

TestCase {
    id: test
    name: "KoHorDifferenceBar"
    when: windowShown
    visible: true
    width: 700
    height: 300

    Component {
        id: bar_component
        KoHorDifferenceBar { width: 600; height: 120 }
    }

    Component {
        id: spy_component
        SignalSpy {}
    }

    function canvases(bar) {
        var found = []
        for (var i = 0; i < bar.children.length; ++i) {
            if (bar.children[i].getContext !== undefined)
                found.push(bar.children[i])
        }
        return found
    }

    function needle(bar) {
        var all = canvases(bar)
        for (var i = 0; i < all.length; ++i) {
            if (all[i].width < bar.width)
                return all[i]
        }
        return null
    }

    function button(bar) {
        for (var i = 0; i < bar.children.length; ++i) {
            if (bar.children[i].txt !== undefined)
                return bar.children[i]
        }
        return null
    }

    function init() {
        settings.range_diff_len = 15
    }

    function test_corrected_value_data() {
        return [
            { tag: "inside", value: 5, range: 15, mirrored: false, corrected: 5 },
            { tag: "beyond the right end", value: 20, range: 15, mirrored: false, corrected: 14.5 },
            { tag: "beyond the left end", value: -200, range: 15, mirrored: false, corrected: -14.5 },
            { tag: "just inside", value: 14.5, range: 15, mirrored: false, corrected: 14.5 },
            { tag: "mirrored", value: 5, range: 15, mirrored: true, corrected: -5 },
            { tag: "mirrored beyond", value: -100, range: 30, mirrored: true, corrected: 29.5 },
            { tag: "60 m scale", value: 59.9, range: 60, mirrored: false, corrected: 59.5 },
            { tag: "no number", value: NaN, range: 15, mirrored: false, corrected: 0 },
        ]
    }

    function test_corrected_value(data) {
        settings.range_diff_len = data.range
        var bar = createTemporaryObject(bar_component, test, { is_hor_mirrored: data.mirrored })
        bar.currentValue = data.value
        compare(bar.correctedValue, data.corrected)
        var n = needle(bar)
        fuzzyCompare(n.x + n.width / 2, bar.width / 2 + bar.width / (2 * data.range) * data.corrected, 0.001)
    }

    // A hand-edited full scale is read as the nearest one the button offers.
    function test_stored_range_is_clamped_data() {
        return [
            { tag: "zero", stored: 0, range: 15 },
            { tag: "negative", stored: -30, range: 15 },
            { tag: "between", stored: 40, range: 30 },
            { tag: "huge", stored: 1e9, range: 60 },
            { tag: "text", stored: "wide", range: 15 },
        ]
    }

    function test_stored_range_is_clamped(data) {
        settings.range_diff_len = data.stored
        var bar = createTemporaryObject(bar_component, test)
        compare(bar.maxValue, data.range)
        verify(isFinite(bar.step_big) && bar.step_big > 0)
        bar.currentValue = 1000
        compare(bar.correctedValue, data.range - 0.5)
    }

    function test_button_cycles_and_stores_the_full_scale() {
        var bar = createTemporaryObject(bar_component, test)
        var b = button(bar)
        compare(b.txt, "15 m")
        var expected = [30, 60, 15]
        for (var i = 0; i < expected.length; ++i) {
            b.clicked()
            compare(settings.range_diff_len, expected[i])
            compare(bar.maxValue, expected[i])
            compare(b.txt, expected[i] + " m")
        }
    }

    // The tinted half changes with the longer side only, the scale with the range, and
    // every canvas with the theme.
    function test_repaints_follow_their_inputs() {
        var bar = createTemporaryObject(bar_component, test)
        var all = canvases(bar)
        compare(all.length, 3)
        for (var i = 0; i < all.length; ++i)
            tryVerify(function () { return all[i].available })
        wait(50)
        var spies = all.map(function (c) {
            return createTemporaryObject(spy_component, test, { target: c, signalName: "painted" })
        })
        var counts = function () { return spies.map(function (s) { return s.count }) }
        var clear = function () { spies.forEach(function (s) { s.clear() }) }

        bar.currentValue = 3
        tryVerify(function () { return spies[0].count === 1 })
        bar.currentValue = 7
        wait(100)
        compare(counts(), [1, 0, 0])
        clear()
        bar.currentValue = -2
        tryVerify(function () { return spies[0].count === 1 })
        clear()
        settings.range_diff_len = 30
        tryVerify(function () { return spies[1].count === 1 })
        clear()
        Theme.nextTheme()
        tryVerify(function () { return counts().every(function (n) { return n >= 1 }) })
        Theme.themeChoosed = 0
    }

    function test_effects_switch_repaints_the_background() {
        var bar = createTemporaryObject(bar_component, test)
        var background = canvases(bar)[0]
        tryVerify(function () { return background.available })
        var spy = createTemporaryObject(spy_component, test, { target: background, signalName: "painted" })
        settings.enabled_visual_effects = false
        spy.wait(2000)
        settings.enabled_visual_effects = true
        spy.wait(2000)
    }
}
