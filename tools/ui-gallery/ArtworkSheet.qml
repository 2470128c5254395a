import QtQuick 2.15
import Theme 1.0

// Every image role of the selected theme, labelled with its name.
Item {
    // The background tile is the page's own background; the toolbar is drawn wide below.
    readonly property var roles: Theme.imageRoles.filter(function (role) {
        return role !== "bgImg" && role !== "bgToolbar"
    })

    Flow {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12
        Repeater {
            model: roles
            Column {
                width: 140
                spacing: 4
                Rectangle {
                    width: 140
                    height: 96
                    color: Theme.colors.bg
                    border.color: Theme.colors.focus
                    BorderImage {
                        visible: modelData.indexOf("btn") === 0
                        anchors.fill: parent
                        anchors.margins: 8
                        source: visible ? Theme[modelData] : ""
                        border { left: 16; top: 16; right: 16; bottom: 16 }
                    }
                    Image {
                        visible: modelData.indexOf("btn") !== 0
                        anchors.centerIn: parent
                        width: 80
                        height: 80
                        source: visible ? Theme[modelData] : ""
                    }
                }
                Text {
                    text: modelData
                    color: Theme.colors.main
                    font.family: Theme.defaultFont
                    font.pixelSize: 13
                }
            }
        }
        Column {
            spacing: 4
            Image { width: 600; height: 64; source: Theme.bgToolbar }
            Text { text: "bgToolbar"; color: Theme.colors.main; font.family: Theme.defaultFont; font.pixelSize: 13 }
        }
    }
}
