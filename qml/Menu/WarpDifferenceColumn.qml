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

    // One reading of both warps, given whole so that no readout ever mixes two of them:
    // tensions in tonnes, lengths in metres, whether the tensions are a reading and
    // whether the lengths are a meter's.
    // Every readout reads it directly: a property taken from it in between could still
    // hold the reading before while another readout already shows this one.
    property var reading: ({ port_tension: 0, starboard_tension: 0, port_length: 0, starboard_length: 0,
                             tension_valid: false, lengths_known: false })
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
    // While the reading's tensions are not valid (none, or the meter is lost) the tension
    // readouts say there is no data at their usual size (the word in the middle, dashes
    // at the sides) and the gauge has no needle; the lengths, kept from the last reading,
    // are dimmed. Lengths no meter gave (none read yet, or none at the shown second) are
    // dashes, not 0 m.
    function _tension_text(tonnes, reading) {
        return reading.tension_valid ? _tonnes(tonnes) : _no_tonnes
    }
    // Starboard less port, rounded as shown.
    function _tension_difference(reading) {
        return Math.round(10 * (reading.starboard_tension - reading.port_tension)) / 10
    }
    function _tension_difference_text(reading) {
        if (!reading.tension_valid)
            return _no_data
        var d = _tension_difference(reading)
        return d === 0 ? "0 " + qsTranslate("MainMenu", "t") : _tonnes(Math.abs(d))
    }
    function _metres(value) {
        return value + " " + qsTranslate("MainMenu", "m")
    }
    function _length_text(metres, reading) {
        return reading.lengths_known ? _metres(metres) : "-- " + qsTranslate("MainMenu", "m")
    }
    function _length_difference(reading) {
        return Math.round(reading.starboard_length - reading.port_length)
    }
    function _length_difference_text(reading) {
        var d = _length_difference(reading)
        return _length_text(d === 0 ? 0 : Math.abs(d), reading)
    }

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

    // Without a reading the middle label says so and the sides show dashes, so that the
    // word has the room to be as large as the numbers.
    readonly property string _no_data: qsTranslate("MainMenu", "NO DATA")
    readonly property string _no_tonnes: "-- " + qsTranslate("MainMenu", "t")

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
                has_value: id_difference.reading.tension_valid === true
                labelStepSize: id_difference._diff_label_step(id_difference.full_scale, id_diff_gauge_area.range)
                tickmarkStepSize: labelStepSize
                minorTickmarkCount: id_difference._diff_minor_ticks(id_difference.full_scale)
            }
        }
    }

    WarpReadingRow {
        id: id_tension_labels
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
        difference: id_difference.reading.tension_valid ? id_difference._tension_difference(id_difference.reading) : 0
        middle_wide: !id_difference.reading.tension_valid
        port_text: id_difference._tension_text(id_difference.reading.port_tension, id_difference.reading)
        difference_text: id_difference._tension_difference_text(id_difference.reading)
        starboard_text: id_difference._tension_text(id_difference.reading.starboard_tension, id_difference.reading)
    }

    KoHorDifferenceBar {
        id: id_length_bar
        objectName: "length_difference_bar"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: 70
        Layout.maximumHeight: 350
        Layout.margins: 5
        opacity: id_difference.reading.tension_valid ? 1 : 0.5
        has_value: id_difference.reading.lengths_known
        is_hor_mirrored: id_difference.mirrored
        visual_effects: id_difference.visual_effects
        maxValue: id_difference.length_range
        onSg_max_value_chosen: id_difference.sg_length_range_chosen(_max_value)
        currentValue: id_length_motion.value
        KoValueMotion {
            id: id_length_motion
            objectName: "length_difference_motion"
            target: id_difference.reading.starboard_length - id_difference.reading.port_length
            duration: id_difference.animation_msec
            easing_type: Easing.InOutSine
        }
    }

    WarpReadingRow {
        id: id_length_labels
        Layout.fillWidth: true
        Layout.minimumHeight: 36
        Layout.maximumHeight: 100
        Layout.preferredHeight: 70
        opacity: id_difference.reading.tension_valid ? 1 : 0.5
        port_name: "port_length_label"
        port_alarm: id_difference.port_length_alarm
        difference_alarm: id_difference.length_difference_alarm
        starboard_alarm: id_difference.starboard_length_alarm
        difference_name: "length_difference_label"
        starboard_name: "starboard_length_label"
        difference: id_difference._length_difference(id_difference.reading)
        port_text: id_difference._length_text(id_difference.reading.port_length, id_difference.reading)
        difference_text: id_difference._length_difference_text(id_difference.reading)
        starboard_text: id_difference._length_text(id_difference.reading.starboard_length, id_difference.reading)
    }
}
