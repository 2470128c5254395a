import QtQuick 2.15
import QtTest 1.15
import Theme 1.0
import Components 1.0

// The test case itself is invisible: the controls live on a visible stage.
Item {
    id: stage
    width: 400
    height: 300

TestCase {
    id: testCase
    name: "Buttons"
    when: windowShown

    // Colours as 8-bit channels: a computed colour keeps fractions until it is stored.
    function sameColor(a, b) {
        return String(a) === String(Qt.darker(b, 1.0))
    }

    Component {
        id: simpleButton
        SimpleToolButton { width: 120; height: 60; txt: "Go" }
    }
    Component {
        id: iconButton
        IconToolButton { width: 120; height: 60; icoSource: Theme.icoSettings }
    }

    function cleanup() {
        Theme.themeChoosed = 0
        mouseMove(stage, 390, 290)
    }

    // Puts the pointer over the button and holds it down when asked.
    function act(button, action) {
        if (action === "hover" || action === "press")
            mouseMove(button, 10, 10)
        if (action === "press")
            mousePress(button, 10, 10)
    }

    function release(button, action) {
        if (action === "press")
            mouseRelease(button, 10, 10)
    }

    function test_simple_tool_button_face_data() {
        const highlight = Qt.darker(Theme.colors.light, 1.5)
        return [
            { tag: "idle", checked: false, only: false, action: "none", enabled: true, color: Theme.colors.bg },
            { tag: "hovered", checked: false, only: false, action: "hover", enabled: true, color: Theme.colors.focus },
            { tag: "pressed", checked: false, only: false, action: "press", enabled: true, color: highlight },
            { tag: "checked", checked: true, only: false, action: "none", enabled: true, color: highlight },
            { tag: "checked and hovered", checked: true, only: false, action: "hover", enabled: true, color: highlight },
            { tag: "checked, icons only", checked: true, only: true, action: "none", enabled: true, color: Theme.colors.bg },
            { tag: "checked, icons only, hovered", checked: true, only: true, action: "hover", enabled: true, color: Theme.colors.focus },
            { tag: "disabled", checked: false, only: false, action: "none", enabled: false, color: Qt.darker(Theme.colors.bg, 2) },
            { tag: "disabled and checked", checked: true, only: false, action: "none", enabled: false, color: Qt.darker(highlight, 2) },
        ]
    }

    function test_simple_tool_button_face(data) {
        const button = createTemporaryObject(simpleButton, stage,
                                             { checkable: true, checked: data.checked,
                                               change_icons_only: data.only, enabled: data.enabled })
        act(button, data.action)
        verify(sameColor(button.background.color, data.color),
               button.background.color + " instead of " + data.color)
        const text = button.contentItem.children[1]
        compare(text.font.bold, data.checked)
        compare(text.opacity, data.enabled ? 1 : 0.5)
        release(button, data.action)
    }

    function test_simple_tool_button_border_darkens_when_disabled() {
        const button = createTemporaryObject(simpleButton, stage, { width_border: 2, radius_btn: 6 })
        verify(sameColor(button.background.border.color, Theme.colors.focus))
        button.enabled = false
        verify(sameColor(button.background.border.color, Qt.darker(Theme.colors.focus, 2)))
        compare(button.background.border.width, 2)
        compare(button.background.radius, 6)
    }

    function test_icon_tool_button_skin_data() {
        return [
            { tag: "plain", checkable: false, checked: false, only: false, action: "none", enabled: true, skin: "btnNormal" },
            { tag: "plain hovered", checkable: false, checked: false, only: false, action: "hover", enabled: true, skin: "btnActive" },
            { tag: "plain pressed", checkable: false, checked: false, only: false, action: "press", enabled: true, skin: "btnFocused" },
            { tag: "checkable", checkable: true, checked: false, only: false, action: "none", enabled: true, skin: "btnNormal" },
            { tag: "checkable hovered", checkable: true, checked: false, only: false, action: "hover", enabled: true, skin: "btnActive" },
            { tag: "checked", checkable: true, checked: true, only: false, action: "none", enabled: true, skin: "btnFocused" },
            { tag: "checked and hovered", checkable: true, checked: true, only: false, action: "hover", enabled: true, skin: "btnFocused" },
            { tag: "checked, icons only", checkable: true, checked: true, only: true, action: "none", enabled: true, skin: "btnNormal" },
            { tag: "checked, icons only, hovered", checkable: true, checked: true, only: true, action: "hover", enabled: true, skin: "btnActive" },
            { tag: "disabled", checkable: false, checked: false, only: false, action: "none", enabled: false, skin: "btnDisabled" },
            { tag: "disabled while pressed", checkable: false, checked: false, only: false, action: "press", enabled: false, skin: "btnDisabled" },
        ]
    }

    function test_icon_tool_button_skin(data) {
        const button = createTemporaryObject(iconButton, stage,
                                             { checkable: data.checkable, checked: data.checked,
                                               change_icons_only: data.only, enabled: data.enabled })
        act(button, data.action)
        compare(String(button.background.source), String(Theme[data.skin]))
        compare(button.background.status, Image.Ready)
        release(button, data.action)
    }

    function test_icon_tool_button_follows_the_theme() {
        const button = createTemporaryObject(iconButton, stage)
        Theme.themeChoosed = 2
        compare(String(button.background.source), "qrc:/imports/NightTheme/img/btn_n.png")
        compare(String(button.contentItem.children[0].source), "qrc:/imports/NightTheme/img/ico/settings.png")
    }

    Component {
        id: tabs
        Row {
            width: 300
            property alias first: first
            property alias second: second
            TabTextButton { id: first; width: 150; text: "Ports"; checked: true; autoExclusive: true }
            TabTextButton { id: second; width: 150; text: "Alarms"; autoExclusive: true }
        }
    }

    function test_tab_text_button_marks_the_checked_tab() {
        const row = createTemporaryObject(tabs, stage)
        const underline = function(tab) { return tab.background.children[0] }
        verify(sameColor(row.first.contentItem.color, Qt.lighter(Theme.colors.light, 2)))
        verify(sameColor(underline(row.first).color, Theme.colors.light))
        verify(sameColor(row.second.contentItem.color, Theme.colors.main))
        verify(sameColor(underline(row.second).color, Theme.colors.bg))
        compare(row.first.background.height, 40)
        mouseClick(row.second)
        verify(row.second.checked && !row.first.checked)
        verify(sameColor(underline(row.second).color, Theme.colors.light))
        compare(underline(row.second).height, 3)
    }
}
}
