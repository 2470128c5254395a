import QtQuick 2.15
import QtQuick.Layouts 1.15
import Theme 1.0
import Components 1.0
import KoTension 1.0

// The tension tank of one warp, in the theme colours of its `side` ("port" or
// "starboard"), with the warp's tension trend under its full-scale choice. The level
// moves to `setuped_value` over `animation_msec`. In a layout it is a narrow column of
// the full height.
TankBar {
    id: id_warp_tank

    Layout.minimumWidth: 90
    Layout.maximumWidth: 140
    Layout.preferredWidth: 90
    Layout.minimumHeight: 100
    Layout.fillHeight: true
    Layout.margins: 2

    property string side: "port"
    property real setuped_value: 0
    property int animation_msec: 0

    property bool trend_valid: false
    property real trend_value: 0    // tonnes per minute
    property int trend_direction: TensionWatch.Steady

    readonly property bool _port: side !== "starboard"
    readonly property real _trend_height: 38

    value: id_level.value
    KoValueMotion {
        id: id_level
        objectName: "level_motion"
        target: id_warp_tank.setuped_value
        duration: id_warp_tank.animation_msec
    }
    font_pixel_size: 15 * width / 140
    color_border: Theme.colors.main
    color_font: Theme.colors.main
    color_tank_dark_main: _port ? Theme.colors.l_tank_dark_main : Theme.colors.r_tank_dark_main
    color_tank_light_main: _port ? Theme.colors.l_tank_light_main : Theme.colors.r_tank_light_main
    color_tank_dark_empty: Theme.colors.tank_dark_empty
    color_tank_light_empty: Theme.colors.tank_light_empty
    color_border_top_alarm: Theme.colors.tank_top_alarm
    color_border_bottom_alarm: Theme.colors.tank_top_alarm
    height_unused: header_height + _trend_height

    KoTrendLabel {
        objectName: id_warp_tank.side + "_trend"
        y: id_warp_tank.header_height - 2
        width: id_warp_tank.width
        height: id_warp_tank._trend_height - 2
        valid: id_warp_tank.trend_valid
        value: id_warp_tank.trend_value
        direction: id_warp_tank.trend_direction
        color_text: Qt.lighter(id_warp_tank._port ? Theme.colors.l_tension : Theme.colors.r_tension, 1.3)
    }
}
