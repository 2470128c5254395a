/*
 * Runs the settings store and its Screenshots object against real files: pictures are saved,
 * listed, shown and deleted. Before each test init() builds a new temporary home, a store and a
 * fixed clock, and cleanup() takes them down again. Captures are answered by signals, so a test
 * sets up its spies first, starts the capture and then lets the event loop run until an answer
 * comes. The fixed clock makes file names predictable, which is why the expected paths can be
 * spelled out.
 */
#include "settings/ko_settings.h"
#include "settings/screenshots.h"

#include <QFile>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlPropertyMap>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Hour, minute, second, day and month all have one digit, so a name built without zero padding
// would not match 09_05_04__07_03_2026.
const QDateTime k_capture_time(QDate(2026, 3, 7), QTime(9, 5, 4));

QImage small_image(QColor color)
{
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// An invalid time, the default, leaves the file stamped with the present. A failed QVERIFY returns
// from this helper only: the test is marked failed, but its body runs on.
void touch(const QString& path, const QDateTime& modified = {})
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
    // The buffered byte reaches the disk at flush; written after the time is set, it
    // would stamp the file with the present again.
    QVERIFY(file.flush());
    if (modified.isValid())
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

} // namespace

class TestScreenshots : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<KoSettings> m_settings;

    // The "#" would begin the fragment of a URL, so a path put into one unescaped would be cut off
    // there. Nothing is created here; tests that need the folder beforehand make it themselves.
    QString shots() const { return m_home->filePath(QStringLiteral("ship #1/shots")); }

    // Saves one image and waits for the writer's answer; the saved path, empty on failure.
    QString save(const QImage& image)
    {
        Screenshots* screenshots = m_settings->screenshots();
        QSignalSpy saved(screenshots, &Screenshots::sg_saved);
        QSignalSpy failed(screenshots, &Screenshots::sg_failed);
        screenshots->save_image(image);
        // wait() counts only signals that arrive while it runs, so one emitted inside save_image()
        // is found by the isEmpty() check. If sg_failed comes alone, the full ten seconds pass
        // before the empty path is returned.
        if (!saved.wait(10000) && saved.isEmpty())
            return QString();
        return failed.isEmpty() ? saved.first().first().toString() : QString();
    }

