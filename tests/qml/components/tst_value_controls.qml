import QtQuick 2.15
import QtTest 1.15
import Theme 1.0
import Components 1.0

Item {
    id: stage
    width: 500
    height: 200

    Component {
        id: spinnerComponent
        KoSpinnerLabel { width: 300; height: 50 }
    }
    Component {
        id: addressComponent
        KoIPAddr { width: 300; height: 40; ip_addr: "127.9.8.7" }
    }
    // A page made asynchronously, as the settings pages are: its repeaters make their
    // frames after the items around them are complete.
    Component {
        id: asyncPageComponent
        Column {
            Repeater { model: 20; Rectangle { width: 10; height: 10 } }
            KoIPAddr { objectName: "page_address"; width: 300; height: 40; ip_addr: "127.9.8.7" }
        }
    }
    Loader { id: asyncLoader; asynchronous: true }

    TestCase {
        id: testCase
        name: "ValueControls"
        when: windowShown

        function buttons(spinner) {
            return { minus: findChild(spinner, "minusButton"), frame: findChild(spinner, "valueFrame"),
                     plus: findChild(spinner, "plusButton") }
        }

        function test_step_limits_data() {
            return [
                { tag: "down to the limit, not past it", value: 4.95, min: 0, max: 10, step: 2, speed: 1,
                  direction: -1, expected: [2.95, 0.95, 0, 0] },
                { tag: "up to the limit, not past it", value: 9, min: 0, max: 10, step: 0.6, speed: 1,
                  direction: 1, expected: [9.6, 10, 10] },
                { tag: "steps grow by the speed factor", value: 0, min: 0, max: 100, step: 1, speed: 2,
                  direction: 1, expected: [1, 3, 7, 15] },
                { tag: "already beyond the limit is set to it", value: -120, min: -100, max: 100, step: 1, speed: 1,
                  direction: -1, expected: [-100] },
            ]
        }

        // Steps as the held button's timer would make them, without waiting for it.
        function test_step_limits(data) {
            const spinner = createTemporaryObject(spinnerComponent, stage,
                { value: data.value, min: data.min, max: data.max, kf_step: data.step,
                  speed_kf_change: data.speed, is_use_timer: false })
            spinner.direction = data.direction
            spinner.current_step = data.step
            for (let i = 0; i < data.expected.length; ++i) {
                spinner.step()
                fuzzyCompare(spinner.value, data.expected[i], 1e-9, "step " + i)
            }
        }

        function test_minus_disabled_at_min_and_held_plus_stops_exactly_at_max() {
            const spinner = createTemporaryObject(spinnerComponent, stage,
                { value: 0, min: 0, max: 3, kf_step: 0.1, speed_kf_change: 1.8, interval_change: 200 })
            const b = buttons(spinner)
            verify(!b.minus.enabled)
            verify(b.plus.enabled)
            const intervals = []
            const repeat = findChild(spinner, "repeatTimer")
            repeat.intervalChanged.connect(function() { intervals.push(repeat.interval) })
            mousePress(b.plus, 10, 10)
            tryCompare(spinner, "value", 3, 5000)
            mouseRelease(b.plus, 10, 10)
            verify(!b.plus.enabled)
            verify(b.minus.enabled)
            // 200 shrinks by 0.6 per step while at least 10 ms: 120, 72, 43, 25, 15, 9.
            compare(intervals.slice(1, 7), [120, 72, 43, 25, 15, 9])
            compare(intervals[intervals.length - 1], 9)
            compare(b.frame.txt, "3")
        }

        function test_one_step_per_press_without_timer() {
            const spinner = createTemporaryObject(spinnerComponent, stage,
                { value: 1, kf_step: 0.25, is_use_timer: false })
            const b = buttons(spinner)
            mousePress(b.minus, 10, 10)
            wait(50)
            mouseRelease(b.minus, 10, 10)
            compare(spinner.value, 0.75)
            mouseClick(b.plus, 10, 10)
            mouseClick(b.plus, 10, 10)
            compare(spinner.value, 1.25)
        }

        function test_release_stops_the_repeat() {
            const spinner = createTemporaryObject(spinnerComponent, stage,
                { value: 0, kf_step: 1, speed_kf_change: 1, interval_change: 30 })
            const b = buttons(spinner)
            mousePress(b.plus, 10, 10)
            tryVerify(function() { return spinner.value >= 3 })
            mouseRelease(b.plus, 10, 10)
            const stopped = spinner.value
            wait(100)
            compare(spinner.value, stopped)
        }

        function test_value_shown_rounded_to_three_decimals() {
            const spinner = createTemporaryObject(spinnerComponent, stage, { value: 1.23456 })
            compare(buttons(spinner).frame.txt, "1.235")
            spinner.value = 0.1 + 0.2
            compare(buttons(spinner).frame.txt, "0.3")
        }

        function test_disabled_and_hidden_buttons() {
            const spinner = createTemporaryObject(spinnerComponent, stage, { show_btns: false })
            verify(!buttons(spinner).minus.visible && !buttons(spinner).plus.visible)
            spinner.enabled = false
            compare(spinner.opacity, 0.5)
        }

        function frameTexts(address) {
            const texts = []
            for (let i = 0; i < 4; ++i)
                texts.push(findChild(address, "part" + i).txt)
            return texts
        }

        function test_address_parts_data() {
            return [
                { tag: "four parts", ip: "127.1.2.3", shown: ["127", "1", "2", "3"] },
                { tag: "three parts keep the previous", ip: "127.1.2", shown: ["127", "9", "8", "7"] },
                { tag: "empty keeps the previous", ip: "", shown: ["127", "9", "8", "7"] },
                { tag: "more than four take the first four", ip: "127.1.2.3.5", shown: ["127", "1", "2", "3"] },
            ]
        }

        function test_address_parts(data) {
            const address = createTemporaryObject(addressComponent, stage)
            compare(frameTexts(address), ["127", "9", "8", "7"])
            address.ip_addr = data.ip
            compare(frameTexts(address), data.shown)
        }

        function test_address_in_an_asynchronous_page() {
            for (let round = 0; round < 3; ++round) {
                asyncLoader.sourceComponent = null
                asyncLoader.sourceComponent = asyncPageComponent
                tryCompare(asyncLoader, "status", Loader.Ready)
                compare(frameTexts(findChild(asyncLoader.item, "page_address")), ["127", "9", "8", "7"])
            }
            asyncLoader.sourceComponent = null
        }

        function test_address_part_edited_through_the_callback() {
            let request = null
            const address = createTemporaryObject(addressComponent, stage, {
                ip_addr: "127.0.0.7",
                edit_digit_cb: function(text, min, max, setter) {
                    request = { text: text, min: min, max: max, setter: setter }
                }
            })
            mouseClick(findChild(address, "part2"))
            verify(request !== null)
            compare(request.text, "0")
            compare(request.min, 0)
            compare(request.max, 255)
            compare(address.ip_addr, "127.0.0.7")
            request.setter("42")
            compare(address.ip_addr, "127.0.42.7")
            compare(frameTexts(address), ["127", "0", "42", "7"])
        }

        function test_address_click_without_callback_changes_nothing() {
            const address = createTemporaryObject(addressComponent, stage)
            mouseClick(findChild(address, "part0"))
            compare(address.ip_addr, "127.9.8.7")
        }
    }
}
