pragma Singleton
import QtQuick 2.15

// The day colour set and the folder of its images.
QtObject {
    readonly property QtObject colors: QtObject {
        readonly property color main: "#fffef4"
        readonly property color bg: "#474747"
        readonly property color light: "#3c8fb2"
        readonly property color red_light: "#b30000"
        readonly property color focus: "#7a6f63"
        readonly property color light_needle: "#f2f2f2"
        readonly property color dark_needle: "#d9d9d9"
        readonly property color alarm: "red"
        readonly property color ok: "#00ff00"
        readonly property color l_tension: "#cc2900"
        readonly property color r_tension: "#00cc00"
        readonly property color l_tank_dark_main: "#b92900"
        readonly property color l_tank_light_main: "#ff9999"
        readonly property color r_tank_dark_main: "#00b000"
        readonly property color r_tank_light_main: "#33ff33"
        readonly property color tank_dark_empty: "#595959"
        readonly property color tank_light_empty: "#8c8c8c"
        readonly property color tank_top_alarm: "#0088cc"
        readonly property color alarm_label: "#ffad33"
        readonly property color trawl_graph: "#ffad33"
        readonly property color bottom_graph: "#790103"
        readonly property color cursor: "#ff00ff"
    }

    // Where this theme's images are; which images there are is the list in
    // qml/CMakeLists.txt, and each is a role of `Theme`.
    readonly property url imageFolder: Qt.resolvedUrl("img/")
}
