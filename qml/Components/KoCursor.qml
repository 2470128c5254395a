import QtQuick 2.15
import Theme 1.0
import Components 1.0

// The charts' cursor: the shown time window (`from`..`to`, `scale` seconds wide, its right
// edge `offset` seconds beyond the newest second `pos`) and the marker, the second whose
// values the instruments show. Spans the plot area horizontally; the page places it.
Item {
    id: id_cursor

    readonly property var spans: Limits.chart_spans

    property int min_scale: 600
    property int max_scale: 14400
    // The span kept between runs: the cursor starts from it and reports each change of
    // its span by sg_scale_chosen.
    property var stored_scale: 600
    property int scale: _clamped_scale(stored_scale)
    readonly property int period: scale <= 1200 ? 300 : scale <= 2700 ? 600 : scale <= 5400 ? 900 : 1800

    property real pos: 600
    property real offset: 0
    readonly property real to: pos + offset
    readonly property real from: to - scale
    property real marker_pos: 0

    readonly property bool is_visible: _shows(marker_pos)
    property bool timer_on_place: false
    property bool cursor_on_place: true
    readonly property bool is_max_scale: scale >= max_scale
    readonly property bool is_min_scale: scale <= min_scale
    readonly property string time_text: marker_pos > 0
        ? Qt.formatDateTime(new Date(marker_pos * 1000), "HH:mm:ss<br>dd/MM/yy") : ""

    // How long the marker may stay away from now before it returns by itself.
    property int return_interval_msec: 10000
    // A recording plays: the newest second jumps with the player's steps.
    property bool play_mode: false
    // Seconds around the newest second within which the marker rides with it.
    readonly property int _ride_band: play_mode ? 10 : 4

    signal sg_marker_time_changed(int _time_marker)
    signal sg_update_graph()
    signal sg_scale_chosen(int _scale)

    // Window seconds to x within this item.
    function x_of(t) {
        return to > from ? (t - from) * width / (to - from) : 0
    }

    // The nearest allowed span, so a hand-edited value never leaves the steps.
    function _clamped_scale(value) {
        return Math.max(min_scale, Math.min(max_scale, Limits.chart_span(value)))
    }
    function _set_scale(value) {
        if (value === scale)
            return
        scale = value
        sg_scale_chosen(value)
    }
    function zoom_in_scale() {
        var i = spans.indexOf(scale)
        if (i > 0 && spans[i - 1] >= min_scale)
            _set_scale(spans[i - 1])
    }
    function zoom_out_scale() {
        var i = spans.indexOf(scale)
        if (i >= 0 && i + 1 < spans.length && spans[i + 1] <= max_scale)
            _set_scale(spans[i + 1])
    }
    function zoom_reset_scale() {
        _set_scale(spans[0])
    }

    // Back to now: the newest second brought into the window when it lies outside.
    function marker_pos_to_pos() {
        if (pos < from || pos > to)
            offset = scale / 3
        marker_pos = pos
        sg_update_graph()
    }

    // One update of the hub: the newest second moves on, and a marker at (or near) the
    // present moves with it.
    function follow_update(current_second) {
        // A marker that stood on the newest second rides with it however far that moved:
        // an update that came late, its thread held up by other work, must not leave the
        // live values for the recorded ones.
        var on_the_newest = marker_pos === pos
        pos = current_second
        if (marker_pos === 0 || on_the_newest || Math.abs(marker_pos - pos) <= _ride_band)
            marker_pos = pos
    }

    // The handlers below run on the same change signals as the bindings derived from
    // them, in no set order: they compute from the sources, never from those bindings.
    function _shows(t) {
        return t >= from - 4 && t <= to + 4 && t > 100000 && to > 100000 && from > 100000
    }

    // The label slides along with the marker over the whole width: at `from` its left
    // edge, at `to` its right edge is on the marker line.
    function _travel() {
        return Math.max(1, width - id_label.width)
    }
    readonly property real _label_travel: _travel()
    function _place() {
        id_label.x = to > from ? (marker_pos - from) * _travel() / (to - from) : 0
    }
    function _marker_from_label() {
        var travel = _travel()
        return Math.round(from + (to - from) * Math.max(0, Math.min(id_label.x, travel)) / travel)
    }

    onMarker_posChanged: {
        if (!_shows(marker_pos))
            return
        _place()
        sg_marker_time_changed(marker_pos)
    }
    onFromChanged: _place()
    onToChanged: _place()
    onWidthChanged: _place()

    Timer {
        id: id_return_timer
        interval: id_cursor.return_interval_msec
        running: id_cursor.timer_on_place && !id_cursor.cursor_on_place
        onTriggered: id_cursor.marker_pos_to_pos()
    }

    readonly property color _line_color: cursor_on_place ? Theme.colors.cursor : Theme.colors.main

    // The newest second, while it is in the window and the marker is elsewhere.
    Rectangle {
        objectName: "now_line"
        width: 2
        height: parent.height
        x: id_cursor.x_of(id_cursor.pos) - 1
        color: Theme.colors.cursor
        visible: id_cursor.pos >= id_cursor.from && id_cursor.pos <= id_cursor.to
                 && id_cursor.pos !== id_cursor.marker_pos
    }

    Rectangle {
        objectName: "marker_line"
        width: 2
        height: parent.height
        x: id_cursor.x_of(id_cursor.marker_pos) - 1
        color: id_cursor._line_color
        visible: id_cursor.is_visible
    }

    Rectangle {
        id: id_label
        objectName: "marker_label"
        width: 75
        height: 35
        radius: 5
        color: Qt.darker(Theme.colors.bg, 2)
        border.color: id_cursor._line_color
        border.width: 2
        opacity: id_cursor.is_visible ? 1 : 0

        Text {
            anchors.fill: parent
            anchors.margins: 3
            text: id_cursor.time_text
            textFormat: Text.StyledText
            color: id_cursor._line_color
            font.family: Theme.defaultFont
            font.bold: true
            font.pixelSize: 60
            fontSizeMode: Text.Fit
            minimumPixelSize: 6
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.SplitHCursor
            drag.target: id_label
            drag.axis: Drag.XAxis
            drag.minimumX: 0
            drag.maximumX: id_cursor._label_travel
            onPositionChanged: {
                if (drag.active)
                    id_cursor.marker_pos = id_cursor._marker_from_label()
            }
        }
    }
}
