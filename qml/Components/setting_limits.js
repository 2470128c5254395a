.pragma library
// The values an instrument accepts for the settings it reads. A settings file edited by
// hand may hold anything; each reader maps what it finds to the nearest allowed value,
// so a stray number can neither hang a drawing loop nor freeze an animation.

var tank_full_scales = [2.5, 5, 10, 15, 25]
var diff_len_ranges = [15, 30, 60]
var chart_spans = [600, 1200, 1800, 2700, 3600, 5400, 7200, 14400]
var animation_msec_max = 5000

function as_number(value, fallback) {
    var n = Number(value)
    return (value === null || value === undefined || value === "" || !isFinite(n)) ? fallback : n
}

// The entry of steps closest to value; the smaller one on a tie.
function nearest_step(value, steps, fallback) {
    var n = as_number(value, fallback)
    var best = steps[0]
    for (var i = 1; i < steps.length; ++i) {
        if (Math.abs(steps[i] - n) < Math.abs(best - n))
            best = steps[i]
    }
    return best
}

function tank_full_scale(value) { return nearest_step(value, tank_full_scales, 5) }
function diff_len_range(value) { return nearest_step(value, diff_len_ranges, 15) }
function chart_span(value) { return nearest_step(value, chart_spans, 600) }

// The next length difference full scale: 15 -> 30 -> 60 -> 15.
function next_diff_len_range(value) {
    var i = diff_len_ranges.indexOf(diff_len_range(value))
    return diff_len_ranges[(i + 1) % diff_len_ranges.length]
}

function animation_msec(value) {
    var n = Math.round(as_number(value, 300))
    return Math.min(Math.max(n, 0), animation_msec_max)
}
