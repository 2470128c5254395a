import QtQuick 2.15
import QtTest 1.15

// The screenshot browser over real PNG files in a folder whose name holds a "#".
TestCase {
    id: id_test
    name: "ScreenShotMenu"
    width: 800
    height: 600
    visible: true
    when: windowShown

    property string folder: ""
    property var pictures: []

    Component {
        id: id_browser_component
        Loader { source: "qrc:/imports/Menu/ScreenShotMenu.qml"; width: 800; height: 600 }
    }

    function init() {
        folder = ko_test.make_folder("shots #" + Math.floor(Math.random() * 1e9))
        settings.path_save = folder
        // Oldest first: a, b, c.
        pictures = [folder + "/a.png", folder + "/b.png", folder + "/c.png"]
        verify(pages_test.write_png(pictures[0], "red", 30))
        verify(pages_test.write_png(pictures[1], "green", 20))
        verify(pages_test.write_png(pictures[2], "blue", 10))
    }
    function cleanup() {
        settings.path_save = ""
    }
    function open_browser() {
        var holder = createTemporaryObject(id_browser_component, id_test)
        tryCompare(holder, "status", Loader.Ready)
        return holder.item
    }
    function shown(browser) {
        var caption = findChild(browser, "screenshot_caption")
        var picture = findChild(browser, "screenshot_picture")
        if (browser.idx < 0)
            return caption.text
        tryCompare(picture, "status", Image.Ready)
        return caption.text
    }
    function delete_shown(browser) {
        mouseClick(findChild(browser, "screenshot_delete"))
        var question = findChild(browser, "dialog_delete_screenshot")
        tryCompare(question, "opened", true)
        mouseClick(findChild(question.contentItem, "button_yes"))
        tryCompare(question, "visible", false)
    }

    function test_pictures_browsed_oldest_first_and_wrapping() {
        var browser = open_browser()
        compare(browser.model, pictures)
        compare(shown(browser), pictures[0])
        compare(findChild(browser, "screenshot_picture").sourceSize, Qt.size(64, 48))
        mouseClick(findChild(browser, "screenshot_left"))
        compare(shown(browser), pictures[2])
        mouseClick(findChild(browser, "screenshot_right"))
        compare(shown(browser), pictures[0])
        mouseClick(findChild(browser, "screenshot_right"))
        compare(shown(browser), pictures[1])
    }

    function test_deleting_shows_the_next_then_the_previous_picture() {
        var browser = open_browser()
        delete_shown(browser)
        verify(!ko_test.file_exists(pictures[0]))
        compare(shown(browser), pictures[1])

        mouseClick(findChild(browser, "screenshot_right"))
        compare(shown(browser), pictures[2])
        delete_shown(browser)
        compare(shown(browser), pictures[1])
        verify(!findChild(browser, "screenshot_left").visible)

        delete_shown(browser)
        compare(browser.model.length, 0)
        compare(shown(browser), "No Screenshots Data")
        verify(!findChild(browser, "screenshot_delete").visible)
    }

    function test_empty_folder_shows_no_pictures() {
        settings.path_save = ko_test.make_folder("empty #" + Math.floor(Math.random() * 1e9))
        var browser = open_browser()
        compare(browser.idx, -1)
        compare(shown(browser), "No Screenshots Data")
        verify(!findChild(browser, "screenshot_right").visible)
    }
}
