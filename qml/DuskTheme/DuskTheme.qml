pragma Singleton
import QtQuick 2.15

// The dusk colour set and the folder of its images.
QtObject {
    readonly property QtObject colors: QtObject {
        readonly property color main: "#c2c2c2"
        readonly property color bg: "#2d2d2d"
        readonly property color light: "#123f55"
        readonly property color red_light: "#990000"
        readonly property color focus: "#564c41"
        readonly property color light_needle: "#bfbfbf"
        readonly property color dark_needle: "#999999"
        readonly property color alarm: "#b30000"
        readonly property color ok: "#00b300"
        readonly property color l_tension: "#b32400"
        readonly property color r_tension: "#00b300"
        readonly property color l_tank_dark_main: "#660000"
        readonly property color l_tank_light_main: "#b30000"
        readonly property color r_tank_dark_main: "#2c4620"
        readonly property color r_tank_light_main: "#728f24"
        readonly property color tank_dark_empty: "#404040"
        readonly property color tank_light_empty: "#737373"
        readonly property color tank_top_alarm: "#006699"
        readonly property color alarm_label: "#995c00"
        readonly property color trawl_graph: "#995c00"
        readonly property color bottom_graph: "#4c0102"
        readonly property color cursor: "#b300b3"
    }

    // Where this theme's images are; which images there are is the list in
    // qml/CMakeLists.txt, and each is a role of `Theme`.
    readonly property url imageFolder: Qt.resolvedUrl("img/")
}
