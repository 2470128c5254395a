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

    Component {
        id: imageComponent
        Image { asynchronous: false }
    }

    // A "#" or a space in a folder name: only a URL built from the local path finds
    // the file; text glued to "file://" cuts the path at the "#".
    function test_local_file_url_with_special_characters() {
        const folder = ko_test.make_folder("logs #2 copy")
        verify(ko_test.copy_file(":/imports/DayTheme/img/logo.png", folder + "/logo.png"))
        const proper = createTemporaryObject(imageComponent, null, { source: ko_test.file_url(folder + "/logo.png") })
        compare(proper.status, Image.Ready)
        ignoreWarning(/.*Cannot open.*/)
        const glued = createTemporaryObject(imageComponent, null, { source: "file://" + folder + "/logo.png" })
        compare(glued.status, Image.Error)
    }
}
