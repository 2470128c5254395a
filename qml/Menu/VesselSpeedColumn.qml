import QtQuick 2.15
import QtQuick.Layouts 1.15
import QtQuick.Extras 1.4
import Theme 1.0
import Components 1.0

// The speed gauge of the main screen's left column: the vessel's speed and the trawl's
// (the vessel's less the mean block speed) as two needles, the block speeds as arcs and
// labels, and, while no measured speed is valid, the entry of the speed used instead.
ColumnLayout {
    id: id_vessel_speed
    spacing: 5

    // The speed the needle shows: the measured one, or the one entered by hand.
    property real ship_speed: 0
    property bool speed_valid: false
    // The speed entered by hand, where the entry starts from.
    property real manual_speed: 5
    property real port_block_speed: 0
    property real starboard_block_speed: 0
    // False while the meter gives no block speeds: their labels and the trawl speed show
    // dashes and the trawl needle goes, rather than a speed made of a missing 0.
    property bool block_speeds_known: true
    property int animation_msec: 0

    signal sg_manual_speed_edited(real _speed)

    function _block_speed(value) {
        if (!block_speeds_known)
            return "-- " + qsTranslate("MainMenu", "kn")
        return (value > 0 ? "+" : "") + value.toFixed(1) + " " + qsTranslate("MainMenu", "kn")
    }

    Item {
        id: id_speed_area
        objectName: "speed_gauge"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: 80
        Layout.maximumHeight: 300
        Layout.preferredHeight: id_vessel_speed.width
        readonly property real ship_speed: id_vessel_speed.ship_speed
        // The block speeds as received, and as the trawl needle moves to them.
        readonly property real speed_l: id_vessel_speed.port_block_speed
        readonly property real speed_r: id_vessel_speed.starboard_block_speed
        readonly property real _moving_l: id_moving_l.value
        readonly property real _moving_r: id_moving_r.value
        KoValueMotion {
            id: id_moving_l
            objectName: "port_block_speed_motion"
            target: id_speed_area.speed_l
            duration: id_vessel_speed.animation_msec
        }
        KoValueMotion {
            id: id_moving_r
            objectName: "starboard_block_speed_motion"
            target: id_speed_area.speed_r
            duration: id_vessel_speed.animation_msec
        }
        KoValueMotion {
            id: id_moving_ship
            objectName: "ship_speed_motion"
            target: id_speed_area.ship_speed
            duration: id_vessel_speed.animation_msec
            easing_type: Easing.InOutSine
        }
        readonly property real trawl_speed: ship_speed - (speed_l + speed_r) / 2
        readonly property real label_height: Math.min(30, height / 5)

        CircularGauge {
            id: id_speed_gauge
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, parent.height - id_speed_labels.height)
            height: width
            minimumValue: 0
            maximumValue: 10
            value: id_speed_area.ship_speed
            style: KoGaugeStyleSpeed {
                // Eleven numbers do not fit readably round a small gauge.
                labelStepSize: id_speed_gauge.width < 150 ? 2 : 1
                tickmarkStepSize: 1
                minorTickmarkCount: 5
                // The arcs are drawn on a canvas: they follow the readings, not
                // every frame of the needles' animation.
                valueFrom: id_speed_area.ship_speed
                leftValueAdd: id_vessel_speed.block_speeds_known ? -id_speed_area.speed_l : 0
                rightValueAdd: id_vessel_speed.block_speeds_known ? -id_speed_area.speed_r : 0
            }
            readonly property real needle_length: Math.min(width, height) / 2
            KoGaugeNeedle {
                id: id_ship_needle
                objectName: "ship_speed_needle"
                width: 10
                height: id_speed_gauge.needle_length
                x: id_speed_gauge.width / 2 - width / 2
                y: id_speed_gauge.height / 2 - height
                max_val: id_speed_gauge.maximumValue
                col: Qt.darker(Theme.colors.main, 2)
                value: id_moving_ship.value
            }
            KoGaugeNeedle {
                objectName: "trawl_speed_needle"
                visible: id_vessel_speed.block_speeds_known
                width: 10
                height: id_speed_gauge.needle_length
                x: id_speed_gauge.width / 2 - width / 2
                y: id_speed_gauge.height / 2 - height
                max_val: id_speed_gauge.maximumValue
                col: Theme.colors.trawl_graph
                value: id_ship_needle.value - (id_speed_area._moving_l + id_speed_area._moving_r) / 2
            }
            Rectangle {
                width: 30
                height: 30
                radius: 10
                anchors.centerIn: parent
                color: Qt.darker(Theme.colors.main, 2)
                border.color: Theme.colors.light_needle
            }
        }
        // Port block speed, trawl speed, starboard block speed under the gauge.
        Row {
            id: id_speed_labels
            anchors.top: id_speed_gauge.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            height: Math.max(14, id_speed_area.label_height)
            spacing: 4
            // The texts apart from the model: a model that changed with every
            // reading would make its three labels anew each time.
            readonly property var _texts: [
                id_vessel_speed._block_speed(id_speed_area.speed_l),
                (id_vessel_speed.block_speeds_known ? id_speed_area.trawl_speed.toFixed(1) : "--") + " "
                    + qsTranslate("MainMenu", "kn"),
                id_vessel_speed._block_speed(id_speed_area.speed_r)
            ]
            Repeater {
                model: [
                    { name: "port_block_speed", color: Theme.portReading },
                    { name: "trawl_speed", color: Theme.trawlReading },
                    { name: "starboard_block_speed", color: Theme.starboardReading }
                ]
                Text {
                    objectName: modelData.name
                    width: (id_speed_labels.width - 2 * id_speed_labels.spacing) / 3
                    height: id_speed_labels.height
                    text: id_speed_labels._texts[index]
                    color: modelData.color
                    font.family: Theme.defaultFont
                    font.bold: true
                    font.pixelSize: height
                    fontSizeMode: Text.Fit
                    minimumPixelSize: 9
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.preferredHeight: 40
        visible: !id_vessel_speed.speed_valid
        spacing: 5
        // Narrow, the words wrap and shrink rather than widen the column.
        Text {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: implicitWidth
            Layout.minimumWidth: 45
            text: qsTranslate("MainMenu", "Vessel speed:")
            color: Theme.colors.main
            font.family: Theme.defaultFont
            font.pixelSize: 18
            font.bold: true
            fontSizeMode: Text.Fit
            minimumPixelSize: 10
            wrapMode: Text.WordWrap
            verticalAlignment: Text.AlignVCenter
        }
        KoSpinnerLabel {
            Layout.fillWidth: true
            Layout.fillHeight: true
            min: -4
            max: 100
            kf_step: 0.5
            is_use_timer: false
            Component.onCompleted: value = id_vessel_speed.manual_speed
            onValueChanged: id_vessel_speed.sg_manual_speed_edited(value)
        }
    }
}
