import QtQuick 2.15
import QtTest 1.15

TestCase {
    name: "QmlHarness"
    when: windowShown

    function test_settings_store_is_the_real_one() {
        compare(settings.theme, 0)
        compare(settings.language, "English")
        settings.theme = 2
        compare(ko_test.value_in_fresh_engine(
                    "import QtQuick 2.15; QtObject { property var v: settings.theme }", "v"), 2)
        settings.theme = 0
    }

    function test_program_context_properties() {
        verify(alarm_path.indexOf("file:///") === 0, alarm_path)
        verify(alarm_path.endsWith("/alarm/"), alarm_path)
        verify(korv_log !== null)
        korv_log.debug("QmlHarness: korv_log reachable")
    }

    function test_broken_component_in_fresh_engine_is_undefined() {
        ignoreWarning(/.*/)
        compare(ko_test.value_in_fresh_engine("import QtQuick 2.15; Nonsense {}", "v"), undefined)
    }

    function test_file_url_keeps_special_characters_in_the_path() {
        const folder = ko_test.make_folder("a#b c")
        const url = ko_test.file_url(folder + "/x.png")
        verify(url.indexOf("%23") > 0, url)
        verify(url.indexOf("#") < 0, url)
    }
}
