import QtQuick 2.15
import QtTest 1.15
import Components 1.0

// Hand-edited settings: whatever the file holds, an instrument gets an allowed value.
TestCase {
    name: "SettingLimits"

    function test_nearest_allowed_value_data() {
        return [
            { tag: "tank scale on a step", fn: "tank_full_scale", value: 10, expected: 10 },
            { tag: "tank scale between steps", fn: "tank_full_scale", value: 7, expected: 5 },
            { tag: "tank scale on a tie takes the smaller", fn: "tank_full_scale", value: 12.5, expected: 10 },
            { tag: "tank scale far above", fn: "tank_full_scale", value: 1e9, expected: 25 },
            { tag: "tank scale zero", fn: "tank_full_scale", value: 0, expected: 2.5 },
            { tag: "tank scale negative", fn: "tank_full_scale", value: -40, expected: 2.5 },
            { tag: "tank scale as text", fn: "tank_full_scale", value: "15", expected: 15 },
            { tag: "tank scale not a number", fn: "tank_full_scale", value: "lots", expected: 5 },
            { tag: "tank scale missing", fn: "tank_full_scale", value: undefined, expected: 5 },
            { tag: "diff range zero", fn: "diff_len_range", value: 0, expected: 15 },
            { tag: "diff range between", fn: "diff_len_range", value: 45, expected: 30 },
            { tag: "diff range huge", fn: "diff_len_range", value: 100000, expected: 60 },
            { tag: "diff range null", fn: "diff_len_range", value: null, expected: 15 },
            { tag: "chart span off its steps", fn: "chart_span", value: 650, expected: 600 },
            { tag: "chart span between", fn: "chart_span", value: 4000, expected: 3600 },
            { tag: "chart span huge", fn: "chart_span", value: 1e7, expected: 14400 },
            { tag: "chart span negative", fn: "chart_span", value: -1, expected: 600 },
            { tag: "animation default", fn: "animation_msec", value: 300, expected: 300 },
            { tag: "animation huge", fn: "animation_msec", value: 1e12, expected: Limits.animation_msec_max },
            { tag: "animation negative", fn: "animation_msec", value: -5, expected: 0 },
            { tag: "animation fraction", fn: "animation_msec", value: 250.4, expected: 250 },
            { tag: "animation not a number", fn: "animation_msec", value: "slow", expected: 300 },
        ]
    }

    function test_nearest_allowed_value(data) {
        compare(Limits[data.fn](data.value), data.expected)
    }

    function test_next_diff_len_range_data() {
        return [
            { tag: "15", value: 15, expected: 30 },
            { tag: "30", value: 30, expected: 60 },
            { tag: "60 wraps", value: 60, expected: 15 },
            { tag: "hand-edited 0", value: 0, expected: 30 },
        ]
    }

    function test_next_diff_len_range(data) {
        compare(Limits.next_diff_len_range(data.value), data.expected)
    }
}
