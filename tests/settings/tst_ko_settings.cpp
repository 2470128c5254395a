/*
 * Checks the settings store from outside: what it holds at start, what it writes to disk and what
 * it logs when a file cannot be read or written. Before each test a new temporary data folder is
 * set up, so the user file starts out missing. A test then writes the files it needs, opens a
 * KoSettings in a block and reads or changes values through free functions that reach the living
 * store. Closing the block matters: the destructor saves, so checks of the final file come after
 * the brace, and expected log messages must be announced before it.
 */
#include "settings/ko_settings.h"
#include "tests/support/full_filesystem.h"
#include "tests/support/warning_log.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QLibraryInfo>
#include <QtTest>

#include <memory>

namespace {

// The content reaches the disk when the QFile closes at return, so a store opened on the next line
// sees it whole. A failed QVERIFY leaves only this helper; the calling test is marked failed but
// runs on.
void write_file(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A missing file and an empty one both give an empty array; where the difference matters, the test
// asks QFile::exists as well.
QByteArray read_file(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Stores are opened one after another, not side by side, because the free accessors take no store
// argument.
class TestKoSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_home;

    // Asked anew at each call, not kept, because the path follows XDG_DATA_HOME, which init and
    // the full-disk test change.
    QString user_file() const { return KoSettings::user_file_path(); }

private slots:
    // Runs before each test function and before each row of a data-driven one, so no row sees the
    // file of the row before it.
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", m_home->path().toUtf8());
        // An installation file left by an interrupted run would lay its values over the defaults
        // that the tests expect.
        QFile::remove(KoSettings::static_file_path());
    }

    // Runs after a failed test too, so an installation file written by that test does not outlive
    // it.
    void cleanup()
    {
        QFile::remove(KoSettings::static_file_path());
    }

    // With neither file present the store must start from its defaults, and its destructor must
    // write them all out, even those that were not touched.
    void first_start_has_defaults_and_saves_every_key_in_order()
    {
        QVERIFY(!QFile::exists(user_file()));
        QStringList keys;
        {
            KoSettings store;
            QCOMPARE(settings_value("theme"), QVariant(0));
            QCOMPARE(settings_value("language"), QVariant(QStringLiteral("English")));
            QCOMPARE(settings_value("kf_speed_correction"), QVariant(1.13f));
            QCOMPARE(settings_value("fullscreen"), QVariant(4));
            QCOMPARE(settings_value("tension_port"), QVariant(QStringLiteral("-")));
            QCOMPARE(settings_value("model_add_devices_id").toStringList(), QStringList());
            QCOMPARE(settings_value("demo_mode"), QVariant(false));
            QVERIFY(settings_contains("sensor_depth_trawl_nmea_auto"));
            // The alarm sentences and every sensor-loss warning are on from the start.
            for (const char* key : {"alarm_output", "tension_lost_alarm", "position_lost_alarm", "speed_lost_alarm",
                                    "depth_lost_alarm", "trawl_lost_alarm"})
                QCOMPARE(settings_value(QLatin1String(key)), QVariant(true));
            // The hook-up warning is on, at its normal sensitivity.
            QCOMPARE(settings_value("hookup_alarm"), QVariant(true));
            QCOMPARE(settings_value("hookup_sensitivity"), QVariant(1));
            // Taken while the store lives; the file they are compared with is written only at the
            // closing brace.
            keys = store.map()->keys();
        }
        // An exact count: adding or dropping a default key means changing this number, and the
        // fixed first and last lines below if the key sorts there.
        QCOMPARE(keys.size(), 101);
        const QByteArray saved = read_file(user_file());
        // The text is compared as well as the values: four spaces of indent, keys in alphabetical
        // order, a line feed at the end.
        QVERIFY(saved.startsWith("{\n    \"alarm_output\": true,\n    \"auto_mode_graph\": false,\n    \"bar_max_range\": 5,\n"));
        // The default is a float. Widened to double for JSON, 1.13f becomes 1.1299999952316284, so
        // this long number is expected and is not a drift caused by saving.
        QVERIFY(saved.contains("\n    \"kf_speed_correction\": 1.1299999952316284,\n"));
        QVERIFY(saved.contains("\n    \"kf_tension_l\": 1,\n"));
        QVERIFY(saved.contains("\n    \"language\": \"English\",\n"));
        QVERIFY(saved.contains("\n    \"model_add_devices_id\": [\n    ],\n"));
        QVERIFY(saved.endsWith("\n    \"y\": 0\n}\n"));

        QStringList saved_keys;
        // With the multiline option ^ matches at each line start. Exactly four spaces before the
        // quote pick top-level keys only, since anything nested is indented deeper.
        auto it = QRegularExpression(QStringLiteral("^    \"([^\"]+)\":"), QRegularExpression::MultilineOption)
                      .globalMatch(QString::fromUtf8(saved));
        while (it.hasNext())
            saved_keys << it.next().captured(1);
        // Comparing with the sorted list proves two things at once: the order, and that no key is
        // missing from the file or added to it.
        QStringList sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(saved_keys, sorted);
    }

    // Three layers, the later one winning: built-in defaults, user file, installation file.
    void user_file_overlays_defaults_and_static_file_overlays_both()
    {
        // Leaves out width, which must then come from the defaults (800), and brings a key with no
        // default, which must be kept rather than dropped.
        write_file(user_file(), R"({"theme": 2, "demo_mode": false, "own_key": "kept"})");
        {
            KoSettings store;
            QCOMPARE(settings_value("theme").toInt(), 2);
            QCOMPARE(settings_value("width").toInt(), 800);
            QCOMPARE(settings_value("demo_mode").toBool(), false);
            QCOMPARE(settings_value("own_key").toString(), QStringLiteral("kept"));
            QVERIFY(settings_contains("own_key"));
            QVERIFY(!settings_contains("other_key"));
        }
        // Written only after the first store has saved, so the second one finds demo_mode false in
        // the user file and must still report true.
        write_file(KoSettings::static_file_path(), R"({"demo_mode": true, "installed": 1})");
        {
            KoSettings store;
            QCOMPARE(settings_value("theme").toInt(), 2);
            QCOMPARE(settings_value("demo_mode").toBool(), true);
            QCOMPARE(settings_value("installed").toInt(), 1);
        }
        // The save writes the merged values: demo_mode, true only in the installation file, is now
        // true in the user file as well.
        const QJsonObject saved = QJsonDocument::fromJson(read_file(user_file())).object();
        QCOMPARE(saved.value("own_key").toString(), QStringLiteral("kept"));
        QCOMPARE(saved.value("demo_mode").toBool(), true);
    }

    // The kept column says whether the file is moved aside before being overwritten. Empty and
    // blank files hold nothing worth keeping, so they also raise no warning.
    void unusable_files_are_ignored_whole_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("kept");
        // What the warning at start says is wrong.
        QTest::addColumn<QString>("problem");
        const QString no_object = QStringLiteral("документ JSON не является объектом");
        QTest::newRow("empty") << QByteArray() << false << QString();
        QTest::newRow("blanks") << QByteArray(" \n\n") << false << QString();
        // The text is 24 characters long and stops inside the number 12, so the error position is
        // its very end.
        QTest::newRow("truncated") << QByteArray(R"({"theme": 3, "width": 12)") << true
                                   << "ошибка разбора JSON на позиции 24: invalid termination by number";
        // A decimal comma: 41 ends the value, and the 2 at character 27 stands where the next key
        // should begin.
        QTest::newRow("one typo") << QByteArray(R"({"theme": 3, "tara_l": 41,2})") << true
                                  << "ошибка разбора JSON на позиции 27: unterminated object";
        QTest::newRow("array") << QByteArray(R"([{"theme": 3}])") << true << no_object;
        // Qt reads no document but an object or an array.
        QTest::newRow("string") << QByteArray(R"("theme")") << true << "ошибка разбора JSON на позиции 1: illegal value";
        // The length is given because the first byte is zero and would end a C string at once: 3
        // stray bytes and 11 of JSON make 14.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe{\"theme\":3}", 14) << true
                                << "ошибка разбора JSON на позиции 1: illegal value";
        // Qt's parser allows 1024 levels. The outer object is the first, so the 1024th bracket is
        // one too many; it stands after 21 characters of text, at 21 + 1024 = 1045.
        QTest::newRow("nested too deep")
            << QByteArray(R"({"theme": 3, "deep": )") + QByteArray(5000, '[') + QByteArray(5000, ']') + '}' << true
            << "ошибка разбора JSON на позиции 1045: too deeply nested document";
    }

