import QtQuick 2.15
import QtQuick.Controls 2.15
import QtCharts 2.15
import Theme 1.0
import KoNative 1.0
import Components 1.0

// The chart area of the main screen: warp tension over time and the trawl over the
// bottom, their value navigators, the time buttons, the tow's time line and the cursor.
// The hub fills the charts; this page sets the window and shows what it is given.
Item {
    id: id_charts
    objectName: "main_charts"

    // From the page: the port tank's scale, and the tow clock for the time line.
    property real tension_min: 0
    property real tension_full_scale: 5
    property bool tow_running: false
    property real tow_start: 0
    property real tow_latest: 0
    // From the page: the tow book's event markers ({time, kind, text}) and tows
    // ({number, start, end}).
    property var markers: []
    property var tows: []

    readonly property bool tension_shown: settings.tension_graph === true
    readonly property bool trawl_shown: settings.trawl_graph === true
    readonly property alias cursor: id_cursor
    readonly property alias tension_chart: id_tension_chart
    readonly property alias trawl_chart: id_trawl_chart
    readonly property alias time_axis: id_time_axis
    readonly property alias trawl_time_axis: id_trawl_time_axis
    readonly property alias tension_axis: id_tension_axis
    readonly property alias depth_axis: id_depth_axis
    readonly property alias time_line: id_time_line
    readonly property alias trawl_navigator: id_trawl_nav
    readonly property alias tension_navigator: id_tension_nav
    readonly property alias tension_grid: id_tension_grid
    readonly property alias trawl_grid: id_trawl_grid
    readonly property alias tension_strokes: id_tension_strokes
    readonly property alias trawl_strokes: id_trawl_strokes

    property bool _window_placed: false
    // The headrope depth and opening of the shown second, as the hub last gave them.
    property real _headrope: 0
    property real _opening: 0

    // Tenths of a metre, or dashes where there is no value to show: at a shown second of a
    // record that holds none, and live while the sensor has not spoken (heard is false);
    // the stale value of a live sensor that was heard stays, dimmed.
    function _trawl_metres(valid, value, heard) {
        const known = data_source.live_shown ? heard : valid
        return (known ? value.toFixed(1) : "--") + " " + qsTr("m")
    }

    readonly property int _nav_width: 70
    // The times of both time axes' labels, as create_labels_timeline last made them.
    property var _label_times: []
    readonly property bool _tows_in_window: {
        for (var i = 0; i < tows.length; ++i) {
            if (tows[i].end >= id_cursor.from && tows[i].start <= id_cursor.to)
                return true
        }
        return false
    }
    readonly property bool _time_line_shown: tow_running || _tows_in_window
    readonly property int _time_line_height: _time_line_shown ? 15 : 0
    readonly property ChartView _first_chart: tension_shown ? id_tension_chart : id_trawl_chart
    readonly property ChartView _last_chart: trawl_shown ? id_trawl_chart : id_tension_chart

    // The window to the hub, which sets both time axes to it, and the labels anew.
    function correct_show_range() {
        // Labels first: a category axis whose range is set before its categories are
        // made anew draws only the last of them once series are attached.
        create_labels_timeline()
        data_source.set_current_show_range(id_cursor.from, id_cursor.to)
        id_time_line.begin_show_time_ms = id_cursor.from
        id_time_line.end_show_time_ms = id_cursor.to
    }

    // Many moves within one frame (a drag) set the window once.
    function request_show_range() {
        if (!id_range_timer.running)
            id_range_timer.start()
    }

    function create_labels_timeline() {
        var labels = ChartTime.hour_labels(id_cursor.from, id_cursor.to, id_cursor.period)
        var texts = []
        var times = []
        for (var k = 0; k < labels.length; ++k) {
            texts.push(_label_text(labels[k], k))
            times.push(labels[k].time)
        }
        var changed = false
        for (var axis of [id_time_axis, id_trawl_time_axis]) {
            // A time axis whose labels are hidden (the tension chart's while the trawl
            // chart shows them) holds none: the chart lays out every label it holds, shown
            // or not, at each move of the window. (The grids take the label times from
            // here, not from the axes.)
            var held = axis.labelsVisible ? labels.length : 0
            if (held === 0 && axis.categoriesLabels.length === 0)
                continue
            // Each change of a category lays the whole chart out anew: while the window
            // moves within the same hours (a drag) the labels stay as they are.
            if (held > 0 && _has_labels(axis, texts, times))
                continue
            changed = true
            // The list read from the axis follows each removal: taken from its end, every
            // old label goes.
            var old = axis.categoriesLabels
            for (var i = old.length - 1; i >= 0; --i)
                axis.remove(old[i])
            for (var j = 0; j < held; ++j)
                axis.append(texts[j], times[j])
        }
        // The grids follow the label times only when they change: each new list makes
        // their lines anew.
        if (changed)
            _label_times = times
        id_time_line.period_time = id_cursor.period / 2
    }

    // Whether the axis shows these labels at these times (the times the axes were last
    // given: the axis does not tell them).
    function _has_labels(axis, texts, times) {
        var old = axis.categoriesLabels
        if (old.length !== texts.length || _label_times.length !== times.length)
            return false
        for (var i = 0; i < old.length; ++i) {
            if (old[i] !== texts[i] || _label_times[i] !== times[i])
                return false
        }
        return true
    }

    // Where the plot lies decides which labels the time buttons would cover.
    Connections {
        target: id_charts._last_chart
        function onPlotAreaChanged() { id_charts.create_labels_timeline() }
    }

    // A time label that would sit under the time buttons is left blank, keeping its grid
    // line; the axis needs distinct labels, so each blank is as long as its place.
    function _label_text(label, place) {
        var plot = _last_chart.plotArea
        var x = _last_chart.x + plot.x + (label.time - id_cursor.from) / (id_cursor.to - id_cursor.from) * plot.width
        var half_label = 20
        if (x - half_label > id_time_buttons.x + id_time_buttons.width)
            return label.text
        return new Array(place + 2).join("&nbsp;")
    }

    // Qt Charts elides every value label of an axis whose ticks stand closer than a label
    // is high, so a short chart (800x600 with the banner shown) takes fewer ticks, as many
    // as its plot has room for; each step stays a whole number of the labels' last digit.
    function value_ticks(plot_height, range, digit) {
        var most = Math.max(2, Math.min(6, Math.floor(plot_height / 26) + 1))
        for (var ticks = most; ticks > 2; --ticks) {
            var steps = range / digit / (ticks - 1)
            if (Math.abs(steps - Math.round(steps)) < 1e-6)
                return ticks
        }
        return 2
    }

    // The value labels of both charts take the same width, so that their plots line up.
    function correct_lable() {
        var t = id_tension_axis.max
        var d = id_depth_axis.max
        var pad = function (n) { return new Array(n + 1).join("&nbsp;") }
        if (t < 10) {
            id_tension_axis.labelFormat = (d < 100 ? "" : d < 1000 ? pad(2) : pad(4)) + "%.1ft"
            id_depth_axis.labelFormat = "%.0fm"
        } else {
            id_tension_axis.labelFormat = (d < 1000 ? "" : pad(2)) + "%.1ft"
            id_depth_axis.labelFormat = (d < 100 ? pad(2) : "") + "%.0fm"
        }
    }

    function recolor_tension_series() {
        for (var i = 0; i < id_tension_chart.count; ++i) {
            var series = id_tension_chart.series(i)
            var kind = series.name.substring(0, 2)
            if (kind === "la" || kind === "ra") {
                series.borderWidth = 0
                series.color = kind === "la" ? Theme.colors.l_tension : Theme.colors.r_tension
                series.opacity = 0.5
                series.visible = id_diff_button.checked
            } else if (kind === "l_" || kind === "r_") {
                series.width = 2
                series.color = kind === "l_" ? Theme.colors.l_tension : Theme.colors.r_tension
                series.visible = id_main_button.checked
            }
        }
    }

    function recolor_trawl_series() {
        for (var i = 0; i < id_trawl_chart.count; ++i) {
            var series = id_trawl_chart.series(i)
            var kind = series.name.substring(0, 10)
            if (kind === "area_depth") {
                series.borderWidth = 0
                series.color = Theme.colors.bottom_graph
                series.opacity = 0.8
            } else if (kind === "area_trawl") {
                series.borderWidth = 2
                series.borderColor = Theme.colors.trawl_graph
                // The role may be a colour name: made a colour first to take its parts.
                var c = Qt.lighter(Theme.colors.trawl_graph, 1.0)
                series.color = Qt.rgba(c.r, c.g, c.b, 0.8)
                series.opacity = 1
            }
        }
    }

    // Value range of the tension chart from the navigator: whole half tonnes, 0 to 25 t.
    function _move_tension(d_min, d_max) {
        id_tension_axis.min += d_min
        id_tension_axis.max += d_max
    }
    function _reset_tension() {
        id_tension_axis.min = tension_min
        id_tension_axis.max = tension_min + tension_full_scale
    }

    // The depth range never shows negative depths at the top and never collapses: zoom
    // in stops at a 25 m span.
    function _move_depth(d_min, d_max) {
        var low = id_depth_axis.min + d_min
        var high = id_depth_axis.max + d_max
        if (low < 0) {
            high -= low
            low = 0
        }
        if (high - low < 25)
            return
        id_depth_axis.min = low
        id_depth_axis.max = high
    }

    Timer {
        id: id_range_timer
        interval: 16
        onTriggered: id_charts.correct_show_range()
    }

    Connections {
        target: data_source
        function onGraphUpdate() {
            // A cycle that recorded nothing leaves the window where it stands: moved by
            // the clock alone, both charts would be drawn anew every cycle with nothing
            // new in them. The first update places the window whatever it brings.
            if (!data_source.new_chart_data && id_charts._window_placed)
                return
            id_charts._window_placed = true
            id_cursor.follow_update(data_source.currentSecondShow)
            id_charts.correct_show_range()
        }
        function onTwGraphRangeChanged() {
            id_depth_axis.min = data_source.tw_graph_min
            id_depth_axis.max = data_source.tw_graph_max
        }
        function onSg_new_trawl_data() {
            id_charts._headrope = data_source.get_trawl_up_rope()
            id_charts._opening = data_source.get_trawl_reveal()
        }
    }
    // On the colours themselves: the theme's changed() may come before its roles have
    // followed the new choice, and the series are coloured at once, not at a repaint.
    Connections {
        target: Theme
        function onColorsChanged() {
            id_charts.recolor_tension_series()
            id_charts.recolor_trawl_series()
        }
    }

    // Beneath the chart, whose plot area and grid lines are left transparent.
    KoChartGrid {
        id: id_tension_grid
        objectName: "tension_grid"
        visible: id_charts.tension_shown
        x: id_tension_chart.x + id_tension_chart.plotArea.x
        y: id_tension_chart.y + id_tension_chart.plotArea.y
        width: id_tension_chart.plotArea.width
        height: id_tension_chart.plotArea.height
        color: Qt.darker(Theme.colors.bg, 2)
        line_color: Qt.darker(Theme.colors.main, 2)
        ticks: id_tension_axis.tickCount
        from: id_time_axis.min
        to: id_time_axis.max
        times: id_charts._label_times
    }

    ChartView {
        id: id_tension_chart
        objectName: "tension_chart"
        visible: id_charts.tension_shown
        // Within the area: its plot starts at the top, so nothing above is covered.
        x: 0
        y: 0
        width: id_charts.width - id_charts._nav_width
        height: id_charts.trawl_shown ? id_charts.height / 2 + 29
                                      : id_charts.height - id_charts._time_line_height + 1
        backgroundColor: "transparent"
        plotAreaColor: "transparent"
        legend.visible: false
        margins { top: 0; bottom: 0; left: 0; right: 0 }
        antialiasing: true

        ValueAxis {
            id: id_tension_axis
            tickCount: id_charts.value_ticks(id_tension_chart.plotArea.height, max - min, 0.1)
            labelsFont.pixelSize: 12
            labelsColor: Theme.colors.main
            gridVisible: false
            color: Theme.colors.main
            min: id_charts.tension_min
            max: id_charts.tension_min + id_charts.tension_full_scale
            onMaxChanged: id_charts.correct_lable()
        }
        CategoryAxis {
            id: id_time_axis
            labelsPosition: CategoryAxis.AxisLabelsPositionOnValue
            labelsFont.pixelSize: 12
            labelsColor: Theme.colors.main
            gridVisible: false
            lineVisible: false
            shadesVisible: false
            labelsVisible: !id_charts.trawl_shown
            onLabelsVisibleChanged: id_charts.create_labels_timeline()
        }
        // Places both axes before the hub adds its series: time below, tension right.
        LineSeries {
            name: "axes"
            axisX: id_time_axis
            axisYRight: id_tension_axis
        }

        // Later: a series is added before the hub has named it.
        onSeriesAdded: Qt.callLater(id_charts.recolor_tension_series)
        Component.onCompleted: data_source.initialize(id_tension_chart, id_time_axis, id_tension_axis)

        // The tension lines, drawn over the plot instead of by the chart, beneath the
        // buttons on the plot.
        ChartStrokes {
            id: id_tension_strokes
            objectName: "tension_strokes"
            width: id_tension_chart.width
            height: id_tension_chart.height
            chart: id_tension_chart
            plot_area: id_tension_chart.plotArea
            line_prefixes: ["l_", "r_"]
            x_min: id_time_axis.min
            x_max: id_time_axis.max
            y_min: id_tension_axis.min
            y_max: id_tension_axis.max
        }

        SimpleToolButton {
            id: id_main_button
            objectName: "tension_main_button"
            x: id_tension_chart.plotArea.x + 5
            y: id_tension_chart.plotArea.y + 3
            width: 35
            height: 35
            checkable: true
            checked: settings.graph_main === true
            icoSource: checked ? Theme.icoArrow : ""
            onCheckedChanged: id_charts.recolor_tension_series()
            Component.onDestruction: settings.graph_main = checked
            Text {
                anchors.left: parent.right
                anchors.leftMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Tension Graphics")
                color: Theme.colors.main
                opacity: id_main_button.checked ? 1 : 0.5
                font.family: Theme.defaultFont
                font.bold: true
                font.pixelSize: 15
            }
        }
        SimpleToolButton {
            id: id_diff_button
            objectName: "tension_diff_button"
            x: id_main_button.x
            y: id_main_button.y + id_main_button.height + 3
            width: 35
            height: 35
            checkable: true
            checked: settings.graph_diff === true
            icoSource: checked ? Theme.icoArrow : ""
            onCheckedChanged: id_charts.recolor_tension_series()
            Component.onDestruction: settings.graph_diff = checked
            Text {
                anchors.left: parent.right
                anchors.leftMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Tension Difference")
                color: Theme.colors.main
                opacity: id_diff_button.checked ? 1 : 0.5
                font.family: Theme.defaultFont
                font.bold: true
                font.pixelSize: 15
            }
        }
    }

    KoChartMarkers {
        objectName: "tension_markers"
        visible: id_charts.tension_shown
        x: id_tension_chart.x + id_tension_chart.plotArea.x
        y: id_tension_chart.y + id_tension_chart.plotArea.y
        width: id_tension_chart.plotArea.width
        height: id_tension_chart.plotArea.height
        markers: id_charts.markers
        from: id_cursor.from
        to: id_cursor.to
    }

    KoGraphNavMenu {
        id: id_tension_nav
        objectName: "tension_navigator"
        visible: id_charts.tension_shown
        x: id_tension_chart.width
        y: id_tension_chart.y + id_tension_chart.plotArea.y
        width: id_charts._nav_width
        height: Math.max(35, Math.min(105, id_tension_chart.plotArea.height))
        enable_zoom_in: id_tension_axis.max - id_tension_axis.min > 1
        enable_zoom_out: id_tension_axis.max - id_tension_axis.min < 25
        enable_up: id_tension_axis.min > 0
        enable_down: id_tension_axis.max < 25
        onSg_zoom_in: id_charts._move_tension(0, -0.5)
        onSg_zoom_out: id_charts._move_tension(0, 0.5)
        onSg_up: id_charts._move_tension(-0.5, -0.5)
        onSg_down: id_charts._move_tension(0.5, 0.5)
        onSg_reset: id_charts._reset_tension()
    }

    // Beneath the chart, whose plot area and grid lines are left transparent.
    KoChartGrid {
        id: id_trawl_grid
        objectName: "trawl_grid"
        visible: id_charts.trawl_shown
        x: id_trawl_chart.x + id_trawl_chart.plotArea.x
        y: id_trawl_chart.y + id_trawl_chart.plotArea.y
        width: id_trawl_chart.plotArea.width
        height: id_trawl_chart.plotArea.height
        color: Qt.darker(Theme.colors.bg, 2)
        line_color: Qt.darker(Theme.colors.main, 2)
        ticks: id_depth_axis.tickCount
        from: id_trawl_time_axis.min
        to: id_trawl_time_axis.max
        times: id_charts._label_times
    }

    ChartView {
        id: id_trawl_chart
        objectName: "trawl_chart"
        visible: id_charts.trawl_shown
        x: 0
        y: id_charts.tension_shown ? id_charts.height / 2 - 10 : 0
        width: id_charts.width - id_charts._nav_width
        height: (id_charts.tension_shown ? id_charts.height / 2 + 16 : id_charts.height) + 1
                - id_charts._time_line_height
        backgroundColor: "transparent"
        plotAreaColor: "transparent"
        legend.visible: false
        margins { top: 0; bottom: 0; left: 0; right: 0 }
        antialiasing: true

        ValueAxis {
            id: id_depth_axis
            reverse: true
            // Every depth range is a whole number of 25 m: five steps put each tick on a
            // whole metre, where four gave 12.5 m labelled "13m".
            tickCount: id_charts.value_ticks(id_trawl_chart.plotArea.height, max - min, 1)
            labelsFont.pixelSize: 12
            labelsColor: Theme.colors.main
            gridVisible: false
            color: Theme.colors.main
            min: data_source.tw_graph_min
            max: data_source.tw_graph_max
            onMaxChanged: id_charts.correct_lable()
        }
        CategoryAxis {
            id: id_trawl_time_axis
            labelsPosition: CategoryAxis.AxisLabelsPositionOnValue
            labelsFont.pixelSize: 12
            labelsColor: Theme.colors.main
            gridVisible: false
            lineVisible: false
            shadesVisible: false
        }
        LineSeries {
            name: "axes"
            axisX: id_trawl_time_axis
            axisYRight: id_depth_axis
        }

        onSeriesAdded: Qt.callLater(id_charts.recolor_trawl_series)
        Component.onCompleted: data_source.initialize_depth(id_trawl_chart, id_trawl_time_axis, id_depth_axis)

        // The trawl band's border, drawn over the plot instead of by the chart, beneath the
        // values shown on the plot.
        ChartStrokes {
            id: id_trawl_strokes
            objectName: "trawl_strokes"
            width: id_trawl_chart.width
            height: id_trawl_chart.height
            chart: id_trawl_chart
            plot_area: id_trawl_chart.plotArea
            area_prefixes: ["area_trawl"]
            x_min: id_trawl_time_axis.min
            x_max: id_trawl_time_axis.max
            y_min: id_depth_axis.min
            y_max: id_depth_axis.max
            y_reversed: id_depth_axis.reverse
        }

        // Headrope depth and opening of the shown second.
        Row {
            x: id_trawl_chart.plotArea.x + 5
            y: id_trawl_chart.plotArea.y + 3
            width: 280
            height: 70
            spacing: 10
            Column {
                width: 120
                Text {
                    text: qsTr("Trawl Headrope")
                    color: Theme.colors.main
                    font.family: Theme.defaultFont
                    font.pixelSize: 14
                }
                Text {
                    id: id_headrope_value
                    objectName: "headrope_value"
                    text: id_charts._trawl_metres(data_source.valid_trawl_up_rope, id_charts._headrope,
                                                 data_source.show_up_rope)
                    color: Qt.lighter(Theme.colors.trawl_graph, 1.3)
                    opacity: data_source.valid_trawl_up_rope ? 1 : 0.5
                    font.family: Theme.defaultFont
                    font.bold: true
                    font.pixelSize: 26
                }
            }
            Column {
                width: 150
                Text {
                    text: qsTr("Trawl Reveal")
                    color: Theme.colors.main
                    font.family: Theme.defaultFont
                    font.pixelSize: 14
                }
                // With no live opening, the operator's own value stands in for it.
                KoSpinnerLabel {
                    objectName: "opening_spinner"
                    visible: !data_source.valid_trawl_reveal && !data_source.play_mode
                             && Math.abs(id_cursor.marker_pos - id_cursor.pos) <= 4
                    width: 150
                    height: 36
                    min: 2
                    max: 500
                    kf_step: 1
                    interval_change: 1000
                    value: Number(settings.trawl_reveal_port_manual_value) || 10
                    onValueChanged: {
                        if (Math.round(value) !== Number(settings.trawl_reveal_port_manual_value))
                            settings.trawl_reveal_port_manual_value = Math.round(value)
                    }
                }
                Text {
                    id: id_opening_value
                    objectName: "opening_value"
                    visible: data_source.valid_trawl_reveal || data_source.play_mode
                             || Math.abs(id_cursor.marker_pos - id_cursor.pos) > 4
                    // Live it shows only a valid opening: the spinner stands here otherwise.
                    text: id_charts._trawl_metres(data_source.valid_trawl_reveal, id_charts._opening, true)
                    color: Qt.lighter(Theme.colors.trawl_graph, 1.3)
                    opacity: data_source.valid_trawl_reveal ? 1 : 0.5
                    font.family: Theme.defaultFont
                    font.bold: true
                    font.pixelSize: 26
                }
            }
        }
    }

    KoChartMarkers {
        objectName: "trawl_markers"
        visible: id_charts.trawl_shown
        x: id_trawl_chart.x + id_trawl_chart.plotArea.x
        y: id_trawl_chart.y + id_trawl_chart.plotArea.y
        width: id_trawl_chart.plotArea.width
        height: id_trawl_chart.plotArea.height
        markers: id_charts.markers
        from: id_cursor.from
        to: id_cursor.to
        // One icon per marker is enough where both charts are shown.
        show_icons: !id_charts.tension_shown
    }

    KoGraphNavMenu {
        id: id_trawl_nav
        objectName: "trawl_navigator"
        visible: id_charts.trawl_shown
        x: id_trawl_chart.width
        y: id_trawl_chart.y + id_trawl_chart.plotArea.y
        width: id_charts._nav_width
        height: Math.max(35, Math.min(105, id_trawl_chart.plotArea.height))
        enable_auto: true
        auto_checked: settings.auto_mode_graph === true
        enable_up: id_depth_axis.min > 0
        enable_down: id_depth_axis.max < 10000
        enable_zoom_in: id_depth_axis.max - id_depth_axis.min > 25
        onSg_auto_toggled: function (checked) {
            settings.auto_mode_graph = checked
            if (checked)
                data_source.calc_tw_auto_range()
        }
        onSg_up: id_charts._move_depth(-10, -10)
        onSg_down: id_charts._move_depth(10, 10)
        onSg_zoom_in: id_charts._move_depth(0, -25)
        onSg_zoom_out: id_charts._move_depth(0, 25)
    }

    KoTimeLine {
        id: id_time_line
        objectName: "tow_time_line"
        visible: id_charts._time_line_shown && end_show_time_ms > begin_show_time_ms
        x: id_tension_chart.plotArea.x
        y: id_charts._last_chart.y + id_charts._last_chart.height - 2
        width: id_tension_chart.plotArea.width
        height: id_charts._time_line_height
        start_time_ms: id_charts.tow_start
        end_time_ms: id_charts.tow_latest
        tows: id_charts.tows
    }

    // Dragging the plot scrolls the window, in whole seconds.
    MouseArea {
        objectName: "drag_area"
        x: id_charts._first_chart.plotArea.x + 170
        y: id_charts._first_chart.y + id_charts._first_chart.plotArea.y
        width: Math.max(0, id_charts._first_chart.plotArea.width - 170)
        height: Math.max(0, id_charts.height - 40 - y)
        cursorShape: Qt.PointingHandCursor
        property real _pressed_x: 0
        onPressed: _pressed_x = mouse.x
        onPositionChanged: {
            if (!(mouse.buttons & Qt.LeftButton))
                return
            var seconds = Math.trunc((_pressed_x - mouse.x) * id_cursor.period / 600)
            if (seconds === 0)
                return
            id_cursor.offset += seconds
            // What was not a whole second yet stays for the next move.
            _pressed_x -= seconds * 600 / id_cursor.period
            id_charts.request_show_range()
        }
    }

    KoCursor {
        id: id_cursor
        objectName: "cursor"
        x: id_charts._first_chart.plotArea.x
        y: id_charts._first_chart.y + id_charts._first_chart.plotArea.y
        width: id_charts._first_chart.plotArea.width
        height: id_charts._last_chart.y + id_charts._last_chart.plotArea.y + id_charts._last_chart.plotArea.height - y
        stored_scale: settings.saved_scale
        play_mode: data_source.play_mode
        onSg_scale_chosen: settings.saved_scale = _scale
        timer_on_place: !data_source.play_mode
        cursor_on_place: marker_pos === pos && !data_source.play_mode
        onSg_update_graph: id_charts.correct_show_range()
        Component.onCompleted: data_source.set_connect_marker_pos(id_cursor)
    }

    // Time span buttons: wider, back to now, narrower.
    Row {
        id: id_time_buttons
        x: 10
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        spacing: 5
        z: 3
        SimpleToolButton {
            objectName: "time_zoom_out"
            width: 45
            height: 45
            radius_btn: 5
            width_border: 2
            icoSource: Theme.icoTimeMinus
            enabled: !id_cursor.is_max_scale
            onClicked: {
                id_cursor.zoom_out_scale()
                id_charts.correct_show_range()
            }
        }
        SimpleToolButton {
            objectName: "time_now"
            width: 45
            height: 45
            radius_btn: 5
            width_border: 2
            icoSource: Theme.icoTimeZero
            onClicked: {
                id_cursor.offset = 0
                id_cursor.marker_pos = id_cursor.pos
                id_cursor.zoom_reset_scale()
                id_charts.correct_show_range()
            }
        }
        SimpleToolButton {
            objectName: "time_zoom_in"
            width: 45
            height: 45
            radius_btn: 5
            width_border: 2
            icoSource: Theme.icoTimePlus
            enabled: !id_cursor.is_min_scale
            onClicked: {
                id_cursor.zoom_in_scale()
                id_charts.correct_show_range()
            }
        }
    }
}
