import QtQuick 2.15
import QtQuick.Window 2.15

Window {
    id: root
    visible: true
    x: settings.x
    y: settings.y
    width: settings.width
    height: settings.height
    minimumWidth: 800
    minimumHeight: 600
    title: qsTr("Korvel KORV ver.: ") + build_version + qsTr(", build date: ") + build_date
    color: "#202830"
}
