// The floor that bench/bench_main_screen.sh measures the main screen against: a 300 x 300
// rectangle turning without end in a 1280 x 1024 window, drawn by the same Qt Quick
// renderer (chosen by QT_QUICK_BACKEND as for the monitor). It runs until it is ended
// by a signal; the script reads its frames from the render loop's timing log and its
// processor time from /proc.

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine(QUrl(QStringLiteral("qrc:/floor/floor_scene.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
