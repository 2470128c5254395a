import QtQuick 2.15
import Theme 1.0

// The event markers over a chart's plot: at each marker's second inside the window a thin
// vertical line and, at its foot, its kind's icon (the top is the cursor label's). Times
// are seconds since the epoch.
Item {
    id: id_markers

    // Each marker: time, kind (the tow book's kind), text.
    property var markers: []
    property real from: 0
    property real to: 0
    property bool show_icons: true
    readonly property int icon_size: 22

    readonly property bool _has_window: to > from

    clip: true

    function x_of(t) {
        return (t - from) * width / (to - from)
    }

    Repeater {
        objectName: "marker_repeater"
        model: id_markers.markers
        delegate: Item {
            objectName: "chart_marker_" + index
            readonly property real time: modelData.time
            readonly property int kind: modelData.kind
            // Where the line stands; the icon stays inside the plot beside the edges.
            readonly property real line_x: visible ? Math.round(id_markers.x_of(time)) : 0
            visible: id_markers._has_window && time >= id_markers.from && time <= id_markers.to
            width: id_markers.width
            height: id_markers.height
            Rectangle {
                objectName: "marker_line"
                x: parent.line_x - width / 2
                width: 2
                height: parent.height
                color: Theme.colors.main
                opacity: 0.8
            }
            Rectangle {
                visible: id_markers.show_icons
                x: Math.max(0, Math.min(parent.width - width, parent.line_x - width / 2))
                y: parent.height - height - 2
                width: id_markers.icon_size
                height: id_markers.icon_size
                radius: 3
                color: Theme.colors.bg
                border.color: Theme.colors.main
                border.width: 1
                Image {
                    objectName: "marker_icon"
                    anchors.fill: parent
                    anchors.margins: 2
                    source: Theme.icoMarkKinds[modelData.kind] || ""
                    sourceSize.width: width
                    sourceSize.height: height
                }
            }
        }
    }
}
