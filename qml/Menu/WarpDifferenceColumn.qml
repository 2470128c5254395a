import QtQuick 2.15
import QtQuick.Layouts 1.15
import QtQuick.Extras 1.4
import Theme 1.0
import Components 1.0

// The centre of the main screen between the two tanks: the tension difference gauge, the
// tensions of both warps with their difference, the length difference bar and the lengths
// with their difference. Tensions in tonnes, lengths in metres.
ColumnLayout {
    id: id_difference
    spacing: 5

    // The readings.
    property real port_tension: 0
    property real starboard_tension: 0
    property real port_length: 0
    property real starboard_length: 0
    // The tanks' levels as they move to the readings: the gauge follows them.
    property real port_level: 0
    property real starboard_level: 0
    // The tanks' full scale, tonnes.
    property real full_scale: 5
    // The starboard side stands on the left.
    property bool mirrored: false
    // On a short screen the gauge and the reading rows take their smallest heights.
    property bool compact: false
    property int animation_msec: 0
    property bool visual_effects: true
    // The length bar's full scale, metres; its button offers the next by sg_length_range_chosen.
    property real length_range: 15
    // False while no tension is known: the tension readouts say so at their usual size
    // and the gauge has no needle; the lengths, kept from the last reading, are dimmed.
    property bool tension_known: true

    // The alarm model's indicators of the six reading labels.
    property var port_tension_alarm: null
    property var tension_difference_alarm: null
    property var starboard_tension_alarm: null
    property var port_length_alarm: null
    property var length_difference_alarm: null
    property var starboard_length_alarm: null

    signal sg_length_range_chosen(real _range)

    readonly property alias tension_row: id_tension_labels
    readonly property alias length_row: id_length_labels
    readonly property alias length_bar: id_length_bar

    readonly property string _no_data: qsTranslate("MainMenu", "NO DATA")

    function _tonnes(value) {
        return value.toFixed(1) + " " + qsTranslate("MainMenu", "t")
    }
    // Label step and minor ticks of the difference gauge by the tanks' full scale.
    function _diff_label_step(full_scale, range) {
        if (full_scale <= 2.5) return range / 5
        if (full_scale <= 10) return 5
        if (full_scale <= 15) return 10
        return 20
    }
    function _diff_minor_ticks(full_scale) {
        if (full_scale <= 2.5) return 9
        if (full_scale <= 5) return 3
        return 1
    }

    Item {
        id: id_diff_gauge_area
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredWidth: 600
        Layout.preferredHeight: 200
        Layout.minimumWidth: 250
        Layout.minimumHeight: id_difference.compact ? 110 : 150
        clip: true
        readonly property real range: 10 * Math.ceil(0.3 * id_difference.full_scale)
        CircularGauge {
            objectName: "tension_difference_gauge"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 0
            width: Math.min(parent.width, height)
            height: 2 * parent.height - 50
            minimumValue: -id_diff_gauge_area.range
            maximumValue: id_diff_gauge_area.range
            value: (id_difference.mirrored ? -20 : 20) * (id_difference.starboard_level - id_difference.port_level)
            style: KoGaugeStyleTension {
                is_hor_mirrored: id_difference.mirrored
                visual_effects: id_difference.visual_effects
                has_value: id_difference.tension_known
                labelStepSize: id_difference._diff_label_step(id_difference.full_scale, id_diff_gauge_area.range)
                tickmarkStepSize: labelStepSize
                minorTickmarkCount: id_difference._diff_minor_ticks(id_difference.full_scale)
            }
        }
    }

    WarpReadingRow {
        id: id_tension_labels
        readonly property real d: Math.round(10 * (id_difference.starboard_tension - id_difference.port_tension)) / 10
        Layout.fillWidth: true
        Layout.minimumHeight: 36
        Layout.maximumHeight: 100
        Layout.preferredHeight: 70
        port_name: "port_tension_label"
        port_alarm: id_difference.port_tension_alarm
        difference_alarm: id_difference.tension_difference_alarm
        starboard_alarm: id_difference.starboard_tension_alarm
        difference_name: "tension_difference_label"
        starboard_name: "starboard_tension_label"
        difference: id_difference.tension_known ? d : 0
        port_text: id_difference.tension_known ? id_difference._tonnes(id_difference.port_tension)
                                               : id_difference._no_data
        difference_text: !id_difference.tension_known ? id_difference._no_data
                                                      : (d === 0 ? "0 " + qsTranslate("MainMenu", "t")
                                                                 : id_difference._tonnes(Math.abs(d)))
        starboard_text: id_difference.tension_known ? id_difference._tonnes(id_difference.starboard_tension)
                                                    : id_difference._no_data
    }

    KoHorDifferenceBar {
        id: id_length_bar
        objectName: "length_difference_bar"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: 70
        Layout.maximumHeight: 350
        Layout.margins: 5
        opacity: id_difference.tension_known ? 1 : 0.5
        is_hor_mirrored: id_difference.mirrored
        visual_effects: id_difference.visual_effects
        maxValue: id_difference.length_range
        onSg_max_value_chosen: id_difference.sg_length_range_chosen(_max_value)
        currentValue: id_length_motion.value
        KoValueMotion {
            id: id_length_motion
            objectName: "length_difference_motion"
            target: id_difference.starboard_length - id_difference.port_length
            duration: id_difference.animation_msec
            easing_type: Easing.InOutSine
        }
    }

    WarpReadingRow {
        id: id_length_labels
        readonly property real d: Math.round(id_difference.starboard_length - id_difference.port_length)
        Layout.fillWidth: true
        Layout.minimumHeight: 36
        Layout.maximumHeight: 100
        Layout.preferredHeight: 70
        opacity: id_difference.tension_known ? 1 : 0.5
        port_name: "port_length_label"
        port_alarm: id_difference.port_length_alarm
        difference_alarm: id_difference.length_difference_alarm
        starboard_alarm: id_difference.starboard_length_alarm
        difference_name: "length_difference_label"
        starboard_name: "starboard_length_label"
        difference: d
        port_text: id_difference.port_length + " " + qsTranslate("MainMenu", "m")
        difference_text: (d === 0 ? "0" : Math.abs(d)) + " " + qsTranslate("MainMenu", "m")
        starboard_text: id_difference.starboard_length + " " + qsTranslate("MainMenu", "m")
    }
}
