/*
 * Passes the bundled QML page to run_monitor, whose result becomes the exit code.
 */
#include "app/start_up.h"

int main(int argc, char* argv[])
{
    return run_monitor(argc, argv, QUrl(QStringLiteral("qrc:/main.qml")));
}
