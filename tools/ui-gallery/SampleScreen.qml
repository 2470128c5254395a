import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Theme 1.0
import Components 1.0

// A composed screen of the shared controls as the settings and main screens use them.
Item {
    id: screen

    Image {
        id: toolbar
        anchors.left: parent.left
        anchors.right: parent.right
        height: 84
        source: Theme.bgToolbar

        Row {
            anchors.verticalCenter: parent.verticalCenter
            x: 10
            spacing: 8
            IconToolButton { width: 70; height: 70; icoSource: Theme.icoLight }
            IconToolButton { width: 70; height: 70; icoSource: Theme.icoSettings; checkable: true; checked: true }
            IconToolButton { width: 70; height: 70; icoSource: Theme.icoAlarm }
            IconToolButton { width: 70; height: 70; icoSource: Theme.icoScreenshot }
            IconToolButton { width: 70; height: 70; icoSource: Theme.icoZeroLen; enabled: false }
            IconToolButton { width: 70; height: 70; icoSource: Theme.icoFullscreen }
            IconToolButton { width: 140; height: 70; txt: qsTr("Demo"); fontPixelSize: 30 }
        }
        Image {
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 70
            height: 70
            source: Theme.logoImg
        }
    }

    Row {
        id: tabs
        anchors.top: toolbar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 10
        TabTextButton { width: tabs.width / 4; text: qsTr("Ports"); autoExclusive: true }
        TabTextButton { width: tabs.width / 4; text: qsTr("Alarms"); autoExclusive: true; checked: true }
        TabTextButton { width: tabs.width / 4; text: qsTr("Tension"); autoExclusive: true }
        TabTextButton { width: tabs.width / 4; text: qsTr("Display"); autoExclusive: true }
    }

    RowLayout {
        anchors.top: tabs.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: readouts.top
        anchors.margins: 10
        spacing: 16

        KoGroupBox {
            title: qsTr("Alarm limits")
            Layout.fillWidth: true
            Layout.fillHeight: true
            GridLayout {
                anchors.fill: parent
                columns: 2
                rowSpacing: 10
                Text {
                    text: qsTr("Maximum tension, t")
                    color: Theme.colors.main
                    font.family: Theme.defaultFont
                    font.pixelSize: 20
                    Layout.fillWidth: true
                }
                KoSpinnerLabel { value: 12.5; min: 0; max: 40; Layout.preferredWidth: 260 }
                Text {
                    text: qsTr("Length difference, m")
                    color: Theme.colors.main
                    font.family: Theme.defaultFont
                    font.pixelSize: 20
                    Layout.fillWidth: true
                }
                KoSpinnerLabel { value: 0; min: 0; max: 100; Layout.preferredWidth: 260 }
                Text {
                    text: qsTr("Tank full scale")
                    color: Theme.colors.main
                    font.family: Theme.defaultFont
                    font.pixelSize: 20
                    Layout.fillWidth: true
                }
                KoComboBox {
                    model: ["5", "10", "20", "30"]
                    currentIndex: 1
                    text_si: qsTr(" t")
                    font.pixelSize: 20
                    Layout.preferredWidth: 260
                    Layout.preferredHeight: 40
                }
                SimpleToolButton {
                    txt: qsTr("Alarm sound")
                    fontPixelSize: 20
                    width_border: 1
                    radius_btn: 6
                    checkable: true
                    checked: true
                    Layout.preferredHeight: 44
                    Layout.fillWidth: true
                }
                SimpleToolButton {
                    txt: qsTr("Test")
                    fontPixelSize: 20
                    width_border: 1
                    radius_btn: 6
                    enabled: false
                    Layout.preferredHeight: 44
                    Layout.fillWidth: true
                }
                Item { Layout.fillHeight: true }
            }
        }

        KoGroupBox {
            title: qsTr("Network port")
            Layout.fillWidth: true
            Layout.fillHeight: true
            ColumnLayout {
                anchors.fill: parent
                spacing: 10
                Text {
                    text: qsTr("Address")
                    color: Theme.colors.main
                    font.family: Theme.defaultFont
                    font.pixelSize: 20
                }
                KoIPAddr { ip_addr: "127.0.10.21"; Layout.fillWidth: true }
                KoComboBoxButton {
                    txt: qsTr("Add port")
                    model: ["Serial", "UDP", "TCP"]
                    fontPixelSize: 24
                    width_border: 1
                    radius_btn: 6
                    Layout.fillWidth: true
                    Layout.preferredHeight: 44
                }
                RowLayout {
                    spacing: 8
                    SimpleToolButton { icoSource: Theme.icoSave; Layout.preferredWidth: 50; Layout.preferredHeight: 50; width_border: 1 }
                    SimpleToolButton { icoSource: Theme.icoTrash; Layout.preferredWidth: 50; Layout.preferredHeight: 50; width_border: 1 }
                    SimpleToolButton { icoSource: Theme.icoRefresh; Layout.preferredWidth: 50; Layout.preferredHeight: 50; width_border: 1; enabled: false }
                    SimpleToolButton { icoSource: Theme.icoArrow; Layout.preferredWidth: 50; Layout.preferredHeight: 50; width_border: 1 }
                }
                Item { Layout.fillHeight: true }
            }
        }
    }

    Row {
        id: readouts
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.margins: 10
        spacing: 16
        height: 90
        KoLabelFrame { width: 220; height: 80; radius: 4; txt: qsTr("Port 1250 m"); text_color: Theme.colors.l_tension }
        KoLabelFrame { width: 220; height: 80; radius: 4; txt: qsTr("Starboard 1248 m"); text_color: Theme.colors.r_tension }
        Rectangle {
            width: 260
            height: 80
            color: Qt.darker(Theme.colors.bg, 1.5)
            border.color: Theme.colors.focus
            Text {
                anchors.centerIn: parent
                text: "12.50"
                color: Theme.colors.trawl_graph
                font.family: Theme.numberFont
                font.pixelSize: 54
            }
        }
    }

    KoDialogWindow {
        id: dialog
        x: screen.width - width - 30
        y: screen.height - height - 20
        width: 360
        height: 190
        title_dialog: qsTr("Delete the port?")
        closePolicy: Popup.NoAutoClose
        modal: false
        Text {
            anchors.fill: parent
            text: qsTr("The port \"GPS\" and its settings are removed.")
            color: Theme.colors.main
            font.family: Theme.defaultFont
            font.pixelSize: 18
            wrapMode: Text.WordWrap
        }
        Component.onCompleted: Qt.callLater(open)
    }
}
