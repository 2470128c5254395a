/*
 * Checks, row by row, how a stored window rectangle is fitted to the connected screens and which
 * visibility values are kept for the next start. Qt Test runs placed() and modes() once for each
 * row added by the matching _data() slot. QFETCH reads the columns by name, so its variable names
 * must match those given to addColumn.
 */
#include "ui/window_placement.h"

#include <QtTest>

class TestWindowPlacement : public QObject {
    Q_OBJECT
private slots:
    void placed_data()
    {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QVector<QRect>>("screens");
        QTest::addColumn<QRect>("expected");
        const QRect primary(0, 0, 1280, 1024);
        const QRect right(1280, 0, 1920, 1080);
        const QVector<QRect> one{primary};
        const QVector<QRect> two{primary, right};
        QTest::newRow("on the screen") << QRect(100, 50, 900, 700) << one << QRect(100, 50, 900, 700);
        QTest::newRow("partly off, title bar reachable")
            << QRect(1000, 900, 900, 700) << one << QRect(1000, 900, 900, 700);
        QTest::newRow("on the second screen") << QRect(1500, 100, 800, 600) << two << QRect(1500, 100, 800, 600);
        QTest::newRow("second screen unplugged") << QRect(1500, 100, 800, 600) << one << QRect(0, 0, 800, 600);
        // The corner lies on neither screen, so the window moves to the primary one, and its 4000
        // by 3000 size is cut to 1280 by 1024.
        QTest::newRow("far off, huge") << QRect(-32000, -32000, 4000, 3000) << two << QRect(0, 0, 1280, 1024);
        // Only 30 by 24 pixels remain on the screen, too few to count as reachable, while the 280
        // by 124 of the partly-off row above are enough.
        QTest::newRow("only a sliver showing") << QRect(1250, 1000, 900, 700) << one << QRect(0, 0, 900, 700);
        QTest::newRow("below the minimum") << QRect(10, 10, 100, 50) << one << QRect(10, 10, 800, 600);
        // With an empty list, the primary area passed as a separate argument still gives the
        // window a position.
        QTest::newRow("no screens at all") << QRect(10, 10, 900, 700) << QVector<QRect>{} << QRect(0, 0, 900, 700);
    }

    // A window whose title bar cannot be reached is moved onto the primary screen.
    void placed()
    {
        QFETCH(QRect, stored);
        QFETCH(QVector<QRect>, screens);
        QFETCH(QRect, expected);
        QCOMPARE(WindowPlacement::placed(stored, screens, QRect(0, 0, 1280, 1024), QSize(800, 600)), expected);
    }

    void modes_data()
    {
        // The numbers are those of QWindow::Visibility, from Hidden as 0 to FullScreen as 5.
        QTest::addColumn<int>("visibility");
        QTest::addColumn<bool>("storable");
        QTest::addColumn<int>("opens_as");
        QTest::newRow("hidden") << 0 << false << 4;
        QTest::newRow("automatic") << 1 << false << 4;
        QTest::newRow("windowed") << 2 << true << 2;
        QTest::newRow("minimised") << 3 << false << 4;
        QTest::newRow("maximised") << 4 << true << 4;
        QTest::newRow("full screen") << 5 << true << 5;
        QTest::newRow("hand-edited") << 42 << false << 4;
    }

    // Only windowed, maximised and full screen are kept; anything else opens maximised.
    void modes()
    {
        QFETCH(int, visibility);
        QFETCH(bool, storable);
        QFETCH(int, opens_as);
        QCOMPARE(WindowPlacement::storable(visibility), storable);
        QCOMPARE(WindowPlacement::start_visibility(visibility), opens_as);
    }
};

QTEST_APPLESS_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
