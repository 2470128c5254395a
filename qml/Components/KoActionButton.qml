import QtQuick 2.15

// The button of dialogs and settings pages: a framed, rounded text button.
SimpleToolButton {
    fontPixelSize: 25
    radius_btn: 10
    width_border: 1
}
