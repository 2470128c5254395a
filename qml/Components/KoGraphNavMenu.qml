import QtQuick 2.15
import QtQuick.Layouts 1.15
import Theme 1.0

// The value navigator beside a chart: zoom in and out, move the range up and down, and
// RESET (or, with `enable_auto`, the checkable AUTO). The chart decides what each does.
GridLayout {
    id: id_nav

    property bool enable_zoom_in: true
    property bool enable_zoom_out: true
    property bool enable_up: true
    property bool enable_down: true
    property bool enable_auto: false
    property bool auto_checked: false

    signal sg_zoom_in()
    signal sg_zoom_out()
    signal sg_reset()
    signal sg_auto_toggled(bool checked)
    signal sg_down()
    signal sg_up()

    columns: 2
    rows: 3
    rowSpacing: 5
    columnSpacing: 5

    component NavButton: SimpleToolButton {
        Layout.preferredWidth: 50
        Layout.preferredHeight: 45
        Layout.fillWidth: true
        Layout.fillHeight: true
        radius_btn: 5
        width_border: 1
        fontPixelSize: 30
    }

    NavButton {
        objectName: "nav_zoom_in"
        icoSource: Theme.icoMagPlus
        enabled: id_nav.enable_zoom_in
        onClicked: id_nav.sg_zoom_in()
    }
    NavButton {
        objectName: "nav_zoom_out"
        icoSource: Theme.icoMagMinus
        enabled: id_nav.enable_zoom_out
        onClicked: id_nav.sg_zoom_out()
    }
    NavButton {
        objectName: "nav_reset"
        visible: !id_nav.enable_auto
        Layout.columnSpan: 2
        txt: qsTr("RESET")
        fontPixelSize: 18
        onClicked: id_nav.sg_reset()
    }
    NavButton {
        objectName: "nav_auto"
        visible: id_nav.enable_auto
        Layout.columnSpan: 2
        checkable: true
        checked: id_nav.auto_checked
        txt: qsTr("AUTO")
        fontPixelSize: 18
        onClicked: id_nav.sg_auto_toggled(checked)
    }
    NavButton {
        objectName: "nav_down"
        txt: ">"
        rot_text: 90
        enabled: id_nav.enable_down
        onClicked: id_nav.sg_down()
    }
    NavButton {
        objectName: "nav_up"
        txt: "<"
        rot_text: 90
        enabled: id_nav.enable_up
        onClicked: id_nav.sg_up()
    }
}
