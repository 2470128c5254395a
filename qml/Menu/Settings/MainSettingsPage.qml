import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Theme 1.0
import Components 1.0

// Language, side swap, data retention, factory reset, demonstration mode and About.
// Controls write only on the operator's action; leaving the page saves what changed.
Item {
    id: id_page
    property bool ready: false
    property bool changed: false
    readonly property var languages: ["English", "Русский"]
    readonly property bool demo_available: typeof demo_model !== "undefined" && demo_model !== null
    // Ends the program after a factory reset; replaceable for tests.
    property var quit_application: function() { Qt.quit() }
    property string error_text: ""

    function factory_reset() {
        // Nothing of this page may be written back once the defaults are in the file.
        ready = false
        var saved = data_settings.factory_reset_and_save()
        id_dialog_reset.close()
        if (!saved) {
            // The defaults stay in memory and are written again when the program ends.
            error_text = qsTr("The settings could not be saved.")
            return
        }
        quit_application()
    }

    Component.onCompleted: {
        id_language.currentIndex = Math.max(0, languages.indexOf(settings.language))
        ready = true
    }
    Component.onDestruction: {
        if (ready && changed)
            data_settings.save_settings()
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 5
        spacing: 10

        KoGroupBox {
            title: qsTr("Basic settngs")
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1

            GridLayout {
                anchors.fill: parent
                columns: 2
                rowSpacing: 15
                columnSpacing: 10

                PageText { text: qsTr("Language:"); font.pixelSize: 25; Layout.fillWidth: true; Layout.maximumWidth: implicitWidth; Layout.minimumWidth: 60; fontSizeMode: Text.HorizontalFit; minimumPixelSize: 14 }
                KoComboBox {
                    id: id_language
                    objectName: "language_combo"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 45
                    font.pixelSize: 25
                    model: id_page.languages
                    onActivated: {
                        settings.language = currentText
                        data_settings.change_language(currentText)
                        id_page.changed = true
                    }
                }

                PageText { text: qsTr("Switch boards:"); font.pixelSize: 25; Layout.fillWidth: true; Layout.maximumWidth: implicitWidth; Layout.minimumWidth: 60; fontSizeMode: Text.HorizontalFit; minimumPixelSize: 14 }
                KoActionButton {
                    objectName: "change_board_button"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 45
                    checkable: true
                    checked: settings.change_board
                    fontPixelSize: 22
                    txt: checked ? qsTr("STARBOARD-PORT") : qsTr("PORT-STARBOARD")
                    onClicked: {
                        settings.change_board = checked
                        id_page.changed = true
                    }
                }

                PageText { text: qsTr("LOG days:"); font.pixelSize: 25; Layout.fillWidth: true; Layout.maximumWidth: implicitWidth; Layout.minimumWidth: 60; fontSizeMode: Text.HorizontalFit; minimumPixelSize: 14 }
                KoSpinnerLabel {
                                        Layout.maximumHeight: 50
objectName: "log_days_spin"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 45
                    min: 1
                    max: 30
                    kf_step: 1
                    interval_change: 2000
                    value: Number(settings.saving_log_days)
                    onValueChanged: {
                        if (!id_page.ready || Math.round(value) === Number(settings.saving_log_days))
                            return
                        settings.saving_log_days = Math.round(value)
                        id_page.changed = true
                    }
                }

                Item { Layout.fillHeight: true; Layout.columnSpan: 2 }

                PageText {
                    objectName: "main_error"
                    Layout.columnSpan: 2
                    Layout.fillWidth: true
                    visible: id_page.error_text !== ""
                    text: id_page.error_text
                    color: Theme.colors.alarm
                    wrapMode: Text.WordWrap
                }
                KoActionButton {
                    objectName: "factory_reset_button"
                    Layout.columnSpan: 2
                    Layout.fillWidth: true
                    Layout.preferredHeight: 50
                    txt: qsTr("Set Default Settings")
                    onClicked: id_dialog_reset.open()
                }
            }
        }

        KoGroupBox {
            title: qsTr("About")
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1

            ColumnLayout {
                anchors.fill: parent
                spacing: 10
                // The emblem and the name give way first when the column is short
                // (800x600), so the buttons below stay on the page.
                Image {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.minimumHeight: 0
                    Layout.maximumHeight: 80
                    Layout.preferredHeight: 80
                    fillMode: Image.PreserveAspectFit
                    source: Theme.logoImg
                }
                PageText {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.minimumHeight: 30
                    Layout.maximumHeight: 50
                    Layout.preferredHeight: 50
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("Korvel KO-RV")
                    font.pixelSize: 60
                    fontSizeMode: Text.Fit
                    minimumPixelSize: 20
                }
                PageText {
                    Layout.fillWidth: true
                    textFormat: Text.RichText
                    wrapMode: Text.WordWrap
                    text: qsTr("Service and spare parts: through the installer of this monitor.")
                }
                PageText {
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    text: qsTr("ver.:") + build_version + qsTr(",\nbuild date: ") + build_date
                }
                PageText {
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    text: qsTr("Free software under the GNU General Public License, version 3 or later.")
                }
                KoActionButton {
                    objectName: "licences_button"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 40
                    fontPixelSize: 20
                    txt: qsTr("Licences")
                    onClicked: id_dialog_licences.open()
                }
                Item { Layout.fillHeight: true }
                KoActionButton {
                    objectName: "demo_button"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 50
                    visible: !settings.demo_mode && id_page.demo_available
                    checkable: true
                    checked: id_page.demo_available && demo_model.started
                    txt: qsTr("Demo mode")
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

    KoDialogWindow {
        id: id_dialog_licences
        objectName: "dialog_licences"
        title_dialog: qsTr("Licences")
        width: parent ? parent.width - 40 : 760
        height: parent ? parent.height - 40 : 560
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? (parent.height - height) / 2 : 0
        ColumnLayout {
            anchors.fill: parent
            spacing: 10
            Flickable {
                id: id_notices_view
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentWidth: width
                contentHeight: id_notices_text.height
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                PageText {
                    id: id_notices_text
                    objectName: "notices_text"
                    width: id_notices_view.width
                    wrapMode: Text.WordWrap
                    font.pixelSize: 16
                    text: notices
                }
            }
            KoActionButton {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 200
                Layout.preferredHeight: 40
                txt: qsTr("Close")
                onClicked: id_dialog_licences.close()
            }
        }
    }

    KoQuestionDialog {
        id: id_dialog_reset
        objectName: "dialog_reset"
        title_dialog: qsTr("Set Default Settings")
        text: qsTr("Do you want to\nset default settings?")
        text_yes: qsTr("Reset")
        text_no: qsTr("Cancel")
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? (parent.height - height) / 2 : 0
        onYes: id_page.factory_reset()
    }
}
