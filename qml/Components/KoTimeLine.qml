import QtQuick 2.15
import Theme 1.0

// The tow's time line under the tension chart: a bar from the tow's start to its latest
// time, with every second block of `period_time` seconds filled and marked with the
// elapsed tow time; behind it, the tows the tow log found, each a band with its number.
// Times are seconds since the epoch, whatever the names say.
Canvas {
    id: id_time_line

    property real begin_show_time_ms: 0
    property real end_show_time_ms: 0
    property real start_time_ms: 0
    property real end_time_ms: 0
    property real period_time: 60
    property real height_line: 3
    // The tows found: each {number, start, end}.
    property var tows: []

    readonly property bool _has_window: end_show_time_ms > begin_show_time_ms

    clip: true
    visible: _has_window

    function x_of(t) {
        return (t - begin_show_time_ms) * width / (end_show_time_ms - begin_show_time_ms)
    }
    function _two_digits(n) {
        return (n < 10 ? "0" : "") + n
    }
    function _elapsed_text(seconds) {
        var minutes = Math.floor(seconds / 60)
        return _two_digits(Math.floor(minutes / 60)) + ":" + _two_digits(minutes % 60)
    }

    onBegin_show_time_msChanged: requestPaint()
    onEnd_show_time_msChanged: requestPaint()
    onStart_time_msChanged: requestPaint()
    onEnd_time_msChanged: requestPaint()
    onPeriod_timeChanged: requestPaint()
    onTowsChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()
    onVisibleChanged: if (visible) requestPaint()
    Connections {
        target: Theme
        function onChanged() { id_time_line.requestPaint() }
    }

    // The tows in the window, each a band with its number at its start.
    function tows_in_window() {
        var shown = []
        for (var i = 0; i < tows.length; ++i) {
            if (tows[i].end >= begin_show_time_ms && tows[i].start <= end_show_time_ms)
                shown.push(tows[i])
        }
        return shown
    }
    function _paint_tows(ctx) {
        ctx.font = "bold " + Math.max(1, height - 4) + "px '" + Theme.defaultFont + "'"
        ctx.textBaseline = "middle"
        var shown = tows_in_window()
        for (var i = 0; i < shown.length; ++i) {
            var left = Math.max(0, x_of(shown[i].start))
            var right = Math.min(width, x_of(shown[i].end))
            if (right <= left)
                continue
            ctx.globalAlpha = 0.6
            ctx.fillStyle = Theme.colors.light
            ctx.fillRect(left, 0, right - left, height)
            ctx.globalAlpha = 1
            ctx.fillStyle = Theme.colors.main
            ctx.fillText("#" + shown[i].number, left + 3, height / 2)
        }
    }

    onPaint: {
        var ctx = getContext("2d")
        if (!ctx) {
            korv_log.debug("KoTimeLine.onPaint: Canvas не готов ")
            return
        }
        ctx.reset()
        if (!_has_window)
            return
        _paint_tows(ctx)
        if (end_time_ms <= start_time_ms || period_time <= 0)
            return
        var left = Math.max(0, x_of(start_time_ms))
        var right = Math.min(width, x_of(end_time_ms))
        if (right <= left)
            return
        ctx.fillStyle = Theme.colors.trawl_graph
        ctx.fillRect(left, height - height_line, right - left, height_line)

        ctx.font = "bold " + Math.max(1, height - 2) + "px '" + Theme.defaultFont + "'"
        ctx.textBaseline = "middle"
        // Blocks counted from the tow's start; only those that reach into the window.
        var first = Math.max(0, Math.floor((begin_show_time_ms - start_time_ms) / period_time))
        for (var i = first; ; ++i) {
            var block_start = start_time_ms + i * period_time
            if (block_start > end_time_ms || block_start > end_show_time_ms)
                break
            if (i % 2 !== 0)
                continue
            var x0 = Math.max(left, x_of(block_start))
            var x1 = Math.min(right, x_of(Math.min(block_start + period_time, end_time_ms)))
            if (x1 <= x0)
                continue
            ctx.fillStyle = Theme.colors.trawl_graph
            ctx.fillRect(x0, 0, x1 - x0, height)
            ctx.fillStyle = Theme.colors.bg
            ctx.fillText(_elapsed_text(block_start - start_time_ms), x_of(block_start) + 2, height / 2)
        }
    }
}
