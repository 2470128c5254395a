import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import Theme 1.0

// Pictures of every settings page and dialog in the four themes, both languages and two
// window sizes, for looking at; written only when KO_SCREEN_PICTURES names a folder.
TestCase {
    id: id_test
    name: "SettingsPictures"
    width: 1280
    height: 1024
    visible: true
    when: windowShown

    Image {
        anchors.fill: parent
        source: Theme.bgImg
        fillMode: Image.Tile
    }
    Component {
        id: id_menu_component
        Loader { source: "qrc:/imports/Menu/SettingsMenu.qml"; anchors.fill: parent }
    }
    Component {
        id: id_browser_component
        Loader { source: "qrc:/imports/Menu/ScreenShotMenu.qml"; anchors.fill: parent }
    }

    function picture(name, w, h) {
        var done = false
        var ok = false
        id_test.Window.contentItem.grabToImage(function(result) {
            ok = pages_test.save_picture(result.image, w, h, pages_test.pictures_folder() + "/" + name + ".png")
            done = true
        })
        tryVerify(function() { return done }, 5000)
        verify(ok, name)
    }
    function settle() {
        wait(450)
    }

    function test_screen_pictures() {
        if (pages_test.pictures_folder() === "")
            skip("KO_SCREEN_PICTURES names no folder for the pictures")
        var sizes = [[1280, 1024], [800, 600]]
        var languages = ["English", "Русский"]
        var tabs = ["main", "alarms", "calibrate", "ports", "nmea"]
        var window = id_test.Window.window
        var mgr = serial_model.get_nmea_mgr_in()
        var port_id = mgr.add_port("UDP Port")
        var out_id = serial_model.get_nmea_mgr_out().add_port("TCP Server Port")
        settings.path_save = ko_test.make_folder("pictures #1")
        settings.max_tension_alarm = true
        pages_test.write_png(settings.path_save + "/a.png", "steelblue", 20)
        pages_test.write_png(settings.path_save + "/b.png", "darkkhaki", 10)
        for (var s = 0; s < sizes.length; ++s) {
            var w = sizes[s][0], h = sizes[s][1]
            window.width = w
            window.height = h
            id_test.width = w
            id_test.height = h
            for (var l = 0; l < languages.length; ++l) {
                settings.language = languages[l]
                data_settings.change_language(languages[l])
                for (var theme = 0; theme < 4; ++theme) {
                    Theme.themeChoosed = theme
                    var suffix = "_" + theme + "_" + (l === 0 ? "en" : "ru") + "_" + w + "x" + h
                    var holder = createTemporaryObject(id_menu_component, id_test)
                    tryCompare(holder, "status", Loader.Ready)
                    for (var t = 0; t < tabs.length; ++t) {
                        holder.item.current_index = t
                        var loader = findChild(holder.item, "settings_page_loader")
                        tryVerify(function() { return loader.status === Loader.Ready && loader.item && loader.item.ready })
                        settle()
                        picture(tabs[t] + suffix, w, h)
                        if (tabs[t] === "main") {
                            var licences = findChild(loader.item, "dialog_licences")
                            licences.open()
                            settle()
                            picture("licences" + suffix, w, h)
                            licences.close()
                            settle()
                        }
                    }
                    holder.item.current_index = 3
                    tryVerify(function() { return loader.status === Loader.Ready && loader.item && loader.item.port_dialog !== undefined })
                    var page = holder.item.page
                    page.port_dialog.edit_port(mgr, port_id, false)
                    settle()
                    picture("port_dialog" + suffix, w, h)
                    holder.item.keypad.set_value(61001, 1, 65535)
                    holder.item.keypad.open()
                    settle()
                    picture("keypad" + suffix, w, h)
                    holder.item.keypad.close()
                    page.port_dialog.close()
                    settle()
                    holder.destroy()
                    wait(0)
                    var browser = createTemporaryObject(id_browser_component, id_test)
                    tryCompare(browser, "status", Loader.Ready)
                    settle()
                    picture("screenshots" + suffix, w, h)
                    browser.destroy()
                    wait(0)
                }
            }
        }
        // One sheet per picture kind, language and size with the four themes, for looking at.
        var kinds = tabs.concat(["licences", "port_dialog", "keypad", "screenshots"])
        for (var k = 0; k < kinds.length; ++k) {
            for (var sl = 0; sl < 4; ++sl) {
                var tail = "_" + (sl % 2 === 0 ? "en" : "ru") + "_" + sizes[Math.floor(sl / 2)].join("x")
                var files = []
                for (var th = 0; th < 4; ++th)
                    files.push(pages_test.pictures_folder() + "/" + kinds[k] + "_" + th + tail + ".png")
                verify(pages_test.make_sheet(files, 2, pages_test.pictures_folder() + "/sheet_" + kinds[k] + tail + ".png"))
            }
        }
        mgr.del_port(port_id)
        serial_model.get_nmea_mgr_out().del_port(out_id)
        settings.path_save = ""
        settings.max_tension_alarm = false
        data_settings.change_language("English")
        Theme.themeChoosed = 0
    }
}
