import QtQuick 2.15
import "stand_in_pages.js" as Pages

// A page pushed through the window's page stack in place of the settings pages and the
// screenshot browser.
Rectangle {
    color: "#406080"
    Component.onCompleted: Pages.note_created()
    Component.onDestruction: Pages.note_destroyed()
}
