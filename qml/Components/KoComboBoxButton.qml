import QtQuick 2.15
import QtQuick.Controls 2.15
import Theme 1.0

// A drop-down button offering a list of actions: it always shows its caption, emits
// the chosen entry's text and keeps no entry selected, so one can be chosen again.
ComboBox {
    id: control

    property int hor_align: Text.AlignHCenter
    property int fontPixelSize: 40
    property string txt: ""
    property int width_border: 0
    property int radius_btn: 0
    property color color_hightlight: Qt.darker(Theme.colors.light, 1.5)

    signal clicked(string _btn)

    function reapaint_all() {
        arrow.requestPaint()
    }

    editable: false
    // Room for the arrow at the right, so that a long text never runs under it.
    leftPadding: 5
    rightPadding: indicator.visible ? 37 : 5
    currentIndex: -1
    implicitHeight: fontPixelSize
    hoverEnabled: true

    onActivated: {
        const chosen = textAt(index)
        currentIndex = -1
        clicked(chosen)
    }

    readonly property color faceColor: pressed ? color_hightlight : (hovered ? Theme.colors.focus : Theme.colors.bg)

    indicator: KoComboArrow {
        id: arrow
        owner: "KoComboBoxButton"
        x: control.width - 32
        y: control.topPadding + (control.availableHeight - height) / 2
        visible: control.enabled
        pressed: control.pressed
    }

    contentItem: Text {
        visible: control.txt !== ""
        text: control.txt
        color: Theme.colors.main
        font.family: Theme.defaultFont
        font.pixelSize: control.fontPixelSize
        fontSizeMode: Text.Fit
        minimumPixelSize: 10
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        opacity: control.enabled ? 1 : 0.5
    }

    background: Rectangle {
        color: control.enabled ? control.faceColor : Qt.darker(control.faceColor, 2)
        radius: control.radius_btn
        border.width: control.width_border
        border.color: control.enabled ? Theme.colors.focus : Qt.darker(Theme.colors.focus, 2)
    }

    delegate: ItemDelegate {
        id: entry
        width: control.width
        height: control.height - 5
        hoverEnabled: true
        highlighted: control.highlightedIndex === index
        contentItem: Text {
            text: control.textRole ? (Array.isArray(control.model) ? modelData[control.textRole] : model[control.textRole])
                                   : modelData
            color: Theme.colors.main
            font.family: Theme.defaultFont
            font.pixelSize: Math.max(1, control.fontPixelSize - 5)
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: control.hor_align
            elide: Text.ElideRight
        }
        background: Rectangle {
            color: !entry.highlighted ? Theme.colors.bg
                 : entry.pressed ? control.color_hightlight
                 : entry.hovered ? Theme.colors.focus
                 : Theme.colors.bg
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
