pragma Singleton
import QtQuick 2.15

// The night colour set and the folder of its images.
QtObject {
    readonly property QtObject colors: QtObject {
        readonly property color main: "#646782"
        readonly property color bg: "#101010"
        readonly property color light: "#133140"
        readonly property color red_light: "#660000"
        readonly property color focus: "#3d3932"
        readonly property color light_needle: "#434556"
        readonly property color dark_needle: "#2d2e39"
        readonly property color alarm: "#4d0000"
        readonly property color ok: "#004d00"
        readonly property color l_tension: "#9e0000"
        readonly property color r_tension: "#375628"
        readonly property color l_tank_dark_main: "#330000"
        readonly property color l_tank_light_main: "#4d0000"
        readonly property color r_tank_dark_main: "#162310"
        readonly property color r_tank_light_main: "#2c4620"
        readonly property color tank_dark_empty: "#262626"
        readonly property color tank_light_empty: "#3b3d4c"
        readonly property color tank_top_alarm: "#001a33"
        readonly property color alarm_label: "#663d00"
        readonly property color trawl_graph: "#704300"
        readonly property color bottom_graph: "#320101"
        readonly property color cursor: "#660066"
    }

    // Where this theme's images are; which images there are is the list in
    // qml/CMakeLists.txt, and each is a role of `Theme`.
    readonly property url imageFolder: Qt.resolvedUrl("img/")
}
