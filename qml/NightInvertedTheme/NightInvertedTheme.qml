pragma Singleton
import QtQuick 2.15

// The inverted night colour set and the folder of its images.
QtObject {
    readonly property QtObject colors: QtObject {
        readonly property color main: "#0c742c"
        readonly property color bg: "#151414"
        readonly property color light: "#386625"
        readonly property color red_light: "#660000"
        readonly property color focus: "#21391c"
        readonly property color light_needle: "#07451a"
        readonly property color dark_needle: "#052e11"
        readonly property color alarm: "#4d0000"
        readonly property color ok: "#004d00"
        readonly property color l_tension: "#9e0000"
        readonly property color r_tension: "#375628"
        readonly property color l_tank_dark_main: "#4d0000"
        readonly property color l_tank_light_main: "#1a0000"
        readonly property color r_tank_dark_main: "#213418"
        readonly property color r_tank_light_main: "#0b1108"
        readonly property color tank_dark_empty: "#333333"
        readonly property color tank_light_empty: "#1a1a1a"
        readonly property color tank_top_alarm: "#669999"
        readonly property color alarm_label: "#663d00"
        readonly property color trawl_graph: "#704300"
        readonly property color bottom_graph: "#320101"
        readonly property color cursor: "#660066"
    }

    // Where this theme's images are; which images there are is the list in
    // qml/CMakeLists.txt, and each is a role of `Theme`.
    readonly property url imageFolder: Qt.resolvedUrl("img/")
}
