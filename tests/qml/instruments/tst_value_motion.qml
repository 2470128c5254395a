import QtQuick 2.15
import QtTest 1.15
import Components 1.0

// A shown value moving to its reading: only when the reading changed, on the shared
// beat, from where it stands to exactly the new reading.
TestCase {
    id: test
    name: "ValueMotion"
    when: windowShown

    Component {
        id: motion_component
        KoValueMotion { duration: 300 }
    }

    // Every value the motion took on its way, in order.
    Component {
        id: path_component
        QtObject {
            property var motion: null
            property var values: []
            property Connections _watch: Connections {
                target: motion
                function onValueChanged() { values.push(motion.value) }
            }
        }
    }

    function make(properties) {
        var motion = createTemporaryObject(motion_component, test, properties)
        verify(motion !== null)
        return motion
    }

    // What the last test made is gone by now: none of it may hold the beat.
    function init() {
        tryCompare(KoMotionClock, "moving", 0, 5000, "a motion left the beat running")
    }

    function test_starts_at_its_target_without_moving() {
        var motion = make({ target: 3.5 })
        compare(motion.value, 3.5)
        verify(!motion.running)
        compare(KoMotionClock.moving, 0)
    }

    // The same reading again moves nothing: no motion, no beat, no frame.
    function test_the_same_reading_again_moves_nothing_data() {
        return [
            { tag: "linear", easing: Easing.Linear },
            { tag: "in-out sine", easing: Easing.InOutSine },
        ]
    }
    function test_the_same_reading_again_moves_nothing(data) {
        var motion = make({ target: 2, easing_type: data.easing })
        motion.target = 2
        verify(!motion.running)
        compare(KoMotionClock.moving, 0)
        compare(motion.value, 2)
    }

    function test_a_new_reading_moves_the_value_there_data() {
        return [
            { tag: "up, linear", from: 1, to: 4, easing: Easing.Linear },
            { tag: "down, linear", from: 4, to: -1, easing: Easing.Linear },
            { tag: "up, in-out sine", from: 0, to: 10, easing: Easing.InOutSine },
            { tag: "down, in-out sine", from: 10, to: 2.5, easing: Easing.InOutSine },
        ]
    }
    function test_a_new_reading_moves_the_value_there(data) {
        var motion = make({ target: data.from, easing_type: data.easing, duration: 1000 })
        var path = createTemporaryObject(path_component, test, { motion: motion })
        motion.target = data.to
        verify(motion.running)
        compare(KoMotionClock.moving, 1)
        // It steps on the beat, not at once.
        compare(motion.value, data.from)
        tryVerify(function () { return !motion.running }, 5000)
        compare(motion.value, data.to)
        compare(KoMotionClock.moving, 0)
        // Every step lies between the two readings, each one nearer the new one.
        verify(path.values.length >= 1)
        var sign = data.to > data.from ? 1 : -1
        var last = data.from
        for (var i = 0; i < path.values.length; ++i) {
            var v = path.values[i]
            verify(sign * (v - last) >= 0, "step " + i + " goes back: " + path.values)
            verify(sign * (data.to - v) >= 0, "step " + i + " overshoots: " + path.values)
            last = v
        }
    }

    // A reading that comes while the value moves: it goes on from where it stands.
    function test_a_reading_during_a_move_goes_on_from_where_the_value_stands() {
        var motion = make({ target: 0, duration: 2000 })
        motion.target = 10
        tryVerify(function () { return motion.value > 0 }, 5000)
        var reached = motion.value
        verify(reached < 10)
        motion.target = -5
        compare(motion.value, reached)
        verify(motion.running)
        compare(KoMotionClock.moving, 1)
        tryVerify(function () { return motion.value < reached }, 5000)
        motion.duration = 0  // the rest at once
        compare(motion.value, -5)
        verify(!motion.running)
    }

    function test_no_duration_jumps_data() {
        return [
            { tag: "zero", duration: 0 },
            { tag: "negative", duration: -100 },
        ]
    }
    function test_no_duration_jumps(data) {
        var motion = make({ target: 1, duration: data.duration })
        motion.target = 7
        compare(motion.value, 7)
        verify(!motion.running)
        compare(KoMotionClock.moving, 0)
    }

    // Values moving at the same time share the one beat; one that goes while it moves
    // does not keep the beat running.
    function test_values_share_the_beat_and_leave_it() {
        var first = make({ target: 0, duration: 2000 })
        var second = make({ target: 0, duration: 2000 })
        first.target = 5
        second.target = 8
        compare(KoMotionClock.moving, 2)
        second.destroy()
        tryCompare(KoMotionClock, "moving", 1)
        first.duration = 0
        compare(KoMotionClock.moving, 0)
    }

    // A reading that is not a number is shown as it is, at once, and the next one jumps
    // from it rather than moving through it.
    function test_not_a_number_jumps() {
        var motion = make({ target: 2 })
        motion.target = NaN
        verify(isNaN(motion.value))
        verify(!motion.running)
        motion.target = 3
        compare(motion.value, 3)
        verify(!motion.running)
    }
}
