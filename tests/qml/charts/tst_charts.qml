import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import Menu 1.0
import Theme 1.0
import KoNative 1.0

// The chart area on the real hub: the cursor's window and marker, the recorded tow in the
// charts' series, scrolling, and the player.
Item {
    id: root
    width: 1200
    height: 420

    Button {
        id: player_toggle
        checkable: true
    }

    Component {
        id: charts_component
        MainCharts {
            width: root.width
            height: root.height
            markers: tow_book.markers
            tows: tow_book.tows
        }
    }
    Component {
        id: spy_component
        SignalSpy {}
    }
    Component {
        id: player_component
        ChartPlayer {
            anchors.fill: parent
            player_button: player_toggle
            tows: tow_book.tows
        }
    }

    // Base time of the recordings: a fixed winter day, far from any clock change.
    readonly property real day: 1768464000  // 2026-01-15 08:00:00 UTC

    TestCase {
        name: "Charts"
        when: windowShown

        property var charts: null

        function init() {
            settings.saved_scale = 600
            charts = createTemporaryObject(charts_component, root)
            verify(charts !== null)
        }

        function cleanup() {
            if (data_source.play_mode)
                data_source.enable_play(false)
            player_toggle.checked = false
        }

        function test_span_steps_data() {
            return [
                { tag: "600", steps_in: 0, scale: 600, period: 300, can_in: false, can_out: true },
                { tag: "1200", steps_out: 1, scale: 1200, period: 300, can_in: true, can_out: true },
                { tag: "2700", steps_out: 3, scale: 2700, period: 600, can_in: true, can_out: true },
                { tag: "5400", steps_out: 5, scale: 5400, period: 900, can_in: true, can_out: true },
                { tag: "14400", steps_out: 7, scale: 14400, period: 1800, can_in: true, can_out: false },
                { tag: "past the top", steps_out: 9, scale: 14400, period: 1800, can_in: true, can_out: false },
                { tag: "down again", steps_out: 4, steps_in: 2, scale: 1800, period: 600, can_in: true, can_out: true },
                { tag: "below the bottom", steps_out: 1, steps_in: 3, scale: 600, period: 300, can_in: false, can_out: true },
            ]
        }

        function test_span_steps(data) {
            var cursor = charts.cursor
            for (var i = 0; i < (data.steps_out || 0); ++i)
                mouseClick(findChild(charts, "time_zoom_out"))
            for (var j = 0; j < (data.steps_in || 0); ++j)
                mouseClick(findChild(charts, "time_zoom_in"))
            compare(cursor.scale, data.scale)
            compare(cursor.period, data.period)
            compare(findChild(charts, "time_zoom_in").enabled, data.can_in)
            compare(findChild(charts, "time_zoom_out").enabled, data.can_out)
            compare(Number(settings.saved_scale), data.scale)
            compare(cursor.to - cursor.from, data.scale)
        }

        function test_stored_span_off_its_steps_is_clamped_data() {
            return [
                { tag: "between steps", stored: 2000, scale: 1800 },
                { tag: "too large", stored: 100000, scale: 14400 },
                { tag: "zero", stored: 0, scale: 600 },
                { tag: "text", stored: "abc", scale: 600 },
            ]
        }

        function test_stored_span_off_its_steps_is_clamped(data) {
            settings.saved_scale = data.stored
            var made = createTemporaryObject(charts_component, root)
            compare(made.cursor.scale, data.scale)
        }

        function test_marker_follows_the_present_data() {
            return [
                { tag: "on now", away: 0, play: false, follows: true },
                { tag: "2 s back", away: -2, play: false, follows: true },
                { tag: "4 s ahead", away: 4, play: false, follows: true },
                { tag: "5 s back", away: -5, play: false, follows: false },
                { tag: "1 min back", away: -60, play: false, follows: false },
                { tag: "play, 10 s back", away: -10, play: true, follows: true },
                { tag: "play, 11 s back", away: -11, play: true, follows: false },
            ]
        }

        function test_marker_follows_the_present(data) {
            var cursor = charts.cursor
            if (data.play)
                data_source.enable_play(true)
            cursor.follow_update(day)
            compare(cursor.marker_pos, day)
            // The marker relative to the next update's second.
            cursor.marker_pos = day + 1 + data.away
            cursor.follow_update(day + 1)
            compare(cursor.marker_pos, data.follows ? day + 1 : day + 1 + data.away)
        }

        function test_marker_on_the_present_rides_a_late_update() {
            var cursor = charts.cursor
            cursor.follow_update(day)
            compare(cursor.marker_pos, day)
            // The update cycle came 12 s after the last one (a busy GUI thread): the
            // screen stays live.
            cursor.follow_update(day + 12)
            compare(cursor.marker_pos, day + 12)
            // A marker the operator moved away stays where it was put.
            cursor.marker_pos = day - 30
            cursor.follow_update(day + 24)
            compare(cursor.marker_pos, day - 30)
        }

        function test_marker_returns_after_the_timer() {
            var cursor = charts.cursor
            cursor.return_interval_msec = 50
            chart_rig.set_now(day)
            chart_rig.record(1, 3, 1000, 0, 20, 80)
            cursor.follow_update(data_source.currentSecondShow)
            cursor.marker_pos = data_source.currentSecondShow - 60
            verify(!cursor.cursor_on_place)
            tryVerify(function () { return cursor.marker_pos === data_source.currentSecondShow })
            verify(cursor.cursor_on_place)
        }

        // A cycle that recorded nothing leaves both charts as they were: no window moved
        // by the clock alone, no labels made anew, the cursor still on the present it
        // shows. The next recorded sample moves them on. The screen's clock goes on.
        function test_cycle_without_data_leaves_the_charts_alone() {
            var cursor = charts.cursor
            chart_rig.set_now(day + 3 * 3600)
            chart_rig.record(3, 3, 1000, 0, 20, 80)
            verify(data_source.new_chart_data)
            var placed = cursor.pos
            compare(placed, data_source.currentSecondShow)
            chart_rig.set_now(day + 3 * 3600 + 60)  // every reading gone stale
            var axes = [charts.time_axis, charts.trawl_time_axis, charts.tension_axis, charts.depth_axis]
            var spies = []
            for (var i = 0; i < axes.length; ++i) {
                for (var signal_name of ["minChanged", "maxChanged", "categoriesChanged"]) {
                    if (axes[i][signal_name] === undefined)
                        continue
                    var spy = createTemporaryObject(spy_component, root, { target: axes[i], signalName: signal_name })
                    spies.push(spy)
                }
            }
            verify(spies.length >= 6)
            chart_rig.idle(5, 3)
            verify(!data_source.new_chart_data)
            compare(data_source.currentSecondShow, chart_rig.now() - 3)
            for (var j = 0; j < spies.length; ++j)
                compare(spies[j].count, 0, spies[j].target + " " + spies[j].signalName)
            compare(cursor.pos, placed)
            compare(cursor.marker_pos, placed)
            verify(cursor.cursor_on_place)
            chart_rig.record(1, 3, 1200, 0, 20, 80)
            verify(data_source.new_chart_data)
            compare(cursor.pos, data_source.currentSecondShow)
            compare(cursor.marker_pos, cursor.pos)
            verify(spies[0].count > 0)
        }

        function test_marker_out_of_the_window_is_hidden_data() {
            return [
                { tag: "at the left edge", away: -600, visible: true },
                { tag: "4 s before it", away: -604, visible: true },
                { tag: "5 s before it", away: -605, visible: false },
                { tag: "4 s past the right edge", away: 4, visible: true },
                { tag: "5 s past it", away: 5, visible: false },
            ]
        }

        function test_marker_out_of_the_window_is_hidden(data) {
            var cursor = charts.cursor
            cursor.pos = day
            cursor.marker_pos = day + data.away
            compare(cursor.is_visible, data.visible)
            compare(findChild(cursor, "marker_label").opacity, data.visible ? 1 : 0)
        }

        // After the window grows (a smaller window maximised) the label rides the marker
        // line at its new place, not where the old width put it.
        function test_marker_label_follows_a_resize() {
            var cursor = charts.cursor
            cursor.pos = day
            cursor.marker_pos = day
            var label = findChild(cursor, "marker_label")
            var right_edge = function () { return label.x + label.width }
            compare(right_edge(), cursor.x_of(day))
            charts.width = root.width / 2
            compare(right_edge(), cursor.x_of(day))
            charts.width = root.width
            compare(right_edge(), cursor.x_of(day))
        }

        function test_dragging_scrolls_in_whole_seconds() {
            var cursor = charts.cursor
            cursor.pos = day
            var area = findChild(charts, "drag_area")
            var before = cursor.offset
            mousePress(area, 300, 50)
            // 600 pixels make one period (300 s at the 600 s span); 7 pixels are 3.5 s.
            for (var i = 1; i <= 10; ++i)
                mouseMove(area, 300 + 7 * i, 50)
            mouseRelease(area, 370, 50)
            compare(cursor.offset, before - 35)
            compare(cursor.offset % 1, 0)
        }

        function test_recorded_tow_reaches_the_series_and_survives_scrolling() {
            chart_rig.set_now(day + 7200)
            // Five minutes of a rising tension every 3 s.
            chart_rig.record(100, 3, 500, 10, 30, 90)
            var cursor = charts.cursor
            cursor.follow_update(data_source.currentSecondShow)
            charts.correct_show_range()
            var chart = charts.tension_chart
            var names = []
            var port = null
            for (var i = 0; i < chart.count; ++i) {
                names.push(chart.series(i).name.substring(0, 2))
                if (chart.series(i).name.substring(0, 2) === "l_")
                    port = chart.series(i)
            }
            verify(port !== null, "no port tension series among " + names)
            verify(port.count >= 100, "port series holds " + port.count + " points")
            // The last point is the last reading: 500 + 99 x 10 kg.
            compare(port.at(port.count - 1).y, 1.49)
            verify(charts.trawl_chart.count > 1)

            var port_points = port.count
            var port_name = port.name
            var recorded_end = cursor.pos
            // A reading after a pause longer than two update periods (an hour each here)
            // starts a chunk of its own, so the recorded one may leave memory.
            chart_rig.set_now(chart_rig.now() + 8000)
            chart_rig.record(1, 3, 500, 0, 30, 90)
            // Back and forth between far in the past and the recording's last ten minutes.
            var back = recorded_end - cursor.pos
            var series_in_view = -1
            for (var move = 0; move < 100; ++move) {
                cursor.offset = (move % 2 === 0) ? -40000 : back
                charts.correct_show_range()
                if (move === 1)
                    series_in_view = chart.count + charts.trawl_chart.count
            }
            compare(chart.count + charts.trawl_chart.count, series_in_view)
            // Out of the window and back, the chunk came again from its file: the same
            // readings, the same points.
            tryVerify(function () {
                var again = null
                for (var i = 0; i < chart.count; ++i) {
                    if (chart.series(i).name === port_name)
                        again = chart.series(i)
                }
                return again !== null && again.count === port_points && again.at(again.count - 1).y === 1.49
                    && again.at(again.count - 50).y === 1.0
            })
        }

        function _port_series(chart) {
            var found = []
            for (var i = 0; i < chart.count; ++i) {
                if (chart.series(i).name.substring(0, 2) === "l_")
                    found.push(chart.series(i))
            }
            return found
        }
        function _points_and_peaks(chart) {
            var points = 0
            var peaks = 0
            for (var s of _port_series(chart)) {
                points += s.count
                for (var i = 0; i < s.count; ++i) {
                    if (s.at(i).y === 9)
                        ++peaks
                }
            }
            return { points: points, peaks: peaks }
        }

        function test_zoomed_out_series_keep_every_peak() {
            // 150 readings 3 s apart with a one-reading snag every 25.
            chart_rig.set_now(day + 30000)
            chart_rig.record(150, 3, 2000, 1, 30, 90, 25)
            var cursor = charts.cursor
            cursor.follow_update(data_source.currentSecondShow)
            cursor.offset = 0
            charts.correct_show_range()
            var near = _points_and_peaks(charts.tension_chart)
            // 600 s at 3 s on a plot over a thousand pixels wide: every reading is drawn.
            verify(near.points >= 150, near.points)
            for (var i = 0; i < 7; ++i)
                mouseClick(findChild(charts, "time_zoom_out"))
            compare(cursor.scale, 14400)
            var far = _points_and_peaks(charts.tension_chart)
            // The 450 s take a thirty-second of the plot's columns: at most two points each
            // (and a few of other recordings), so well under the 150 readings, and no snag lost.
            var columns = charts.tension_chart.plotArea.width * 450 / 14400
            verify(far.points <= 2 * (columns + 2) + 10, far.points + " points on " + columns + " columns")
            compare(far.peaks, 6)
            for (var j = 0; j < 7; ++j)
                mouseClick(findChild(charts, "time_zoom_in"))
            var again = _points_and_peaks(charts.tension_chart)
            compare(again.points, near.points)
        }

        function _same_colour(actual, expected, what) {
            compare(String(actual), String(Qt.lighter(expected, 1.0)), what)
        }

        // Every series, edge, axis, grid line and label takes the colours of the theme
        // chosen last, whatever the themes before it.
        function test_theme_changes_recolour_everything() {
            chart_rig.set_now(day + 50000)
            chart_rig.record(20, 3, 1500, 40, 30, 90)
            var cursor = charts.cursor
            cursor.follow_update(data_source.currentSecondShow)
            charts.correct_show_range()
            // New series are coloured once the event loop has run.
            wait(0)
            var before = Theme.themeChoosed
            for (var step = 1; step <= 8; ++step) {
                Theme.themeChoosed = step % 4
                var c = Theme.colors
                var tension = charts.tension_chart
                var kinds = {}
                for (var i = 0; i < tension.count; ++i) {
                    var series = tension.series(i)
                    var kind = series.name.substring(0, 2)
                    var what = "theme " + step % 4 + ", " + series.name
                    if (kind === "l_" || kind === "la")
                        _same_colour(series.color, c.l_tension, what)
                    else if (kind === "r_" || kind === "ra")
                        _same_colour(series.color, c.r_tension, what)
                    else
                        continue
                    kinds[kind] = true
                }
                compare(Object.keys(kinds).sort(), ["l_", "la", "r_", "ra"], "theme " + step % 4)
                var trawl = charts.trawl_chart
                var areas = {}
                for (var j = 0; j < trawl.count; ++j) {
                    var area = trawl.series(j)
                    var name = area.name.substring(0, 10)
                    var about = "theme " + step % 4 + ", " + area.name
                    if (name === "area_depth") {
                        _same_colour(area.color, c.bottom_graph, about)
                    } else if (name === "area_trawl") {
                        _same_colour(area.borderColor, c.trawl_graph, about)
                        var t = Qt.lighter(c.trawl_graph, 1.0)
                        _same_colour(area.color, Qt.rgba(t.r, t.g, t.b, 0.8), about)
                    } else {
                        continue
                    }
                    areas[name] = true
                }
                compare(Object.keys(areas).sort(), ["area_depth", "area_trawl"], "theme " + step % 4)
                for (var axis of [charts.tension_axis, charts.depth_axis, charts.time_axis, charts.trawl_time_axis])
                    _same_colour(axis.labelsColor, c.main, "labels, theme " + step % 4)
                for (var grid of [charts.tension_grid, charts.trawl_grid]) {
                    _same_colour(grid.line_color, Qt.darker(c.main, 2), "grid, theme " + step % 4)
                    _same_colour(grid.color, Qt.darker(c.bg, 2), "plot, theme " + step % 4)
                }
            }
            Theme.themeChoosed = before
        }

        function test_trawl_range_stays_sane_data() {
            return [
                { tag: "up at the surface", min: 0, max: 50, button: "nav_up", times: 1, want_min: 0, want_max: 50 },
                { tag: "down", min: 0, max: 50, button: "nav_down", times: 2, want_min: 20, want_max: 70 },
                { tag: "up from 10", min: 10, max: 60, button: "nav_up", times: 3, want_min: 0, want_max: 50 },
                { tag: "zoom in to 25", min: 0, max: 75, button: "nav_zoom_in", times: 5, want_min: 0, want_max: 25 },
                { tag: "zoom out", min: 0, max: 25, button: "nav_zoom_out", times: 2, want_min: 0, want_max: 75 },
            ]
        }

        function test_trawl_range_stays_sane(data) {
            var axis = charts.depth_axis
            axis.min = data.min
            axis.max = data.max
            var nav = charts.trawl_navigator
            for (var i = 0; i < data.times; ++i) {
                var button = findChild(nav, data.button)
                if (button.enabled)
                    mouseClick(button)
            }
            compare(axis.min, data.want_min)
            compare(axis.max, data.want_max)
            verify(axis.max > axis.min)
        }

        // The depth labels show no decimals: each tick must lie on a whole metre, over the
        // ranges the hub and the navigator make.
        function test_depth_ticks_on_whole_metres_data() {
            return [
                { tag: "0 to 25", min: 0, max: 25 },
                { tag: "0 to 50", min: 0, max: 50 },
                { tag: "0 to 75", min: 0, max: 75 },
                { tag: "20 to 95", min: 20, max: 95 },
                { tag: "10 to 135", min: 10, max: 135 },
            ]
        }

        function test_depth_ticks_on_whole_metres(data) {
            var axis = charts.depth_axis
            axis.min = data.min
            axis.max = data.max
            var step = (axis.max - axis.min) / (axis.tickCount - 1)
            compare(step % 1, 0, "a tick every " + step + " m")
            compare(axis.labelFormat.indexOf("%.0f") >= 0, true)
        }

        // A value label Qt Charts has no height for is elided to dots: on a short chart
        // each axis keeps a label's height between its ticks, and its steps whole.
        function test_value_labels_have_room_data() {
            return [
                { tag: "tall", height: 420 },
                { tag: "800x600", height: 190 },
                { tag: "800x600 with the banner", height: 150 },
                { tag: "smallest", height: 110 },
            ]
        }

        function test_value_labels_have_room(data) {
            settings.tension_graph = true
            settings.trawl_graph = true
            charts.height = data.height
            var cases = [
                { chart: charts.tension_chart, axis: charts.tension_axis, digit: 0.1 },
                { chart: charts.trawl_chart, axis: charts.depth_axis, digit: 1 },
            ]
            for (var i = 0; i < cases.length; ++i) {
                var axis = cases[i].axis
                tryVerify(function () { return cases[i].chart.plotArea.height > 0 })
                var gap = cases[i].chart.plotArea.height / (axis.tickCount - 1)
                verify(axis.tickCount === 2 || gap >= 26,
                       axis.tickCount + " ticks " + gap.toFixed(1) + " px apart")
                var steps = (axis.max - axis.min) / cases[i].digit / (axis.tickCount - 1)
                compare(Math.abs(steps - Math.round(steps)) < 1e-6, true, "a step of " + steps)
            }
            charts.height = root.height
        }

        function test_time_labels_are_local_full_hours() {
            var cursor = charts.cursor
            cursor.pos = day + 3600
            cursor.offset = 0
            charts.correct_show_range()
            var labels = charts.trawl_time_axis.categoriesLabels
            verify(labels.length >= 2)
            for (var i = 0; i < labels.length; ++i)
                verify(/^\d\d:[03]0$|^\d\d:[0-5][05]$|^(&nbsp;)+$/.test(labels[i]), labels[i])
            // The tension chart shows its time labels only while the trawl chart is hidden,
            // and holds them only then.
            compare(charts.time_axis.categoriesLabels, [])
            settings.trawl_graph = false
            tryCompare(charts.time_axis, "labelsVisible", true)
            compare(charts.time_axis.categoriesLabels, labels)
            settings.trawl_graph = true
            tryCompare(charts.time_axis, "labelsVisible", false)
            compare(charts.time_axis.categoriesLabels, [])
            compare(charts.trawl_time_axis.categoriesLabels, labels)
        }

        // Each new window takes its own labels whole, however many the last one had.
        function test_labels_are_made_anew_for_each_window() {
            var cursor = charts.cursor
            cursor.offset = 0
            for (var step of [{ scale: 600, pos: day + 3600 }, { scale: 14400, pos: day + 9 * 3600 },
                              { scale: 1800, pos: day + 30 * 3600 }]) {
                cursor.scale = step.scale
                cursor.pos = step.pos
                charts.correct_show_range()
                var want = ChartTime.hour_labels(cursor.from, cursor.to, cursor.period)
                var got = charts.trawl_time_axis.categoriesLabels
                compare(got.length, want.length)
                compare(got[got.length - 1], want[want.length - 1].text)
            }
        }

        // The grid beneath each chart: a line at each value tick and at each time label,
        // where the chart puts those values, also after a move that keeps the labels.
        function test_grid_lines_stand_at_the_ticks_and_labels() {
            var cursor = charts.cursor
            cursor.scale = 4 * 3600
            cursor.offset = 0
            for (var pos of [day + 5 * 3600 + 600, day + 5 * 3600 + 840]) {
                cursor.pos = pos
                charts.correct_show_range()
                var times = ChartTime.hour_labels(cursor.from, cursor.to, cursor.period)
                for (var pair of [[charts.tension_chart, charts.tension_grid], [charts.trawl_chart, charts.trawl_grid]]) {
                    var chart = pair[0]
                    var grid = pair[1]
                    var axes = chart.series(0)
                    var value_axis = chart === charts.tension_chart ? charts.tension_axis : charts.depth_axis
                    var want_x = [0]
                    for (var i = 0; i < times.length; ++i)
                        want_x.push(chart.mapToPosition(Qt.point(times[i].time, value_axis.min), axes).x - chart.plotArea.x)
                    var want_y = []
                    for (var k = 0; k < value_axis.tickCount; ++k) {
                        var value = value_axis.min + k * (value_axis.max - value_axis.min) / (value_axis.tickCount - 1)
                        want_y.push(chart.mapToPosition(Qt.point(cursor.from, value), axes).y - chart.plotArea.y)
                    }
                    var got_x = []
                    var got_y = []
                    for (var j = 0; j < grid.children.length; ++j) {
                        var line = grid.children[j]
                        if (line.visible && line.objectName === "grid_time_line")
                            got_x.push(line.x + 0.5)
                        else if (line.visible && line.objectName === "grid_value_line")
                            got_y.push(line.y + 0.5)
                    }
                    var what = chart.objectName + " at " + pos
                    _same_places(got_x, want_x, what + ", time lines")
                    _same_places(got_y, want_y, what + ", value lines")
                }
            }
        }

        function _picture() {
            waitForRendering(charts)
            var picture
            charts.grabToImage(function (result) { picture = result.image })
            tryVerify(function () { return picture !== undefined })
            return picture
        }

        // Whether the picture of the chart area shows `colour` where `chart` maps `value`
        // of `series`.
        function _shows(picture, chart, series, value, colour) {
            var at = chart.mapToPosition(value, series)
            var px = ko_test.pixel(picture, Math.floor(chart.x + at.x), Math.floor(chart.y + at.y))
            var want = Qt.lighter(colour, 1.0)
            return Math.abs(px.r - want.r) < 0.1 && Math.abs(px.g - want.g) < 0.1 && Math.abs(px.b - want.b) < 0.1
        }

        function _named(chart, prefix) {
            for (var i = 0; i < chart.count; ++i) {
                var series = chart.series(i)
                // An area's edges are not the chart's: an area counts as drawn as it is.
                if (series.name.indexOf(prefix) === 0 && (series.count === undefined || series.count > 0))
                    return series
            }
            return null
        }

        // The tension lines and the trawl band's border are drawn by the charts' stroke
        // items, where the charts map their points, in the series' colours; lines hidden
        // by their button are not drawn.
        function test_strokes_drawn_where_the_chart_maps_the_points() {
            chart_rig.set_now(day + 60000)
            // Port from 1 t up by 50 kg a cycle, starboard by 25: apart from the start on.
            chart_rig.record(60, 3, 1000, 50, 30, 90)
            var cursor = charts.cursor
            cursor.follow_update(data_source.currentSecondShow)
            charts.correct_show_range()
            charts.depth_axis.min = 0
            charts.depth_axis.max = 50
            wait(0)
            var tension = charts.tension_chart
            var port = _named(tension, "l_")
            var starboard = _named(tension, "r_")
            verify(port !== null && starboard !== null)
            // Handed over: Qt Charts does not draw them on this scene graph.
            verify(port.useOpenGL && starboard.useOpenGL)
            var middle = Math.floor(port.count / 2)
            var c = Theme.colors
            var strokes = charts.tension_strokes
            tryVerify(function () { return strokes.strokes >= 2 })
            var image = _picture()
            verify(_shows(image, tension, port, port.at(middle), c.l_tension), "port line")
            verify(_shows(image, tension, starboard, starboard.at(middle), c.r_tension), "starboard line")
            // Where neither line runs, nothing is drawn.
            verify(!_shows(image, tension, port, Qt.point(port.at(middle).x, 4.5), c.l_tension), "above the lines")

            var trawl = charts.trawl_chart
            var band = _named(trawl, "area_trawl")
            verify(band !== null)
            // The band runs from the headrope (30 m) down by the opening, the operator's
            // value where none was measured, at the same times as the tension.
            var footrope = 30 + Number(settings.trawl_reveal_port_manual_value)
            var image_trawl = _picture()
            var t = port.at(middle).x
            verify(_shows(image_trawl, trawl, band, Qt.point(t, 30), c.trawl_graph), "headrope edge")
            verify(_shows(image_trawl, trawl, band, Qt.point(t, footrope), c.trawl_graph), "footrope edge")
            verify(!_shows(image_trawl, trawl, band, Qt.point(t, (30 + footrope) / 2), c.trawl_graph), "inside the band")

            // The main button hides the lines: the strokes follow.
            mouseClick(findChild(charts, "tension_main_button"))
            tryCompare(strokes, "strokes", 0)
            image = _picture()
            verify(!_shows(image, tension, port, port.at(middle), c.l_tension), "hidden port line")
            mouseClick(findChild(charts, "tension_main_button"))
            tryVerify(function () { return strokes.strokes >= 2 })
            // A new theme colours the strokes anew.
            var before = Theme.themeChoosed
            Theme.themeChoosed = (before + 1) % 4
            wait(0)
            image = _picture()
            verify(_shows(image, tension, port, port.at(middle), Theme.colors.l_tension), "port line, new theme")
            Theme.themeChoosed = before
        }

        // Each place in `want` has one in `got` within a pixel, and as many of them.
        function _same_places(got, want, what) {
            compare(got.length, want.length, what + ": " + got + " / " + want)
            got.sort(function (a, b) { return a - b })
            want.sort(function (a, b) { return a - b })
            for (var i = 0; i < want.length; ++i)
                verify(Math.abs(got[i] - want[i]) <= 1, what + ": " + got + " / " + want)
        }

        // The window starts a minute before a full hour: that hour's label would be drawn
        // under the time buttons, the next ones are clear of them.
        function test_time_label_under_the_buttons_is_blank() {
            var cursor = charts.cursor
            cursor.scale = 4 * 3600
            cursor.offset = 0
            cursor.pos = day + 4 * 3600 - 60
            charts.correct_show_range()
            var labels = charts.trawl_time_axis.categoriesLabels
            compare(labels[0], "&nbsp;")
            var last = labels[labels.length - 1]
            verify(/^\d\d:[03]0$/.test(last), last)
            // A narrower window brings the buttons over the next label too.
            compare(labels[2].indexOf("&nbsp;"), -1)
            charts.width = root.width / 4
            tryVerify(function () { return charts.trawl_time_axis.categoriesLabels[2] === "&nbsp;&nbsp;&nbsp;" })
        }
    }

    TestCase {
        name: "Player"
        when: windowShown

        property var charts: null
        property var player: null

        function init() {
            charts = createTemporaryObject(charts_component, root)
            player = createTemporaryObject(player_component, root, { charts: charts })
        }

        function cleanup() {
            player_toggle.checked = false
        }

        function test_speeds_cycle_and_reach_the_hub() {
            player_toggle.checked = true
            verify(data_source.play_mode)
            // As if a recording had been chosen: the panel comes in and stays.
            player.playing_entry = String(day)
            player.file_dialog.close()
            tryCompare(player.panel, "y", 0)
            var speeds = []
            for (var i = 0; i < 6; ++i) {
                speeds.push(player.play_velocity)
                mouseClick(player.speed_button)
            }
            compare(speeds, [1, 5, 10, 30, 60, 1])
            // At x10 the player moves on a second every tick.
            player.play_velocity = 10
            data_source.set_player_pos(day)
            data_source.step_player()
            data_source.step_player()
            compare(data_source.currentSecondShow, day + 2)
        }

        function test_cancel_on_first_opening_leaves_play_mode() {
            player_toggle.checked = true
            verify(player.file_dialog.opened || player.file_dialog.visible)
            mouseClick(findChild(player.file_dialog.contentItem, "play_cancel"))
            verify(!player_toggle.checked)
            verify(!data_source.play_mode)
        }

        // The list's bar shows a slim handle once the rows overflow, nothing before.
        function test_scroll_handle_only_when_the_rows_overflow() {
            chart_rig.set_now(day - 86400)
            chart_rig.record(2, 3, 800, 5, 25, 70)
            player_toggle.checked = true
            tryVerify(function () { return player.files.length >= 1 })
            var bar = findChild(player.file_dialog.contentItem, "play_file_scroll_bar")
            verify(!bar.contentItem.visible)
            var many = []
            for (var i = 0; i < 12; ++i)
                many.push(String(day - i * 3600))
            player.files = many
            tryVerify(function () { return bar.contentItem.visible })
            compare(bar.contentItem.width, 6)
        }

        // A demonstration and the tow recorded right after it, in the same minute: each row
        // reads apart (first and last second, day and length), the demonstration's is
        // marked, and so is the recording being written.
        function test_rows_read_apart_and_name_the_demonstration() {
            // Later than every other test's recordings: these head the list.
            chart_rig.set_now(day + 50000)
            chart_rig.record(4, 3, 800, 5, 25, 70)
            chart_rig.set_demonstration(true)
            chart_rig.record(5, 3, 1200, 5, 25, 70)
            chart_rig.set_demonstration(false)
            chart_rig.record(3, 3, 900, 5, 25, 70)
            var demonstration = String(day + 50000 + 12)
            var live_after = String(day + 50000 + 27)

            player_toggle.checked = true
            var list = findChild(player.file_dialog.contentItem, "play_file_list")
            tryVerify(function () { return list.count === player.files.length && list.count >= 3 })
            compare(player.recording_entry, live_after)
            compare(player.files[0], live_after)
            compare(player.files[1], demonstration)
            var texts = []
            for (var i = 0; i < 3; ++i) {
                var row = findChild(list, "play_row_" + i)
                verify(row !== null, "row " + i)
                verify(texts.indexOf(row.text.substring(row.text.indexOf(" "))) < 0, row.text)
                texts.push(row.text.substring(row.text.indexOf(" ")))
            }
            var recording = findChild(list, "play_row_0")
            var demo = findChild(list, "play_row_1")
            var before = findChild(list, "play_row_2")
            var clock = function (t) { return Qt.formatDateTime(new Date(t * 1000), "hh:mm:ss") }
            compare(demo.text, "2. " + clock(Number(demonstration)) + " – " + clock(Number(demonstration) + 12) + " "
                    + Qt.formatDateTime(new Date(Number(demonstration) * 1000), "dd/MM/yyyy") + ",  0:00:12")
            compare(recording.text.indexOf("1. " + clock(Number(live_after)) + " – " + clock(Number(live_after) + 6)), 0)
            compare(demo.note, "DEMONSTRATION")
            compare(recording.note, "recording")
            compare(before.note, "")
            player.file_dialog.close()
            // The rows of the other tests stay as few as they were.
            data_source.remove_file_data(Number(demonstration))
            data_source.remove_file_data(day + 50000)
        }

        function test_choosing_plays_and_protects_the_recording() {
            // Two earlier tows, each its own recording, and the present one.
            chart_rig.set_now(day - 86400)
            chart_rig.record(20, 3, 800, 5, 25, 70)
            chart_rig.set_now(day - 43200)
            chart_rig.record(20, 3, 900, 5, 25, 70)
            chart_rig.set_now(day + 20000)
            chart_rig.record(2, 3, 900, 5, 25, 70)

            player_toggle.checked = true
            tryVerify(function () { return player.files.length >= 2 })
            var list = findChild(player.file_dialog.contentItem, "play_file_list")
            var chosen = player.files[0]
            player.play_from = 0
            mouseClick(findChild(player.file_dialog.contentItem, "play_choose"))
            compare(player.playing_entry, chosen)
            compare(data_source.currentSecondShow, Number(chosen))
            verify(data_source.play_mode)

            player.open_files()
            tryVerify(function () { return list.count === player.files.length })
            var trash_played = findChild(list, "trash_0")
            verify(!trash_played.enabled)
            var other = player.files[1]
            player.remove_entry(chosen)
            verify(player.files.indexOf(chosen) >= 0)
            list.currentIndex = 1
            player.remove_entry(other)
            verify(player.files.indexOf(other) < 0)
            compare(player.play_from, 0)
        }
    }

    TestCase {
        name: "TowsAndMarkers"
        when: windowShown

        property var charts: null
        property var player: null

        function init() {
            settings.saved_scale = 600
            charts = createTemporaryObject(charts_component, root)
            player = createTemporaryObject(player_component, root, { charts: charts })
        }

        function cleanup() {
            player_toggle.checked = false
        }

        // With KO_SCREEN_PICTURES naming a folder, what the test shows is saved there.
        function _picture(item, name) {
            var folder = ko_test.environment("KO_SCREEN_PICTURES")
            if (folder === "")
                return
            var picture
            item.grabToImage(function (result) { picture = result.image })
            tryVerify(function () { return picture !== undefined })
            verify(ko_test.save_image(picture, folder + "/" + name + ".png"))
        }

        function _visible_markers(layer) {
            var shown = []
            var repeater = findChild(layer, "marker_repeater")
            for (var i = 0; i < repeater.count; ++i) {
                var item = repeater.itemAt(i)
                if (item.visible)
                    shown.push(item)
            }
            return shown
        }

        // A marker set now shows on both charts at its second, with its kind's icon on the
        // tension chart; once the window has moved past it, it is gone from view.
        function test_marker_round_trips_to_the_charts() {
            chart_rig.set_now(day + 30 * 86400)
            chart_rig.record(10, 3, 700, 10, 30, 90)
            var marked = chart_rig.now() - 12
            chart_rig.set_now(marked)
            verify(tow_book.add_marker(tow_book.marker_kinds[3], "cod, 2 t"))
            chart_rig.set_now(marked + 12)
            chart_rig.record(1, 3, 800, 0, 30, 90)
            var cursor = charts.cursor
            cursor.follow_update(data_source.currentSecondShow)
            charts.correct_show_range()

            var layer = findChild(charts, "tension_markers")
            var markers = tow_book.markers
            compare(markers[markers.length - 1].time, marked)
            compare(markers[markers.length - 1].text, "cod, 2 t")
            tryVerify(function () { return _visible_markers(layer).length === 1 })
            var item = _visible_markers(layer)[0]
            compare(item.time, marked)
            var expected_x = (marked - cursor.from) / (cursor.to - cursor.from) * layer.width
            verify(Math.abs(item.line_x - expected_x) <= 1, item.line_x + " for " + expected_x)
            compare(findChild(item, "marker_icon").source, Theme.icoMarkKinds[3])
            compare(findChild(item, "marker_line").height, layer.height)
            compare(layer.width, charts.tension_chart.plotArea.width)
            var trawl_layer = findChild(charts, "trawl_markers")
            tryVerify(function () { return _visible_markers(trawl_layer).length === 1 })
            _picture(root, "charts_with_marker")

            cursor.offset = -3 * 3600
            charts.correct_show_range()
            tryVerify(function () { return _visible_markers(layer).length === 0 })
        }

        // The tow book's tows show on the time line and in the player, which plays and
        // exports them; the recording being written is marked and cannot be deleted.
        function test_tows_in_the_time_line_and_the_player() {
            chart_rig.set_now(day + 40 * 86400)
            // Both warps past 50 m for five minutes: a tow, still going on.
            chart_rig.record(100, 3, 600, 5, 30, 90)
            var tows = tow_book.tows
            verify(tows.length >= 1)
            var tow = tows[tows.length - 1]
            verify(tow.open)
            compare(tow.start, day + 40 * 86400)
            charts.cursor.follow_update(data_source.currentSecondShow)
            charts.correct_show_range()
            var time_line = findChild(charts, "tow_time_line")
            tryVerify(function () { return time_line.visible && time_line.height === 15 })
            compare(time_line.tows_in_window().length, 1)

            player_toggle.checked = true
            var dialog = player.file_dialog.contentItem
            var list = findChild(dialog, "play_file_list")
            tryVerify(function () { return list.count >= 1 })
            compare(player.recording_entry, player.files[0])
            compare(findChild(list, "row_note_0").text, "recording")
            _picture(player.file_dialog.contentItem.parent, "play_list_recordings")
            verify(!findChild(list, "trash_0").visible)
            player.remove_entry(player.files[0])
            compare(player.files[0], player.recording_entry)

            mouseClick(findChild(dialog, "play_tab_tows"))
            verify(player.showing_tows)
            tryCompare(list, "count", tows.length)
            verify(findChild(list, "row_note_0").text.indexOf("in progress") >= 0)
            list.currentIndex = 0
            player.play_from = 0
            var export_button = findChild(dialog, "play_export")
            verify(export_button.enabled)
            mouseClick(export_button)
            tryVerify(function () { return player.export_message.indexOf("exports") >= 0 }, 10000)
            verify(player.export_message.indexOf("tow-" + tow.number + "-") >= 0, player.export_message)
            _picture(root, "time_line_with_tow")
            _picture(player.file_dialog.contentItem.parent, "play_list_tows_exported")
            mouseClick(findChild(dialog, "play_choose"))
            compare(data_source.currentSecondShow, tow.start)
            verify(data_source.play_mode)
        }

        function test_empty_lists_say_why() {
            player.tows = []
            player_toggle.checked = true
            var dialog = player.file_dialog.contentItem
            player.files = []
            var empty = findChild(dialog, "play_list_empty")
            tryVerify(function () { return empty.visible })
            verify(empty.text.indexOf("Nothing recorded yet") === 0, empty.text)
            mouseClick(findChild(dialog, "play_tab_tows"))
            tryVerify(function () { return empty.text.indexOf("No tows yet") === 0 })
            verify(empty.text.indexOf("50 m") >= 0, empty.text)
            verify(!findChild(dialog, "play_export").enabled)
            _picture(player.file_dialog.contentItem.parent, "play_list_empty_tows")
        }
    }
}
