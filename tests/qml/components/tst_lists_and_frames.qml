import QtQuick 2.15
import QtTest 1.15
import Theme 1.0
import Components 1.0

Item {
    id: stage
    width: 500
    height: 400

    Component {
        id: comboComponent
        KoComboBox { width: 200; height: 40; model: ["5", "10", "20"]; text_si: " t" }
    }
    Component {
        id: actionsComponent
        KoComboBoxButton { width: 200; height: 40; txt: "Add port"; model: ["Serial", "UDP", "TCP"] }
    }
    Component {
        id: dialogComponent
        KoDialogWindow { width: 300; height: 200; title_dialog: "Port" }
    }
    // The dialog's parent: a press outside it closes the dialog.
    Item {
        id: dialogHost
        x: 150; y: 150; width: 320; height: 220
    }
    Component {
        id: groupComponent
        KoGroupBox { width: 300; height: 150; title: "Alarms" }
    }
    Component {
        id: frameComponent
        KoLabelFrame { width: 120; height: 40; txt: "12.5" }
    }

    TestCase {
        id: testCase
        name: "ListsAndFrames"
        when: windowShown

        function sameColor(a, b) {
            return String(a) === String(Qt.darker(b, 1.0))
        }

        function cleanup() {
            Theme.themeChoosed = 0
        }

        function grab(item) {
            let picture
            item.grabToImage(function(result) { picture = result.image })
            tryVerify(function() { return picture !== undefined })
            return picture
        }

        function test_combo_box_shows_the_text_with_its_suffix() {
            const combo = createTemporaryObject(comboComponent, stage, { currentIndex: 1 })
            compare(combo.contentItem.text, "10 t")
            verify(sameColor(combo.contentItem.color, Theme.colors.main))
            verify(sameColor(combo.background.border.color, Theme.colors.focus))
            compare(combo.indicator.x, 200 - 32)
            combo.enabled = false
            verify(!combo.indicator.visible)
        }

        function test_combo_box_choice_from_the_list() {
            const combo = createTemporaryObject(comboComponent, stage)
            mouseClick(combo)
            tryCompare(combo.popup, "opened", true)
            compare(combo.popup.y, combo.height - 1)
            const list = combo.popup.contentItem
            verify(list.model !== null)
            tryVerify(function() { return list.itemAtIndex(2) !== null })
            mouseClick(list.itemAtIndex(2))
            compare(combo.currentIndex, 2)
            compare(combo.contentItem.text, "20 t")
            tryCompare(combo.popup, "visible", false)
            compare(list.model, null)
        }

        function test_arrow_repaints_on_theme_change_and_press_data() {
            return [ { tag: "combo box", component: comboComponent },
                     { tag: "action button", component: actionsComponent } ]
        }

        function test_arrow_repaints_on_theme_change_and_press(data) {
            const combo = createTemporaryObject(data.component, stage)
            const arrow = combo.indicator
            const painted = createTemporaryObject(spyComponent, testCase, { target: arrow })
            tryVerify(function() { return painted.count > 0 })
            // The triangle's top middle is solid: (11, 1).
            verify(sameColor(ko_test.pixel(grab(arrow), 11, 1), Theme.colors.main))
            painted.clear()
            Theme.nextTheme()
            tryVerify(function() { return painted.count > 0 })
            verify(sameColor(ko_test.pixel(grab(arrow), 11, 1), Theme.colors.main))
            painted.clear()
            mousePress(combo, 10, 10)
            tryVerify(function() { return painted.count > 0 })
            verify(sameColor(ko_test.pixel(grab(arrow), 11, 1), Theme.colors.light))
            mouseRelease(combo, 10, 10)
            combo.popup.close()
        }

        Component {
            id: spyComponent
            SignalSpy { signalName: "painted" }
        }

        Component {
            id: clickSpyComponent
            SignalSpy { signalName: "clicked" }
        }

        function test_action_button_emits_the_same_entry_twice() {
            const actions = createTemporaryObject(actionsComponent, stage)
            const clicks = createTemporaryObject(clickSpyComponent, testCase, { target: actions })
            for (let round = 0; round < 2; ++round) {
                mouseClick(actions)
                tryCompare(actions.popup, "opened", true)
                const list = actions.popup.contentItem
                tryVerify(function() { return list.itemAtIndex(1) !== null })
                mouseClick(list.itemAtIndex(1))
                tryCompare(actions.popup, "visible", false)
                compare(actions.currentIndex, -1)
                compare(actions.contentItem.text, "Add port")
            }
            compare(clicks.count, 2)
            compare(clicks.signalArguments[0][0], "UDP")
            compare(clicks.signalArguments[1][0], "UDP")
        }

        function test_action_button_face_darkens_when_disabled() {
            const actions = createTemporaryObject(actionsComponent, stage, { width_border: 1 })
            verify(sameColor(actions.background.color, Theme.colors.bg))
            actions.enabled = false
            verify(sameColor(actions.background.color, Qt.darker(Theme.colors.bg, 2)))
            verify(sameColor(actions.background.border.color, Qt.darker(Theme.colors.focus, 2)))
            compare(actions.contentItem.opacity, 0.5)
            verify(!actions.indicator.visible)
        }

        function test_dialog_fades_in_and_closes_on_a_press_outside() {
            const dialog = createTemporaryObject(dialogComponent, dialogHost)
            dialog.open()
            verify(dialog.modal)
            tryCompare(dialog, "opacity", 1)
            tryCompare(dialog, "opened", true)
            verify(dialog.activeFocus)
            const band = dialog.background.children[0]
            compare(band.height, 40)
            verify(sameColor(band.color, Theme.colors.main))
            compare(band.children[0].text, "Port")
            verify(sameColor(band.children[0].color, Theme.colors.bg))
            mouseClick(stage, 200, 200)
            verify(dialog.visible)
            mouseClick(stage, 5, 5)
            tryCompare(dialog, "visible", false)
        }

        function test_group_box_and_value_frame_colours_per_theme_data() {
            return [ { tag: "day", theme: 0 }, { tag: "night", theme: 2 }, { tag: "inverted", theme: 3 } ]
        }

        function test_group_box_and_value_frame_colours_per_theme(data) {
            Theme.themeChoosed = data.theme
            const group = createTemporaryObject(groupComponent, stage)
            verify(sameColor(group.background.border.color, Theme.colors.focus))
            compare(group.background.border.width, 2)
            verify(sameColor(group.background.children[0].color, Theme.colors.focus))
            compare(group.background.children[0].height, 27)
            verify(sameColor(group.label.color, Theme.colors.main))
            compare(group.label.text, "Alarms")
            const frame = createTemporaryObject(frameComponent, stage)
            verify(sameColor(frame.color, Qt.darker(Theme.colors.bg, 1.5)))
            verify(sameColor(frame.children[0].color, Theme.colors.main))
            frame.text_color = Theme.colors.alarm
            verify(sameColor(frame.children[0].color, Theme.colors.alarm))
        }
    }
}