    // Whole means that not even the readable part counts: several rows hold a theme of 3 ahead of
    // the damage, yet the store must start with 0.
    void unusable_files_are_ignored_whole()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, kept);
        QFETCH(QString, problem);
        write_file(user_file(), content);
        const QString kept_file = user_file() + QStringLiteral(".unreadable");
        {
            // Said at the start with what is wrong, not only when the first save moves the
            // file aside.
            if (kept) {
                // Must be set before the store is built, since the constructor logs it. An
                // announced message that does not come fails the test, so this also proves the
                // warning was given.
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(
                    "^KoSettings.load_settings нечитаемый файл настроек, действуют значения по умолчанию:  \".*settings.json\" "
                    + QRegularExpression::escape(problem) + "$"));
            }
            KoSettings store;
            QCOMPARE(settings_value("theme").toInt(), 0);
            QCOMPARE(settings_value("width").toInt(), 800);
            settings_set_value("theme", 1);
            if (kept) {
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(
                    "^KoSettings.save_settings нечитаемый файл настроек сохранён как:  \".*settings.json.unreadable\"$"));
            }
            QVERIFY(store.save_settings());
            // The damaged file is kept byte for byte. For rows not kept both sides are empty, and
            // the next check shows that no file was made at all.
            QCOMPARE(read_file(kept_file), kept ? content : QByteArray());
            QCOMPARE(QFile::exists(kept_file), kept);
            settings_set_value("theme", 2);
        }  // the second save writes over the store's own file only
        QCOMPARE(read_file(kept_file), kept ? content : QByteArray());
        QCOMPARE(QJsonDocument::fromJson(read_file(user_file())).object().value("theme").toInt(), 2);
    }

    void unreadable_installation_file_is_told_once_and_not_applied()
    {
        // The comma before the closing brace makes it invalid at character 32, the brace itself.
        // The well-formed demo_mode ahead of it must not be applied either.
        write_file(KoSettings::static_file_path(), R"({"demo_mode": true, "theme": 3,})");
        // Collects the warnings so that they can be counted; ignoreMessage could show that one
        // came, but not that a second did not.
        ko_test::WarningLog warnings;
        {
            KoSettings store;
            QCOMPARE(settings_value("demo_mode").toBool(), false);
            QCOMPARE(settings_value("theme").toInt(), 0);
            // Read again by the factory reset: told once all the same.
            store.set_factory_defaults();
            QCOMPARE(settings_value("demo_mode").toBool(), false);
        }
        QFile::remove(KoSettings::static_file_path());
        // The double s picks the installation file only: the user file is named settings.json
        // after a slash and does not match.
        const QStringList told = warnings.lines().filter(QStringLiteral("ssettings.json"));
        QCOMPARE(told.size(), 1);
        QVERIFY2(QRegularExpression("^KoSettings.load_static_settings нечитаемый файл установки, его значения не "
                                    "применены:  \".*ssettings.json\" ошибка разбора JSON на позиции 32: object is "
                                    "missing after a comma$")
                     .match(told.first())
                     .hasMatch(),
                 qPrintable(told.first()));
    }

    void only_the_newest_unreadable_file_is_kept()
    {
        const QString kept_file = user_file() + QStringLiteral(".unreadable");
        const QByteArray typos[] = {R"({"tara_l": 41,2})", R"({"tara_l": 41;})"};
        for (const QByteArray& typo : typos) {
            write_file(user_file(), typo);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("load_settings нечитаемый файл настроек"));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("save_settings нечитаемый файл настроек"));
            // Destroyed at the end of each pass, where its save moves the bad file aside. The
            // second pass must therefore replace the copy kept by the first.
            KoSettings store;
        }
        QCOMPARE(read_file(kept_file), typos[1]);
        {
            KoSettings store;  // reads the file of the last run: nothing more to keep
        }
        QCOMPARE(read_file(kept_file), typos[1]);
    }

    // Values are converted where possible and otherwise must do no harm: the text "2" reads as
    // theme 2, and a lone "XX" in place of a list counts as one added device, 27 + 1 = 28.
    void values_of_the_wrong_type_are_tolerated()
    {
        write_file(user_file(), R"({"theme": "2", "model_add_devices_id": "XX", "demo_mode": [1],
                                   "language": 5, "kf_tension_l": {"a": 1}})");
        KoSettings store;
        QCOMPARE(settings_value("theme").toInt(), 2);
        QCOMPARE(store.get_nmea_devices().size(), 28);
        // The number 5 arrives here as the text "5", which names no language; the call must cope
        // with it.
        store.change_language(settings_value("language").toString());
        store.save_settings();
        QVERIFY(QJsonDocument::fromJson(read_file(user_file())).isObject());
    }

    // Three rules of the reset: window keys keep their current values, other keys return to their
    // defaults, and installation values are laid over those again.
    void factory_reset_keeps_the_window_keys_and_the_installation_values()
    {
        write_file(KoSettings::static_file_path(),
                   R"({"tension_check_250": "0123456789ABCDEF0123", "demo_mode": true, "installed": 1})");
        KoSettings store;
        const QVariantMap moved = {{"x", 120}, {"y", 40}, {"width", 1280}, {"height", 1024},
                                   {"frameless", true}, {"fullscreen", 5}};
        for (auto it = moved.cbegin(); it != moved.cend(); ++it)
            settings_set_value(it.key(), it.value());
        settings_set_value("theme", 3);
        settings_set_value("tara_l", 77);
        // This and demo_mode are changed away from the installation values, so finding them back
        // after the reset shows that they were applied anew.
        settings_set_value("tension_check_250", QStringLiteral("FFFFFFFFFFFFFFFFFFFF"));
        settings_set_value("demo_mode", false);
        store.set_factory_defaults();
        for (auto it = moved.cbegin(); it != moved.cend(); ++it)
            QCOMPARE(settings_value(it.key()), it.value());
        QCOMPARE(settings_value("theme").toInt(), 0);
        QCOMPARE(settings_value("tara_l").toInt(), 0);
        QCOMPARE(settings_value("tension_check_250").toString(), QStringLiteral("0123456789ABCDEF0123"));
        QCOMPARE(settings_value("tension_check_500").toString(), QStringLiteral("00000000000000000000"));
        QCOMPARE(settings_value("demo_mode").toBool(), true);
        QCOMPARE(settings_value("installed").toInt(), 1);
    }

    // Added ids follow the 27 built-in ones in file order and duplicates stay: GP is already first
    // in the list, yet the result is 27 + 2 = 29.
    void nmea_devices_append_the_added_ids()
    {
        KoSettings store;
        QStringList devices = store.get_nmea_devices();
        QCOMPARE(devices.size(), 27);
        QCOMPARE(devices.first(), QStringLiteral("GP"));
        QCOMPARE(devices.last(), QStringLiteral("II"));

        write_file(user_file(), R"({"model_add_devices_id": ["XX", "GP"]})");
        store.load_settings();  // the list comes back from the file as a JSON list
        devices = store.get_nmea_devices();
        QCOMPARE(devices.size(), 29);
        QCOMPARE(devices.mid(27), (QStringList{"XX", "GP"}));
    }

    void terminator_bytes_survive_save_and_reload_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("line feed") << QByteArray("\n");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cr lf") << QByteArray("\r\n");
        // The byte 0xff is not valid UTF-8, while JSON strings hold Unicode text, so a plain
        // conversion to text and back would lose it.
        QTest::newRow("high byte") << QByteArray("\xff\x03");
    }

    void terminator_bytes_survive_save_and_reload()
    {
        QFETCH(QByteArray, bytes);
        {
            KoSettings store;
            settings_set_value("mgr_terminal_data_end", bytes);
            QCOMPARE(settings_bytes_value("mgr_terminal_data_end"), bytes);
        }
        // The first store saved when its block closed, so this one has the bytes from the file and
        // not from memory.
        KoSettings store;
        // An empty terminator is a setting in its own right and must come back as a present key
        // with no bytes, not as a missing key.
        QVERIFY(settings_contains("mgr_terminal_data_end"));
        QCOMPARE(settings_bytes_value("mgr_terminal_data_end"), bytes);
    }

    void language_switches_back_and_forth()
    {
        KoSettings store;
        QQmlEngine engine;
        store.set_engine(&engine);
        QQmlComponent component(&engine);
        // The file name in the URL matters: qsTr looks texts up under the base name of the QML
        // file, here main, so another name would find no translation.
        component.setData("import QtQuick 2.15\nQtObject { property string text: qsTr(\"Korvel KORV ver.: \") }",
                          QUrl(QStringLiteral("qrc:/somewhere/main.qml")));
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        const QString english = QStringLiteral("Korvel KORV ver.: ");
        const QString russian = QStringLiteral("Корвел КОРВ версия: ");

        // The second round shows that Russian can be put back after it was taken out, and the
        // repeated English that there need be nothing to take out.
        for (int round = 0; round < 2; ++round) {
            store.change_language(QStringLiteral("Русский"));
            QCOMPARE(object->property("text").toString(), russian);
            store.change_language(QStringLiteral("Deutsch"));  // no change of translator
            QCOMPARE(object->property("text").toString(), russian);
            store.change_language(QStringLiteral("English"));
            QCOMPARE(object->property("text").toString(), english);
            store.change_language(QStringLiteral("English"));
            QCOMPARE(object->property("text").toString(), english);
        }
    }

    void qt_own_texts_follow_the_language()
    {
        if (!QFileInfo::exists(QLibraryInfo::location(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm")))
            QSKIP("Qt's Russian texts are not installed (Debian package qttranslations5-l10n)");
        KoSettings store;
        // Functions rather than stored strings, because translate must be asked again after each
        // change of language.
        const auto refused = [] { return QCoreApplication::translate("QAbstractSocket", "Connection refused"); };
        const auto timed_out = [] { return QCoreApplication::translate("QAbstractSocket", "Socket operation timed out"); };
        for (int round = 0; round < 2; ++round) {
            store.change_language(QStringLiteral("Русский"));
            // Only a difference from the English is asked for, since the wording belongs to the
            // installed Qt package.
            QVERIFY2(refused() != QStringLiteral("Connection refused"), qPrintable(refused()));
            // The program's own Russian wins where both have one.
            QCOMPARE(timed_out(), QStringLiteral("Время на операцию с сокетом истекло"));
            store.change_language(QStringLiteral("English"));
            QCOMPARE(refused(), QStringLiteral("Connection refused"));
            QCOMPARE(timed_out(), QStringLiteral("Socket operation timed out"));
        }
    }

    void failed_save_is_reported_and_memory_kept()
    {
        // A folder where the file should be: no user, root included, can write it.
        QVERIFY(QDir().mkpath(user_file()));
        {
            KoSettings store;
            settings_set_value("theme", 3);
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^KoSettings.save_settings невозможно сохранить настройки в файл:  \".*settings.json\"$"));
            store.save_settings();
            QCOMPARE(settings_value("theme").toInt(), 3);
            // Each announcement covers one message, and the destructor tries to save once more, so
            // a second one is needed here.
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^KoSettings.save_settings"));
        }
        QVERIFY(QFileInfo(user_file()).isDir());
    }

    void full_disk_keeps_the_old_file_data()
    {
        QTest::addColumn<qint64>("free_bytes");
        QTest::addColumn<int>("note_size");
        // A file as small as the usual one passes through the write buffer whole.
        QTest::newRow("no byte free, usual size") << qint64(0) << 0;
        QTest::newRow("no byte free, large") << qint64(0) << 64 * 1024;
        // The 64 KiB note does not fit into the 16 KiB left, so the write can begin and then fail
        // partway, unlike in the rows with no space at all.
        QTest::newRow("a few pages free, large") << qint64(16 * 1024) << 64 * 1024;
    }

    // A save that fails for lack of space must leave the previous file untouched, at an explicit
    // save and again at the one on destruction.
    void full_disk_keeps_the_old_file()
    {
        QFETCH(qint64, free_bytes);
        QFETCH(int, note_size);
        ko_test::FullFilesystem disk(256 * 1024);
        if (!disk.is_ready())
            QSKIP(qPrintable(disk.skip_reason()));
        // Moves the data folder onto the small disk, so user_file() points there from now on; init
        // points it back to a temporary folder before the next row.
        qputenv("XDG_DATA_HOME", QFile::encodeName(disk.path()));
        const QByteArray old_file = R"({"theme": 2, "tara_l": 412, "kf_tension_l": 1.25})";
        // Written before the disk is filled, as there would be no room for it afterwards.
        write_file(user_file(), old_file);
        QVERIFY(disk.fill(free_bytes));
        {
            KoSettings store;
            QCOMPARE(settings_value("tara_l").toInt(), 412);
            settings_set_value("note", QString(note_size, QLatin1Char('n')));
            const QRegularExpression logged("^KoSettings.save_settings невозможно сохранить настройки в файл:  \".*settings.json\"$");
            QTest::ignoreMessage(QtCriticalMsg, logged);
            QVERIFY(!store.save_settings());
            QCOMPARE(read_file(user_file()), old_file);
            QTest::ignoreMessage(QtCriticalMsg, logged);  // the save at destruction
        }
        QCOMPARE(read_file(user_file()), old_file);
        // No half-written file may stay beside the old one, where it would take up space on a disk
        // already full.
        QCOMPARE(QDir(QFileInfo(user_file()).path()).entryList(QDir::Files), QStringList{"settings.json"});

        // With space available again a save must succeed, so the earlier failures leave no lasting
        // damage.
        disk.drain();
        {
            KoSettings store;
            settings_set_value("theme", 3);
            QVERIFY(store.save_settings());
        }
        QCOMPARE(QJsonDocument::fromJson(read_file(user_file())).object().value("theme").toInt(), 3);
    }

    // With no store alive, reads give an invalid value and writes are dropped without a crash. The
    // null instance also shows that the stores of earlier tests withdrew themselves when
    // destroyed.
    void accessors_without_a_store()
    {
        QVERIFY(KoSettings::instance() == nullptr);
        QVERIFY(!settings_value("theme").isValid());
        QVERIFY(!settings_contains("theme"));
        settings_set_value("theme", 1);
        QVERIFY(!settings_contains("theme"));
    }
};

// Creates a GUI application object, not just a core one, because the language test loads a
// component that imports QtQuick.
QTEST_MAIN(TestKoSettings)
#include "tst_ko_settings.moc"
