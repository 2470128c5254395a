// Real NMEA captures replayed through the whole input path of the serial model with the
// default filters: every line must pass without harm, and the decoded counts and a
// first value of each capture must match what the capture's own lines say.

#include "nmea/serial_model.h"

#include "ports/port_manager.h"
#include "settings/ko_settings.h"
#include "tests/support/app_data_folder.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

QString captures_folder()
{
    const QByteArray overridden = qgetenv("KO_NMEA_CAPTURES");
    return overridden.isEmpty() ? QString::fromUtf8(KO_NMEA_CAPTURES_DIR) : QString::fromLocal8Bit(overridden);
}

// The lines as an input port in line mode hands them over: cut at line feeds, every
// byte outside 0x20-0x7E removed.
QList<QByteArray> port_lines(const QByteArray& capture)
{
    QList<QByteArray> lines;
    for (const QByteArray& raw : capture.split('\n')) {
        QByteArray line;
        for (const char c : raw) {
            if (c >= 0x20 && c <= 0x7E)
                line.append(c);
        }
        lines.append(line);
    }
    return lines;
}

} // namespace

class TestNmeaCaptures : public QObject {
    Q_OBJECT
    std::unique_ptr<ko_test::AppDataFolder> m_app_data;

private slots:
    void initTestCase()
    {
        if (!QDir(captures_folder()).exists())
            QSKIP(qPrintable("the NMEA captures are not at " + captures_folder()
                             + "; set KO_NMEA_CAPTURES to their folder"));
        qRegisterMetaType<KoPositionDataNmeaStruct>();
        qRegisterMetaType<KoSpeedDataNmeaStruct>();
        qRegisterMetaType<KoCourseDataNmeaStruct>();
        m_app_data = std::make_unique<ko_test::AppDataFolder>();
    }

    void cleanupTestCase()
    {
        m_app_data.reset();
    }

    void capture_decodes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("positions");
        QTest::addColumn<int>("speeds");
        QTest::addColumn<int>("courses");
        QTest::addColumn<double>("first_latitude");
        QTest::addColumn<double>("first_longitude");
        QTest::addColumn<double>("first_speed");
        QTest::addColumn<double>("first_course");
        // RMC with status V only, and no VHW.
        QTest::newRow("GPSmap-76S") << "GPSmap-76S.log" << 0 << 0 << 0 << 0.0 << 0.0 << 0.0 << 0.0;
        // GN talker: positions, but courses only come from HE and GP.
        QTest::newRow("beidou-bd") << "beidou-bd.log" << 5 << 0 << 0 << 3114.8770 << 12135.2463 << 0.0 << 0.0;
        QTest::newRow("bu353s4") << "bu353s4.log" << 25 << 0 << 25 << -3747.0873 << 17518.8938 << 0.0 << 181.39;
        QTest::newRow("bundg_zeus_9") << "bundg_zeus_9.log" << 146 << 150 << 146 << 5251.0093 << 518.8170 << 6.6
                                      << 230.5;
        QTest::newRow("eXplorist210") << "eXplorist210.log" << 4 << 0 << 4 << 5313.2228 << 634.4228 << 0.0 << 0.0;
        QTest::newRow("furuno_gl_ga") << "furuno_gl_ga.log" << 16 << 0 << 0 << 5957.0062 << 1100.6429 << 0.0 << 0.0;
        QTest::newRow("garmin48") << "garmin48.log" << 7 << 0 << 7 << -4527.458 << 16709.165 << 0.0 << 94.5;
        // GGA without a fix and no RMC at all.
        QTest::newRow("hemi") << "hemi.log" << 0 << 0 << 0 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("sounder") << "sounder.log" << 0 << 0 << 0 << 0.0 << 0.0 << 0.0 << 0.0;
        // GPRMC with an empty course field.
        QTest::newRow("telit-pls83-w") << "telit-pls83-w.log" << 10 << 0 << 0 << 4333.190206 << 127.618380 << 0.0
                                       << 0.0;
    }

    void capture_decodes()
    {
        QFETCH(QString, file);
        QFETCH(int, positions);
        QFETCH(int, speeds);
        QFETCH(int, courses);
        QFile capture(QDir(captures_folder()).filePath(file));
        QVERIFY2(capture.open(QIODevice::ReadOnly), qPrintable(capture.fileName()));

        SerialModel model;
        QSignalSpy position_spy(&model, &SerialModel::sg_position_packet);
        QSignalSpy speed_spy(&model, &SerialModel::sg_speed_packet);
        QSignalSpy course_spy(&model, &SerialModel::sg_course_packet);
        for (const QByteArray& line : port_lines(capture.readAll()))
            emit model.get_nmea_mgr_in()->sg_readed(line);

        QCOMPARE(position_spy.count(), positions);
        QCOMPARE(speed_spy.count(), speeds);
        QCOMPARE(course_spy.count(), courses);
        if (positions > 0) {
            QFETCH(double, first_latitude);
            QFETCH(double, first_longitude);
            const auto first = position_spy.first().first().value<KoPositionDataNmeaStruct>();
            QCOMPARE(first.latitude, first_latitude);
            QCOMPARE(first.longitude, first_longitude);
        }
        if (speeds > 0) {
            QFETCH(double, first_speed);
            QCOMPARE(speed_spy.first().first().value<KoSpeedDataNmeaStruct>().speed, float(first_speed));
        }
        if (courses > 0) {
            QFETCH(double, first_course);
            QCOMPARE(course_spy.first().first().value<KoCourseDataNmeaStruct>().course, float(first_course));
        }
    }
};

QTEST_GUILESS_MAIN(TestNmeaCaptures)
#include "tst_nmea_captures.moc"
