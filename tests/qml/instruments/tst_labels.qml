import QtQuick 2.15
import QtTest 1.15
import Components 1.0
import Theme 1.0

TestCase {
    id: test
    name: "Labels"
    when: windowShown
    visible: true
    width: 400
    height: 300

    Component {
        id: alarm_component
        KoAlarmLabel { width: 150; height: 60; text: "3.2 t" }
    }
    Component {
        id: positions_component
        KoPositionsLabel { height: 50 }
    }
    Component {
        id: spy_component
        SignalSpy {}
    }

    function texts_in(item, found) {
        found = found || []
        if (item.text !== undefined && item.font !== undefined && item.visible)
            found.push(item)
        for (var i = 0; i < item.children.length; ++i)
            texts_in(item.children[i], found)
        return found
    }

    function test_alarm_look_follows_its_inputs() {
        var theme_before = Theme.themeChoosed
        Theme.themeChoosed = 0
        var label = createTemporaryObject(alarm_component, test)
        var rest = String(label.bkg_color)
        compare(String(label.color), rest)
        compare(label.border.width, 2)
        label.txt_color = "#00ff00"
        label.alarm_lit = true
        compare(String(label.color), String(label.alarm_color))
        // The day theme's orange is light: the text turns dark while lit, and back after.
        var text = texts_in(label)[0]
        verify(!Qt.colorEqual(text.color, "#00ff00"))
        label.alarm_lit = false
        verify(Qt.colorEqual(text.color, "#00ff00"))
        label.alarm_lit = true
        label.alarm_active = true
        compare(String(label.border.color), String(label.alarm_color))
        verify(label.border.width > 2)
        label.alarm_lit = false
        compare(String(label.color), rest)
        // The rest colour stays bound: it follows the theme.
        Theme.nextTheme()
        compare(String(label.color), String(label.bkg_color))
        verify(String(label.color) !== rest)
        // Dusk's alarm colour is dark: the lit text keeps its own colour there.
        label.alarm_lit = true
        verify(Qt.colorEqual(text.color, "#00ff00"))
        Theme.themeChoosed = theme_before
    }

    function test_click_reports_the_alarm_seen() {
        var label = createTemporaryObject(alarm_component, test)
        var spy = createTemporaryObject(spy_component, test, { target: label, signalName: "sg_click_alarmed" })
        mouseClick(label)
        compare(spy.count, 1)
    }

    function test_text_takes_the_lower_half_with_an_icon_data() {
        return [
            { tag: "no icon", icon: "", top: 0, bottom: 60 },
            { tag: "with icon", icon: "qrc:/no/such/icon.png", top: 30, bottom: 60 },
        ]
    }

    function test_text_takes_the_lower_half_with_an_icon(data) {
        if (data.icon !== "")
            ignoreWarning(/.*icon\.png.*/)
        var label = createTemporaryObject(alarm_component, test, { icoSource: data.icon })
        var text = texts_in(label)[0]
        verify(text.y >= data.top && text.y <= data.top + 2, text.y)
        verify(text.y + text.height <= data.bottom, text.y + text.height)
        verify(text.contentHeight <= text.height, text.contentHeight)
    }

    function test_positions_titles_and_placeholders_data() {
        return [
            { tag: "wide with titles", width: 300, lat: "", lon: "", expected: ["LAT", "00°00.000N", "LON", "000°00.000E"] },
            { tag: "narrow without titles", width: 150, lat: "", lon: "", expected: ["00°00.000N", "000°00.000E"] },
            { tag: "values", width: 151, lat: "59°56.123N", lon: "030°18.456E", expected: ["LAT", "59°56.123N", "LON", "030°18.456E"] },
        ]
    }

    function test_positions_titles_and_placeholders(data) {
        var label = createTemporaryObject(positions_component, test,
                                          { width: data.width, latitude: data.lat, longitude: data.lon })
        compare(texts_in(label).map(function (t) { return t.text }), data.expected)
    }

    // A new fix changes the texts in place: the rows are not made anew every second.
    function test_positions_keep_their_rows_on_a_new_fix() {
        var label = createTemporaryObject(positions_component, test, { width: 300, latitude: "59°56.123N" })
        var before = texts_in(label)
        label.latitude = "59°56.124N"
        var after = texts_in(label)
        compare(after.length, before.length)
        for (var i = 0; i < after.length; ++i)
            verify(after[i] === before[i], "row text " + i + " made anew")
        compare(after[1].text, "59°56.124N")
    }
}
