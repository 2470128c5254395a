// Entry point of one QML test program: a widget application (the charts need one) and
// Qt Quick Test run over the tst_*.qml files of the folder given at build time.
#include "tests/qml/harness/ko_qml_harness.h"

#include <QApplication>
#include <QtQuickTest>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    KoQmlHarness harness(QStringLiteral(KO_QML_TEST_DIR));
    return quick_test_main_with_setup(argc, argv, KO_QML_TEST_NAME, KO_QML_TEST_DIR, &harness);
}
