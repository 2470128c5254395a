import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// Language, side swap, data retention, factory reset, demonstration mode and About.
// Controls write only on the operator's action; leaving the page saves what changed.
Item {
    id: id_page
    property bool ready: false
    property bool changed: false
    readonly property var languages: ["English", "Русский"]
    readonly property bool demo_available: typeof demo_model !== "undefined" && demo_model !== null

    function save_on_leave() {
        if (ready && changed)
            data_settings.save_settings()
    }
    function factory_reset() {
        // Nothing of this page may be written back after the defaults are in the file.
        ready = false
        data_settings.factory_reset_and_save()
        Qt.quit()
    }

    Component.onCompleted: {
        id_language.currentIndex = Math.max(0, languages.indexOf(settings.language))
        ready = true
    }
    Component.onDestruction: save_on_leave()

    RowLayout {
        anchors.fill: parent
        anchors.margins: 5
        spacing: 10

        GroupBox {
            title: qsTr("Basic settngs")
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            font.pixelSize: 20

            GridLayout {
                anchors.fill: parent
                columns: 2
                rowSpacing: 15
                columnSpacing: 10

                Label { text: qsTr("Language:"); font.pixelSize: 25 }
                ComboBox {
                    id: id_language
                    objectName: "language_combo"
                    Layout.fillWidth: true
                    font.pixelSize: 25
                    model: id_page.languages
                    onActivated: {
                        settings.language = currentText
                        data_settings.change_language(currentText)
                        id_page.changed = true
                    }
                }

                Label { text: qsTr("Switch boards:"); font.pixelSize: 25 }
                Button {
                    objectName: "change_board_button"
                    Layout.fillWidth: true
                    checkable: true
                    checked: settings.change_board
                    font.pixelSize: 20
                    text: checked ? qsTr("STARBOARD-PORT") : qsTr("PORT-STARBOARD")
                    onClicked: {
                        settings.change_board = checked
                        id_page.changed = true
                    }
                }

                Label { text: qsTr("LOG days:"); font.pixelSize: 25 }
                SpinBox {
                    objectName: "log_days_spin"
                    Layout.fillWidth: true
                    font.pixelSize: 25
                    from: 1
                    to: 30
                    value: settings.saving_log_days
                    onValueModified: {
                        settings.saving_log_days = Math.round(value)
                        id_page.changed = true
                    }
                }

                Item { Layout.fillHeight: true; Layout.columnSpan: 2 }

                Button {
                    objectName: "factory_reset_button"
                    Layout.columnSpan: 2
                    Layout.fillWidth: true
                    font.pixelSize: 25
                    text: qsTr("Set Default Settings")
                    onClicked: id_dialog_reset.open()
                }
            }
        }

        GroupBox {
            title: qsTr("About")
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            font.pixelSize: 20

            ColumnLayout {
                anchors.fill: parent
                spacing: 10
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("Korvel KO-RV")
                    font.pixelSize: 60
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 20
                }
                Label {
                    Layout.fillWidth: true
                    textFormat: Text.RichText
                    wrapMode: Text.WordWrap
                    font.pixelSize: 20
                    text: qsTr("Service and spare parts: through the installer of this monitor.")
                }
                Label {
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    font.pixelSize: 20
                    text: qsTr("ver.:") + build_version + qsTr(",\nbuild date: ") + build_date
                }
                Item { Layout.fillHeight: true }
                Button {
                    objectName: "demo_button"
                    Layout.fillWidth: true
                    font.pixelSize: 25
                    visible: !settings.demo_mode && id_page.demo_available
                    checkable: true
                    checked: id_page.demo_available && demo_model.started
                    text: qsTr("Demo mode")
                    onClicked: {
                        if (checked)
                            source_switch.sl_enable_demo()
                        else
                            source_switch.sl_enable_real()
                        data_source.sl_switch_demo_mode()
                    }
                }
            }
        }
    }

    Popup {
        id: id_dialog_reset
        objectName: "dialog_reset"
        parent: Overlay.overlay
        modal: true
        width: 400
        height: 200
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? (parent.height - height) / 2 : 0
        ColumnLayout {
            anchors.fill: parent
            Label {
                text: qsTr("Set Default Settings")
                font.bold: true
                font.pixelSize: 20
            }
            Label {
                Layout.fillWidth: true
                Layout.fillHeight: true
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: qsTr("Do you want to\nset default settings?")
                font.bold: true
                font.pixelSize: 25
            }
            RowLayout {
                Button {
                    objectName: "reset_confirm"
                    text: qsTr("Reset")
                    font.pixelSize: 25
                    Layout.fillWidth: true
                    onClicked: id_page.factory_reset()
                }
                Button {
                    text: qsTr("Cancel")
                    font.pixelSize: 25
                    Layout.fillWidth: true
                    onClicked: id_dialog_reset.close()
                }
            }
        }
    }
}
