import QtQuick 2.15
import QtQuick.Window 2.15

// The floor of the main screen's benchmark: the least a window of the monitor's size can
// draw while something on it moves all the time.
Window {
    x: 0
    y: 0
    width: 1280
    height: 1024
    visible: true
    color: "#202830"

    Rectangle {
        width: 300
        height: 300
        anchors.centerIn: parent
        color: "#4a7fb0"
        RotationAnimation on rotation {
            from: 0
            to: 360
            duration: 4000
            loops: Animation.Infinite
        }
    }
}
