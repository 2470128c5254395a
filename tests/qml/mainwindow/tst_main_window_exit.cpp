// The exit dialog's Exit ends the program: the engine asks the application to quit,
// which a Qt Quick test cannot watch from inside its own engine.
#include "tests/qml/harness/ko_qml_harness.h"
#include "tests/qml/harness/layout_inspector.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

class TestMainWindowExit : public QObject {
    Q_OBJECT
    KoQmlHarness m_harness{QStringLiteral(KO_QML_TEST_DIR)};

    // The dialog's buttons are items in its content item's tree.
    static QObject* button(QObject* dialog, const char* name)
    {
        return LayoutInspector::find(dialog->property("contentItem").value<QQuickItem*>(), QLatin1String(name));
    }

private slots:
    void exit_and_cancel_data()
    {
        QTest::addColumn<QByteArray>("button_name");
        QTest::addColumn<int>("quits");
        QTest::newRow("Exit") << QByteArray("button_yes") << 1;
        QTest::newRow("Cancel") << QByteArray("button_no") << 0;
    }

    void exit_and_cancel()
    {
        QFETCH(QByteArray, button_name);
        QFETCH(int, quits);
        QQmlApplicationEngine engine;
        m_harness.prepare_engine(&engine);
        engine.load(QUrl(QStringLiteral("qrc:/main.qml")));
        QCOMPARE(engine.rootObjects().size(), 1);
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        QVERIFY(window);
        QSignalSpy quit(&engine, &QQmlEngine::quit);

        window->close();  // the system's close button: refused, the dialog asks
        QVERIFY(window->isVisible());
        QObject* dialog = window->findChild<QObject*>(QStringLiteral("dialog_exit"));
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
        QObject* answer = button(dialog, button_name.constData());
        QVERIFY(answer);
        QVERIFY(QMetaObject::invokeMethod(answer, "clicked"));
        QCOMPARE(quit.count(), quits);
        QVERIFY(window->isVisible());
        if (!quits)
            QTRY_VERIFY(!dialog->property("visible").toBool());
    }
};

QTEST_MAIN(TestMainWindowExit)
#include "tst_main_window_exit.moc"
