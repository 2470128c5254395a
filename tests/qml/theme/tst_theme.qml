import QtQuick 2.15
import QtTest 1.15
import Theme 1.0

TestCase {
    id: testCase
    name: "Theme"
    width: 200
    height: 200
    when: windowShown

    // Colours as 8-bit channels: a computed colour keeps fractions until it is stored.
    function sameColor(a, b) {
        return String(a) === String(Qt.darker(b, 1.0))
    }

    readonly property var roles: [
        "bgImg", "logoImg", "btnNormal", "btnActive", "btnFocused", "btnDisabled", "bgToolbar",
        "icoAlarm", "icoLight", "icoSettings", "icoFullscreen", "icoWindowed", "icoRefresh",
        "icoError", "icoSave", "icoZeroLen", "icoScreenshot", "icoViewScreenshots", "icoPlay",
        "icoTrash", "icoFolder", "icoSpread", "icoDoor", "icoArrow", "icoGraphTrawl",
        "icoGraphTension", "icoTimeZero", "icoTimeMinus", "icoTimePlus", "icoPlPlay",
        "icoPlPause", "icoPlClose", "icoPlFiles", "icoMagMinus", "icoMagPlus"]

    function cleanup() {
        Theme.themeChoosed = 0
        settings.theme = 0
    }

    function test_selection_data() {
        return [
            { tag: "day", theme: 0, folder: "DayTheme", main: "#fffef4", bg: "#474747", needle: "#f2f2f2" },
            { tag: "dusk", theme: 1, folder: "DuskTheme", main: "#c2c2c2", bg: "#2d2d2d", needle: "#bfbfbf" },
            { tag: "night", theme: 2, folder: "NightTheme", main: "#646782", bg: "#101010", needle: "#434556" },
            { tag: "inverted", theme: 3, folder: "NightInvertedTheme", main: "#0c742c", bg: "#151414", needle: "#07451a" },
            { tag: "beyond the four", theme: 7, folder: "NightInvertedTheme", main: "#0c742c", bg: "#151414", needle: "#07451a" },
            { tag: "negative", theme: -1, folder: "NightInvertedTheme", main: "#0c742c", bg: "#151414", needle: "#07451a" },
        ]
    }

    function test_selection(data) {
        Theme.themeChoosed = data.theme
        verify(sameColor(Theme.colors.main, data.main), String(Theme.colors.main))
        verify(sameColor(Theme.colors.bg, data.bg))
        verify(sameColor(Theme.colors.light_needle, data.needle))
        compare(String(Theme.bgImg), "qrc:/imports/" + data.folder + "/img/bg.png")
        compare(String(Theme.icoArrow), "qrc:/imports/" + data.folder + "/img/ico/close.png")
        compare(String(Theme.icoTimeZero), "qrc:/imports/" + data.folder + "/img/ico/time_zero_icos.png")
    }

    // Relative luminance and contrast ratio as the accessibility guidelines define them.
    function luminance(c) {
        function channel(v) { return v <= 0.04045 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4) }
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b)
    }
    function contrast(a, b) {
        var la = luminance(a), lb = luminance(b)
        return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
    }

    function test_warp_numbers_read_in_every_theme_data() {
        var rows = []
        var names = ["day", "dusk", "night", "inverted night"]
        var numbers = [
            { name: "port", role: "l_tension", night_hue: "#4d0000" },
            { name: "starboard", role: "r_tension", night_hue: "#213418" },
            { name: "trawl", role: "trawl_graph", night_hue: "#663d00" },
        ]
        for (var t = 0; t < 4; ++t)
            for (var n = 0; n < numbers.length; ++n)
                rows.push({ tag: names[t] + ", " + numbers[n].name, theme: t, role: numbers[n].role,
                            night_hue: numbers[n].night_hue })
        return rows
    }

    // The main screen writes the warp and trawl numbers in their colour lightened 1.3 on
    // the labels' background (the theme's bg darkened 1.5): at least 3:1, the usual floor
    // for large text. At night the colours keep their hue and stay dark.
    function test_warp_numbers_read_in_every_theme(data) {
        Theme.themeChoosed = data.theme
        var text = Qt.lighter(Theme.colors[data.role], 1.3)
        var background = Qt.darker(Theme.colors.bg, 1.5)
        var ratio = contrast(text, background)
        verify(ratio >= 3, data.role + " " + text + " on " + background + ": " + ratio.toFixed(2) + ":1")
        if (data.theme >= 2) {
            var base = Qt.darker(data.night_hue, 1.0)
            verify(Math.abs(Theme.colors[data.role].hsvHue - base.hsvHue) < 0.01, "hue changed")
            verify(luminance(text) < luminance(Qt.lighter(Theme.colors.main, 1.5)),
                   "brighter than the theme's own text lightened")
        }
    }

    SignalSpy { id: changedSpy; target: Theme; signalName: "changed" }

    function test_next_theme_data() {
        return [
            { tag: "day to dusk", from: 0, next: 1 },
            { tag: "dusk to night", from: 1, next: 2 },
            { tag: "night to inverted", from: 2, next: 3 },
            { tag: "inverted to day", from: 3, next: 0 },
            { tag: "stored beyond the four to day", from: 9, next: 0 },
        ]
    }

    function test_next_theme(data) {
        Theme.themeChoosed = data.from
        settings.theme = data.from
        changedSpy.clear()
        let storedWhenSignalled
        const listener = function() { storedWhenSignalled = settings.theme }
        Theme.changed.connect(listener)
        Theme.nextTheme()
        Theme.changed.disconnect(listener)
        compare(Theme.themeChoosed, data.next)
        compare(settings.theme, data.next)
        compare(changedSpy.count, 1)
        compare(storedWhenSignalled, data.next)
    }

    function test_a_direct_change_also_signals() {
        Theme.themeChoosed = 1
        changedSpy.clear()
        Theme.themeChoosed = 2
        compare(changedSpy.count, 1)
        Theme.themeChoosed = 2
        compare(changedSpy.count, 1)
    }

    function test_stored_theme_read_at_start_data() {
        return [
            { tag: "dusk", stored: 1, theme: 1, main: "#c2c2c2" },
            { tag: "inverted", stored: 3, theme: 3, main: "#0c742c" },
            { tag: "beyond the four", stored: 5, theme: 3, main: "#0c742c" },
            { tag: "text from a hand-edited file", stored: "2", theme: 2, main: "#646782" },
            { tag: "fraction", stored: 1.7, theme: 1, main: "#c2c2c2" },
            { tag: "garbage", stored: "dark", theme: 0, main: "#fffef4" },
            { tag: "huge", stored: 1e12, theme: 3, main: "#0c742c" },
            { tag: "negative", stored: -2, theme: 3, main: "#0c742c" },
        ]
    }

    function test_stored_theme_read_at_start(data) {
        settings.theme = data.stored
        const probe = "import QtQuick 2.15; import Theme 1.0; QtObject { "
                      + "property int theme: Theme.themeChoosed; "
                      + "property string main: Theme.colors.main }"
        compare(ko_test.value_in_fresh_engine(probe, "theme"), data.theme)
        verify(sameColor(ko_test.value_in_fresh_engine(probe, "main"), data.main))
    }

    function test_fonts() {
        compare(Theme.defaultFont, "DejaVu Sans")
        tryVerify(function() { return Theme.numberFont.length > 0 })
        compare(Theme.numberFont, "DSEG7 Classic")
    }

    Component {
        id: imageComponent
        Image { asynchronous: false }
    }

    function test_every_image_of_every_theme_loads_data() {
        return [ { tag: "day", theme: 0 }, { tag: "dusk", theme: 1 },
                 { tag: "night", theme: 2 }, { tag: "inverted", theme: 3 } ]
    }

    function test_every_image_of_every_theme_loads(data) {
        Theme.themeChoosed = data.theme
        for (let i = 0; i < roles.length; ++i) {
            const image = createTemporaryObject(imageComponent, testCase, { source: Theme[roles[i]] })
            compare(image.status, Image.Ready, roles[i] + " " + Theme[roles[i]])
            verify(image.sourceSize.width >= 48, roles[i])
        }
    }

    Image { id: icon; source: Theme.icoPlPause }

    function test_icons_are_drawn_in_the_theme_foreground() {
        // The pause icon's bars are solid at (32, 50) of 96 pixels.
        for (let theme = 0; theme < 4; ++theme) {
            Theme.themeChoosed = theme
            tryCompare(icon, "status", Image.Ready)
            let shot
            icon.grabToImage(function(result) { shot = result.image })
            tryVerify(function() { return shot !== undefined })
            const pixel = ko_test.pixel(shot, 32, 50)
            verify(sameColor(pixel, Theme.colors.main), theme + ": " + pixel + " " + Theme.colors.main)
        }
    }
}
