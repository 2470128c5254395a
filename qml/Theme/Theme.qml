pragma Singleton
import QtQuick 2.15
import DayTheme 1.0
import DuskTheme 1.0
import NightTheme 1.0
import NightInvertedTheme 1.0

// The selected colour theme: every role follows `themeChoosed`, so one change of it
// recolours the whole interface; canvases repaint on `changed()`.
ThemeImageRoles {
    id: theme

    // 0 day, 1 dusk, 2 night, anything else the inverted night.
    property int themeChoosed: 0
    readonly property QtObject selected: themeChoosed === 0 ? DayTheme
                                       : themeChoosed === 1 ? DuskTheme
                                       : themeChoosed === 2 ? NightTheme
                                       : NightInvertedTheme

    // The guards matter only while the engine tears the theme singletons down.
    readonly property QtObject colors: selected ? selected.colors : null

    // The selected theme's images, one url per role (icoAlarm, bgImg, ...): the roles are
    // made from the image list in qml/CMakeLists.txt.
    image_folder: selected ? selected.imageFolder : ""
    // The icon of an event marker's kind, in the order of the tow book's kinds (Shot, On
    // bottom, Haul, Catch, Note).
    readonly property var icoMarkKinds: [icoMarkShot, icoMarkBottom, icoMarkHaul, icoMarkCatch, icoMarkNote]

    // The readings of each warp and of the trawl: the side's colour, lighter so that it
    // reads well on the dark labels.
    readonly property color portReading: colors ? Qt.lighter(colors.l_tension, 1.3) : "transparent"
    readonly property color starboardReading: colors ? Qt.lighter(colors.r_tension, 1.3) : "transparent"
    readonly property color trawlReading: colors ? Qt.lighter(colors.trawl_graph, 1.3) : "transparent"

    readonly property string defaultFont: Qt.platform.os === "windows" ? "Arial" : "DejaVu Sans"
    // Digits and a few signs only: words stay in the default font.
    readonly property string numberFont: numberFontLoader.name

    signal changed()

    // Every change of the theme, also a direct one, tells the canvases to repaint.
    onThemeChoosedChanged: changed()

    function nextTheme() {
        // Any value beyond the four themes shows the inverted night, so the day is the
        // one after it, as after 3. Stored first, so that listeners read the new value.
        const next = (themeChoosed >= 0 && themeChoosed < 3) ? themeChoosed + 1 : 0
        settings.theme = next
        themeChoosed = next
    }

    // A hand-edited file may hold a text, a fraction or nothing usable; any number
    // beyond the first three themes is the inverted night, 3.
    function storedTheme() {
        const value = Math.trunc(Number(settings.theme))
        if (!isFinite(value))
            return 0
        return (value >= 0 && value < 3) ? value : 3
    }

    FontLoader {
        id: numberFontLoader
        source: "SnsFont.ttf"
    }

    Component.onCompleted: {
        const stored = storedTheme()
        if (stored === themeChoosed)
            changed()
        else
            themeChoosed = stored
    }
}