private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        // Set before the store is constructed, because the store reads and saves under this
        // folder.
        qputenv("XDG_DATA_HOME", m_home->filePath(QStringLiteral("data")).toUtf8());
        m_settings = std::make_unique<KoSettings>();
        // The folder is named but not created, so the first save has to make it.
        settings_set_value(QStringLiteral("path_save"), shots());
        m_settings->screenshots()->set_clock([] { return k_capture_time; });
    }

    void cleanup()
    {
        // The store saves into the home folder as it goes, so it is destroyed while that folder
        // still exists.
        m_settings.reset();
        m_home.reset();
    }

    void captures_of_one_second_get_distinct_names_in_a_new_folder()
    {
        QVERIFY(!QFileInfo::exists(shots()));
        // A braced list is evaluated from left to right and each save() waits for its answer, so
        // the red file is on disk before the green one is named.
        const QStringList paths = {save(small_image(Qt::red)), save(small_image(Qt::green)),
                                   save(small_image(Qt::blue))};
        // The first capture has no suffix and the count starts at 2, so three captures end in _3.
        QCOMPARE(paths, QStringList({shots() + "/09_05_04__07_03_2026.png", shots() + "/09_05_04__07_03_2026_2.png",
                                     shots() + "/09_05_04__07_03_2026_3.png"}));
        // Red in the first file and blue in the third show that no later capture overwrote an
        // earlier one.
        QCOMPARE(QImage(paths[0]).pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(QImage(paths[2]).pixelColor(3, 3), QColor(Qt::blue));
        QCOMPARE(QDir(shots()).entryList(QDir::Files).size(), 3);
    }

    void list_holds_writable_pictures_oldest_first()
    {
        QVERIFY(QDir().mkpath(shots()));
        // The times are set a minute apart, so the order does not hang on how finely the file
        // system stamps files.
        const QDateTime now = QDateTime::currentDateTime();
        // Created in time order but named against it, so a name order would show.
        touch(shots() + "/b.png", now.addSecs(-60));
        touch(shots() + "/a.png", now);
        // Neither this file nor the next ends in a picture suffix, and folder.png has the right
        // name but is a directory; all three must stay out of the list.
        touch(shots() + "/notes.txt");
        touch(shots() + "/upper.PNG.bak");
        QVERIFY(QDir().mkpath(shots() + "/folder.png"));
        QCOMPARE(m_settings->get_screenshots_list(), QStringList({shots() + "/b.png", shots() + "/a.png"}));
    }

    void remove_deletes_only_screenshots_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("removed");
        // Qt Test calls this function before init() has made the home folder, so shots() cannot be
        // used yet. The rows carry markers instead, which the test replaces with real paths.
        const QString inside = QStringLiteral("@shots");
        QTest::newRow("picture") << inside + "/a.png" << true;
        QTest::newRow("picture as file URL") << QStringLiteral("@url@shots/a.png") << true;
        QTest::newRow("picture in the fallback folder") << QStringLiteral("@fallback/a.png") << true;
        QTest::newRow("not a picture") << inside + "/notes.txt" << false;
        QTest::newRow("picture elsewhere") << QStringLiteral("@home/elsewhere.png") << false;
        QTest::newRow("way out of the folder") << inside + "/../elsewhere.png" << false;
        QTest::newRow("in a subfolder") << inside + "/sub/a.png" << false;
        QTest::newRow("missing") << inside + "/gone.png" << false;
        QTest::newRow("empty") << QString() << false;
    }

    void remove_deletes_only_screenshots()
    {
        QFETCH(QString, path);
        QFETCH(bool, removed);
        const QString fallback = Screenshots::fallback_folder();
        // The folder markers are replaced before "@url" is handled, since a URL needs the finished
        // path. "@url@shots/a.png" first becomes "@url" plus the full path, then mid(4) drops the
        // marker and the "#" in the folder name is written as %23.
        path.replace(QStringLiteral("@fallback"), fallback);
        path.replace(QStringLiteral("@shots"), shots());
        path.replace(QStringLiteral("@home"), m_home->path());
        if (path.startsWith(QStringLiteral("@url")))
            path = QUrl::fromLocalFile(path.mid(4)).toString();
        // Each row gets the same folders and files, so only the path decides the outcome.
        for (const QString& folder : {shots(), fallback, shots() + "/sub"})
            QVERIFY(QDir().mkpath(folder));
        for (const QString& file : {shots() + "/a.png", shots() + "/notes.txt", shots() + "/sub/a.png",
                                    fallback + "/a.png", m_home->filePath(QStringLiteral("elsewhere.png"))})
            touch(file);
        const QString local = path.startsWith("file:") ? QUrl(path).toLocalFile() : path;
        // Taken before the call, so that rows naming no file expect none afterwards. A refused
        // notes.txt gives true && !false, still there; a removed a.png gives true && !true, gone.
        const bool existed = QFileInfo::exists(local);

        QCOMPARE(m_settings->remove_screenshot_file(path), removed);
        QCOMPARE(QFileInfo::exists(local), existed && !removed);
        QVERIFY(QFileInfo::exists(m_home->filePath(QStringLiteral("elsewhere.png"))));
    }

    void unwritable_folder_falls_back_to_the_data_folder()
    {
        // No folder can be made below a regular file, not even by root, whom permission bits would
        // not stop.
        touch(m_home->filePath(QStringLiteral("plain_file")));
        settings_set_value(QStringLiteral("path_save"), m_home->filePath(QStringLiteral("plain_file/shots")));
        // Has to be registered before the save; the test also fails if the warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("папка снимков недоступна для записи"));
        const QString path = save(small_image(Qt::red));
        QCOMPARE(path, Screenshots::fallback_folder() + "/09_05_04__07_03_2026.png");
        QVERIFY(QImage(path).size() == QSize(16, 8));
        // Listing and removal have to cover the fallback folder too, not just the one in
        // path_save.
        QCOMPARE(m_settings->get_screenshots_list(), QStringList(path));
        QVERIFY(m_settings->remove_screenshot_file(path));
    }

    void capture_that_cannot_be_written_anywhere_is_reported_failed()
    {
        touch(m_home->filePath(QStringLiteral("plain_file")));
        settings_set_value(QStringLiteral("path_save"), m_home->filePath(QStringLiteral("plain_file/shots")));
        // The fallback is moved below the plain file as well, so both places refuse the picture.
        qputenv("XDG_DATA_HOME", m_home->filePath(QStringLiteral("plain_file/data")).toUtf8());
        Screenshots* screenshots = m_settings->screenshots();
        // These spies watch the store, not the Screenshots object, so the passing on of its
        // signals is tested too.
        QSignalSpy saved(m_settings.get(), &KoSettings::sg_screenshot_saved);
        QSignalSpy failed(m_settings.get(), &KoSettings::sg_screenshot_failed);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("снимок не сохранён"));
        screenshots->save_image(small_image(Qt::red));
        QVERIFY(failed.wait(10000));
        QVERIFY(failed.first().first().toString().contains("plain_file"));
        QVERIFY(saved.isEmpty());
        // Restored because cleanup() destroys the store, which then saves into its data folder.
        qputenv("XDG_DATA_HOME", m_home->filePath(QStringLiteral("data")).toUtf8());
    }

    void window_without_image_is_reported_failed()
    {
        QSignalSpy failed(m_settings.get(), &KoSettings::sg_screenshot_failed);
        QTest::ignoreMessage(QtWarningMsg, "KoSettings.do_screenshot: Image is null");
        QVERIFY(!m_settings->screenshots()->capture(nullptr));
        // Checked without waiting: the failure must be signalled before capture() returns.
        QCOMPARE(failed.size(), 1);
        QVERIFY(!QFileInfo::exists(shots()));
        // Asked for with no window on screen at all, the operator hears of it the same way.
        QTest::ignoreMessage(QtWarningMsg, "KoSettings.do_screenshot: Image is null");
        // Each ignoreMessage() covers a single message, hence the second one; the spy's count goes
        // from 1 to 2.
        m_settings->do_screenshot();
        QCOMPARE(failed.size(), 2);
    }

    // The whole road: window grabbed, PNG written, listed, shown by a QML Image from its URL
    // although the folder name holds a "#", then deleted.
    void window_capture_is_listed_shown_and_deleted()
    {
        QQmlApplicationEngine engine;
        m_settings->set_engine(&engine);
        // The QML below finds the store under this name, so it is set before that component is
        // created.
        engine.rootContext()->setContextProperty(QStringLiteral("data_settings"), m_settings.get());
        engine.loadData("import QtQuick 2.15\nimport QtQuick.Window 2.15\n"
                        "Window { width: 120; height: 90; visible: true; color: \"#00ff00\" }");
        QCOMPARE(engine.rootObjects().size(), 1);
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        // Created before the wait for exposure, so a frame swapped during that wait is counted and
        // the check below does not wait for another.
        QSignalSpy frame(window, &QQuickWindow::frameSwapped);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(!frame.isEmpty() || frame.wait(10000));

        QSignalSpy saved(m_settings.get(), &KoSettings::sg_screenshot_saved);
        m_settings->do_screenshot();
        // The path is known only once the picture has been written, which happens after
        // do_screenshot() returns.
        QVERIFY(saved.wait(10000));
        const QString path = saved.first().first().toString();
        QCOMPARE(m_settings->get_screenshots_list(), QStringList(path));

        QQmlComponent viewer(&engine);
        viewer.setData("import QtQuick 2.15\nImage { source: data_settings.get_screenshot_url("
                       "data_settings.get_screenshots_list()[0]) }",
                       QUrl());
        // The caller owns what create() returns. Declared after the engine, the image is destroyed
        // before it.
        std::unique_ptr<QObject> image(viewer.create());
        QVERIFY2(image, qPrintable(viewer.errorString()));
        // The image may still be loading, so the status is polled while events are processed.
        QTRY_COMPARE(image->property("status").toInt(), 1 /* Image.Ready */);
        QCOMPARE(image->property("sourceSize").toSize(), QSize(120, 90));

        QVERIFY(m_settings->remove_screenshot_file(path));
        QVERIFY(m_settings->get_screenshots_list().isEmpty());
        // The engine is local and the store outlives it, so the store must let go of the pointer
        // first.
        m_settings->set_engine(nullptr);
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output is included here, after the
// class.
QTEST_MAIN(TestScreenshots)
#include "tst_screenshots.moc"
