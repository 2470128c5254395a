import QtQuick 2.15
import QtTest 1.15
import Components 1.0
import Theme 1.0

TestCase {
    id: test
    name: "TankBar"
    when: windowShown
    visible: true
    width: 300
    height: 500

    Component {
        id: tank_component
        TankBar { width: 140; height: 440 }
    }

    Component {
        id: spy_component
        SignalSpy {}
    }

    function child_of(item, test_fn) {
        for (var i = 0; i < item.children.length; ++i) {
            if (test_fn(item.children[i]))
                return item.children[i]
        }
        return null
    }

    function scale_canvas(tank) { return child_of(tank, function (c) { return c.getContext !== undefined }) }
    function combo(tank) { return child_of(tank, function (c) { return c.text_si !== undefined }) }
    // The filled part: the one gradient rectangle whose top moves with the value.
    function filled(tank) {
        var found = null
        for (var i = 0; i < tank.children.length; ++i) {
            var c = tank.children[i]
            if (c.gradient && c.level_y !== undefined)
                found = c
        }
        return found
    }

    function test_level_follows_the_value_within_the_range_data() {
        return [
            { tag: "empty", min: 0, max: 5, value: 0, corr: 0 },
            { tag: "half", min: 0, max: 5, value: 2.5, corr: 2.5 },
            { tag: "full", min: 0, max: 5, value: 5, corr: 5 },
            { tag: "above max fills the tank", min: 0, max: 5, value: 12, corr: 5 },
            { tag: "below min leaves it empty", min: 0, max: 10, value: -3, corr: 0 },
            { tag: "no number leaves it empty", min: 0, max: 10, value: NaN, corr: 0 },
            { tag: "raised minimum", min: 1, max: 5, value: 0.5, corr: 1 },
        ]
    }

    function test_level_follows_the_value_within_the_range(data) {
        var tank = createTemporaryObject(tank_component, test)
        tank.min = data.min
        tank.max = data.max
        tank.value = data.value
        compare(tank.corr_value, data.corr)
        var fill = filled(tank)
        var expected_top = tank.height_unused + (data.max - data.corr) / (data.max - data.min) * tank.height_control
        fuzzyCompare(fill.y, expected_top, 0.001)
        fuzzyCompare(fill.y + fill.height, tank.height, 0.001)
    }

    function test_ypos_is_linear_from_the_top_of_the_scale_data() {
        return [
            { tag: "max at the top", value: 5, y: 40 },
            { tag: "min at the bottom", value: 0, y: 440 },
            { tag: "middle", value: 2.5, y: 240 },
            { tag: "one tonne", value: 1, y: 360 },
        ]
    }

    function test_ypos_is_linear_from_the_top_of_the_scale(data) {
        var tank = createTemporaryObject(tank_component, test)
        compare(tank.step_big, 80)
        compare(tank.get_ypos_value(data.value, tank.height), data.y)
    }

    function test_full_scale_choice_data() {
        return [
            { tag: "2.5 t", index: 0, max: 2.5 },
            { tag: "10 t", index: 2, max: 10 },
            { tag: "25 t", index: 4, max: 25 },
        ]
    }

    function test_full_scale_choice(data) {
        var tank = createTemporaryObject(tank_component, test)
        var box = combo(tank)
        compare(box.currentIndex, 1)
        box.activated(data.index)
        compare(tank.max, data.max)
        compare(box.currentIndex, data.index)
        tank.max = 5
        compare(box.currentIndex, 1)
    }

    function test_disabled_choice_and_a_range_off_the_steps() {
        var tank = createTemporaryObject(tank_component, test, { enable_combo: false, max: 7 })
        verify(!combo(tank).enabled)
        compare(combo(tank).currentIndex, -1)
    }

    // The level is geometry; only the range, the size and the theme repaint the scale.
    function test_scale_repaints_on_range_and_theme_not_on_value() {
        var tank = createTemporaryObject(tank_component, test)
        var canvas = scale_canvas(tank)
        tryVerify(function () { return canvas.available })
        var spy = createTemporaryObject(spy_component, test, { target: canvas, signalName: "painted" })
        spy.wait(2000)
        spy.clear()
        tank.value = 3.7
        wait(100)
        compare(spy.count, 0)
        tank.max = 10
        spy.wait(2000)
        spy.clear()
        Theme.nextTheme()
        spy.wait(2000)
        spy.clear()
        tank.height = 300
        spy.wait(2000)
        Theme.themeChoosed = 0
    }

    // A hand-edited range far off the steps must not hang the scale's drawing.
    function test_huge_range_paints_at_once_data() {
        return [
            { tag: "huge", max: 1e9 },
            { tag: "tiny", max: 0.001 },
            { tag: "empty range", max: 0 },
        ]
    }

    function test_huge_range_paints_at_once(data) {
        var tank = createTemporaryObject(tank_component, test)
        var canvas = scale_canvas(tank)
        tryVerify(function () { return canvas.available })
        var spy = createTemporaryObject(spy_component, test, { target: canvas, signalName: "painted" })
        tank.max = data.max
        tank.value = 3
        spy.wait(2000)
        verify(isFinite(filled(tank).y))
    }
}
