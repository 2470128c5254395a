import QtQuick 2.15

// The plot area of a chart and its grid, drawn beneath the chart (whose plot area and grid
// are transparent): a line at each value tick, one at the plot's left edge and one at each
// time label. The chart draws into an image without premultiplied alpha, where each pixel
// of an antialiased grid line is blended on its own; here every line is one fill.
Item {
    id: id_grid

    property color color: "black"
    property color line_color: "grey"
    // Value ticks from the bottom edge to the top one, both included.
    property int ticks: 6
    // The time window and the label times (seconds) the time axis shows.
    property real from: 0
    property real to: 0
    property var times: []

    readonly property bool _has_window: to > from

    // The pixel row or column a line at `at` covers most, within the plot.
    function _pixel(at, size) {
        return Math.max(0, Math.min(size - 1, Math.round(at - 0.5)))
    }

    Rectangle {
        anchors.fill: parent
        color: id_grid.color
    }

    Repeater {
        model: id_grid.ticks
        delegate: Rectangle {
            objectName: "grid_value_line"
            y: id_grid._pixel(id_grid.height * index / (id_grid.ticks - 1), id_grid.height)
            width: id_grid.width
            height: 1
            color: id_grid.line_color
        }
    }

    Rectangle {
        objectName: "grid_time_line"
        visible: id_grid.times.length > 0
        width: 1
        height: id_grid.height
        color: id_grid.line_color
    }

    Repeater {
        model: id_grid.times
        delegate: Rectangle {
            objectName: "grid_time_line"
            readonly property real at: (modelData - id_grid.from) * id_grid.width / (id_grid.to - id_grid.from)
            visible: id_grid._has_window && modelData >= id_grid.from && modelData <= id_grid.to
            x: id_grid._pixel(at, id_grid.width)
            width: 1
            height: id_grid.height
            color: id_grid.line_color
        }
    }
}
