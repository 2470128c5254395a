import QtQuick 2.15
import QtQuick.Controls 2.15
import Theme 1.0

// A flat, non-editable combo box in the theme's colours; `text_si` follows the shown text.
ComboBox {
    id: control

    property int hor_align: Text.AlignHCenter
    property string text_si: ""

    function reapaint_all() {
        arrow.requestPaint()
    }

    editable: false
    // Room for the arrow at the right, so that a long text never runs under it.
    leftPadding: 5
    rightPadding: indicator.visible ? 37 : 5

    indicator: KoComboArrow {
        id: arrow
        owner: "KoComboBox"
        x: control.width - 32
        y: control.topPadding + (control.availableHeight - height) / 2
        visible: control.enabled
        pressed: control.pressed
    }

    contentItem: Text {
        text: control.displayText + control.text_si
        font: control.font
        color: Theme.colors.main
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: control.hor_align
        elide: Text.ElideRight
        opacity: control.enabled ? 1 : 0.5
    }

    background: Rectangle {
        radius: 2
        color: Theme.colors.bg
        border.color: Theme.colors.focus
        border.width: control.visualFocus ? 2 : 1
    }

    delegate: ItemDelegate {
        id: entry
        width: control.width
        highlighted: control.highlightedIndex === index
        contentItem: Text {
            text: control.textRole ? (Array.isArray(control.model) ? modelData[control.textRole] : model[control.textRole])
                                   : modelData
            color: Theme.colors.main
            font: control.font
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: control.hor_align
            elide: Text.ElideRight
        }
        background: Rectangle {
            color: entry.highlighted ? Theme.colors.focus : Theme.colors.bg
        }
    }

    popup: Popup {
        y: control.height - 1
        width: control.width
        implicitHeight: contentItem.implicitHeight + 2
        padding: 1

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: control.popup.visible ? control.delegateModel : null
            currentIndex: control.highlightedIndex
            ScrollIndicator.vertical: ScrollIndicator {}
        }

        background: Rectangle {
            radius: 2
            color: Theme.colors.bg
            border.color: Theme.colors.main
        }
    }

    Component.onCompleted: Theme.changed.connect(reapaint_all)
    Component.onDestruction: Theme.changed.disconnect(reapaint_all)
}
