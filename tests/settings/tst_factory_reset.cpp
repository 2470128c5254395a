#include "settings/ko_settings.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

QJsonObject saved_settings()
{
    QFile file(KoSettings::user_file_path());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

// The operator's factory reset: written at once, not undone by what is written back
// while the program ends, the wiped calibration kept in the log.
class TestFactoryReset : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_home;

private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", m_home->path().toUtf8());
    }

    void reset_is_saved_at_once_and_survives_the_shutdown()
    {
        {
            KoSettings store;
            settings_set_value("kf_tension_l", 1.25);
            settings_set_value("tara_r", -53);
            settings_set_value("theme", 2);
            settings_set_value("width", 1111);
            QVERIFY(store.save_settings());

            QTest::ignoreMessage(QtInfoMsg, QRegularExpression("прежняя калибровка:.*kf_tension_l=1.25.*tara_r=-53"));
            QVERIFY(store.factory_reset_and_save());
            const QJsonObject at_once = saved_settings();
            QCOMPARE(at_once.value("kf_tension_l").toDouble(), 1.0);
            QCOMPARE(at_once.value("tara_r").toInt(), 0);
            QCOMPARE(at_once.value("theme").toInt(), 0);
            QCOMPARE(at_once.value("width").toInt(), 1111);

            // A screen writing back its old state while the program ends.
            settings_set_value("theme", 2);
        }
        QCOMPARE(saved_settings().value("theme").toInt(), 0);
    }

    void without_reset_the_shutdown_still_saves()
    {
        {
            KoSettings store;
            settings_set_value("theme", 3);
        }
        QCOMPARE(saved_settings().value("theme").toInt(), 3);
    }
};

QTEST_GUILESS_MAIN(TestFactoryReset)
#include "tst_factory_reset.moc"
