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
        var bar = createTemporaryObject(bar_component, test, { is_hor_mirrored: data.mirrored, maxValue: data.range })
        bar.currentValue = data.value
        compare(bar.correctedValue, data.corrected)
        var n = needle(bar)
        fuzzyCompare(n.x + n.width / 2, bar.width / 2 + bar.width / (2 * data.range) * data.corrected, 0.001)
    }

    // The button offers the next full scale; the bar keeps its own until its owner sets it.
    function test_button_offers_the_next_full_scale_data() {
        return [
            { tag: "15", range: 15, next: 30 },
            { tag: "30", range: 30, next: 60 },
            { tag: "60", range: 60, next: 15 },
        ]
    }

    function test_button_offers_the_next_full_scale(data) {
        var bar = createTemporaryObject(bar_component, test, { maxValue: data.range })
        var spy = createTemporaryObject(spy_component, test, { target: bar, signalName: "sg_max_value_chosen" })
        var b = button(bar)
        compare(b.txt, data.range + " m")
        b.clicked()
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], data.next)
        compare(bar.maxValue, data.range)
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
        bar.maxValue = 30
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
        bar.visual_effects = false
        spy.wait(2000)
        bar.visual_effects = true
        spy.wait(2000)
    }
}
