/*
 * Checks PortManager, which creates ports by kind, numbers them under its own name, joins their
 * signals into one stream and keeps the set in the settings. The manager's object name is the
 * settings key of the list of ids, and each id is in turn the key of that port's property list, so
 * the name has to be set before restore_ports() is called. Restoring reads this list, skips what
 * it cannot use and numbers the rest afresh; saving, also done on destruction, writes it back.
 * Each test runs on settings of its own, and tests that need a real reload reopen the store in
 * between.
 */
#include "port_test_support.h"

#include "ports/port.h"
#include "ports/port_manager.h"
#include "settings/ko_settings.h"
#include "tests/support/app_data_folder.h"

#include <QFile>
#include <QProcess>
#include <QUdpSocket>
#include <QtTest>

#include <memory>

using namespace port_test;
using namespace ko_test;

namespace {

// The names shown in English, which are also what add_port() takes. Their order matters, since
// get_names_available_ports() is compared with the whole list.
const QStringList k_kind_names{QStringLiteral("Serial Port"), QStringLiteral("UDP Port"),
                               QStringLiteral("TCP Client Port"), QStringLiteral("TCP Server Port")};

// The order is kind, address, remote port, local port; swapping the last two would bind the port
// to the wrong one.
QStringList udp_list(quint16 remote, quint16 local)
{
    return {QStringLiteral("UdpPort"), QStringLiteral("127.0.0.1"), QString::number(remote), QString::number(local)};
}

} // namespace

class TestPortManager : public QObject {
    Q_OBJECT
    std::unique_ptr<ko_test::AppDataFolder> m_app_data;

    // The name goes in before the manager is used, because ids and settings keys are built from
    // it: a manager named m calls its first port m_1. Held by a test as a local, the manager is
    // destroyed, and so saves, while the settings folder still exists.
    std::unique_ptr<PortManager> manager(const QString& name)
    {
        auto mgr = std::make_unique<PortManager>();
        mgr->setObjectName(name);
        return mgr;
    }

private slots:
    // Qt Test runs this before every test function and cleanup() after it, so no test sees ports
    // stored by another.
    void init()
    {
        m_app_data = std::make_unique<ko_test::AppDataFolder>();
    }

    void cleanup()
    {
        m_app_data.reset();
    }

    void first_start_has_no_ports()
    {
        auto mgr = manager(QStringLiteral("nmea_mgr_in"));
        mgr->restore_ports();
        QVERIFY(mgr->get_all_ports().isEmpty());
        QCOMPARE(mgr->get_names_available_ports(), k_kind_names);
    }

    void ports_are_numbered_and_never_reused()
    {
        auto mgr = manager(QStringLiteral("nmea_mgr_out"));
        int changes = 0;
        connect(mgr.get(), &PortManager::sg_port_changed, this, [&changes] { ++changes; });
        QCOMPARE(mgr->add_port(QStringLiteral("Serial Port")), QStringLiteral("nmea_mgr_out_1"));
        QCOMPARE(mgr->add_port(QStringLiteral("UDP Port")), QStringLiteral("nmea_mgr_out_2"));
        // An unknown kind yields a null id, emits nothing and uses up no number: the next port
        // added is still 3.
        QCOMPARE(mgr->add_port(QStringLiteral("Modem")), QString());
        QCOMPARE(changes, 2);
        mgr->del_port(QStringLiteral("nmea_mgr_out_1"));
        // An id that does not exist is ignored without a signal, so the count goes from 2 to 3 for
        // the two deletions.
        mgr->del_port(QStringLiteral("nmea_mgr_out_9"));
        QCOMPARE(changes, 3);
        // Number 1 is free again but is not given out, so an old id cannot come to mean another
        // port.
        QCOMPARE(mgr->add_port(QStringLiteral("TCP Client Port")), QStringLiteral("nmea_mgr_out_3"));
        QCOMPARE(mgr->add_port(QStringLiteral("TCP Server Port")), QStringLiteral("nmea_mgr_out_4"));
        QCOMPARE(mgr->property("all_ports_ids").toStringList(),
                 (QStringList{"nmea_mgr_out_2", "nmea_mgr_out_3", "nmea_mgr_out_4"}));
        // Each new port starts with the defaults of its kind, which can be read before it has ever
        // run.
        QCOMPARE(mgr->get_prop_port(QStringLiteral("nmea_mgr_out_3")), (QStringList{"TcpPort", "127.0.0.1", "11002"}));
        QCOMPARE(mgr->get_prop_port(QStringLiteral("nmea_mgr_out_4")), (QStringList{"TcpServerPort", "61001"}));
        QCOMPARE(mgr->get_prop_port(QStringLiteral("nmea_mgr_out_2")), (QStringList{"UdpPort", "127.0.0.1", "11001", "11001"}));
        // New ports are not started.
        QVERIFY(!mgr->get_port(QStringLiteral("nmea_mgr_out_2"))->isRunning());
    }

    void stray_ids_get_empty_answers()
    {
        auto mgr = manager(QStringLiteral("m"));
        mgr->add_port(QStringLiteral("Serial Port"));
        // Well formed but not in use, since m_1 is the only port. Each call has to cope with it,
        // and those that return something answer with an empty list, false or null.
        const QString stray = QStringLiteral("m_2");
        QVERIFY(mgr->get_prop_port(stray).isEmpty());
        QVERIFY(!mgr->set_prop_port(stray, {"SerialPort", "x", "1"}));
        QCOMPARE(mgr->get_port(stray), nullptr);
        QVERIFY(mgr->get_monitoring(stray).isEmpty());
        mgr->clear_monitoring(stray);
        QVERIFY(!mgr->is_connected(stray));
    }

    void restore_renumbers_and_skips_bad_entries()
    {
        // Of the six ids listed, 3, 7 and 8 become ports and are renumbered 1, 2 and 3. The
        // unknown kind in 5, the bare kind name in 6 and the id without an entry give no port and
        // use up no number.
        settings_set_value(QStringLiteral("nmea_mgr_in"),
                           QStringList{"nmea_mgr_in_3", "nmea_mgr_in_5", "nmea_mgr_in_6", "nmea_mgr_in_7", "nmea_mgr_in_8",
                                       "nmea_mgr_in_absent"});
        settings_set_value(QStringLiteral("nmea_mgr_in_3"), QStringList{"SerialPort", "-", "4800"});
        settings_set_value(QStringLiteral("nmea_mgr_in_5"), QStringList{"Modem", "1", "2"});
        settings_set_value(QStringLiteral("nmea_mgr_in_6"), QStringList{"TcpPort"});
        // Too short for the UDP transport: the port exists but is never started.
        settings_set_value(QStringLiteral("nmea_mgr_in_7"), QStringList{"UdpPort", "127.0.0.1", "1"});
        settings_set_value(QStringLiteral("nmea_mgr_in_8"), QStringList{"TcpServerPort", "not a number"});
        // The terminator is stored under the manager's name with this suffix and has to reach the
        // restored ports too, as checked below.
        settings_set_value(QStringLiteral("nmea_mgr_in_terminal_data_end"), QByteArray("\n"));

        // Announced before the restore that causes them; a warning that does not come fails the
        // test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Не удалось установить параметры порта: .*UdpPort")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Не удалось установить параметры порта: .*TcpServerPort")));
        auto mgr = manager(QStringLiteral("nmea_mgr_in"));
        mgr->restore_ports();
        QCOMPARE(mgr->get_all_ports(), (QStringList{"nmea_mgr_in_1", "nmea_mgr_in_2", "nmea_mgr_in_3"}));
        QCOMPARE(mgr->terminator(), QByteArray("\n"));
        QCOMPARE(mgr->get_port(QStringLiteral("nmea_mgr_in_1"))->terminator(), QByteArray("\n"));
        QVERIFY(mgr->get_port(QStringLiteral("nmea_mgr_in_1"))->isRunning());
        QVERIFY(!mgr->get_port(QStringLiteral("nmea_mgr_in_2"))->isRunning());
        // The list was refused as a whole, so not even its address or port number was taken over.
        QCOMPARE(mgr->get_prop_port(QStringLiteral("nmea_mgr_in_2")), (QStringList{"UdpPort", "127.0.0.1", "11001", "11001"}));
        // A port number that is no port is refused: the port keeps its default, unstarted.
        QCOMPARE(mgr->get_prop_port(QStringLiteral("nmea_mgr_in_3")), (QStringList{"TcpServerPort", "61001"}));
        QVERIFY(!mgr->get_port(QStringLiteral("nmea_mgr_in_3"))->isRunning());
        // Counting goes on after the new numbers and not after the stored ones, which went up to
        // 8.
        QCOMPARE(mgr->add_port(QStringLiteral("UDP Port")), QStringLiteral("nmea_mgr_in_4"));
    }

    void ports_past_the_limit_are_listed_as_refused_and_kept()
    {
        WarningLog log;
        constexpr int stored = 600;
        QStringList ids;
        for (int i = 1; i <= stored; ++i) {
            // The number is also part of the entry's speed, so a port can be traced to its entry
            // after the restore: 4832 belongs to the 32nd, the last one let in, and 4833 to the
            // first one refused.
            ids.append(QStringLiteral("nmea_mgr_in_%1").arg(i));
            // A serial line with no port chosen: started, it fails its open and idles.
            settings_set_value(ids.last(), QStringList{"SerialPort", "-", QString::number(4800 + i)});
        }
        settings_set_value(QStringLiteral("nmea_mgr_in"), ids);
        {
            auto mgr = manager(QStringLiteral("nmea_mgr_in"));
            mgr->restore_ports();
            QCOMPARE(mgr->get_all_ports().size(), PortManager::max_ports);
            QCOMPARE(mgr->property("port_limit").toInt(), 32);
            QCOMPARE(mgr->get_prop_port(QStringLiteral("nmea_mgr_in_32")).value(2), QStringLiteral("4832"));
            const QStringList refused = mgr->property("refused_ports").toStringList();
            // 600 stored less the limit of 32 leaves 568, the number the warning gives.
            QCOMPARE(refused.size(), stored - 32);
            QCOMPARE(refused.first(), QStringLiteral("nmea_mgr_in_33: SerialPort - 4833"));
            QCOMPARE(log.count(QStringLiteral("Предел портов 32 в nmea_mgr_in достигнут, не запущено портов: 568")), 1);
            // A full manager adds nothing, and says so no more than once.
            QCOMPARE(mgr->add_port(QStringLiteral("UDP Port")), QString());
            QCOMPARE(mgr->get_all_ports().size(), 32);
            QCOMPARE(log.count(QStringLiteral("Предел портов")), 1);
            // A port deleted makes room for one added.
            mgr->del_port(QStringLiteral("nmea_mgr_in_1"));
            // The new port takes the place of the deleted one, so 32 ports and 568 refused entries
            // again make 600. Leaving the block destroys the manager, which saves them.
            QVERIFY(!mgr->add_port(QStringLiteral("UDP Port")).isEmpty());
        }
        // Saved with the rest: nothing the operator configured is lost, and the next
        // start refuses the same ones.
        m_app_data->reopen_store();
        QCOMPARE(settings_value(QStringLiteral("nmea_mgr_in")).toStringList().size(), stored);
        auto mgr = manager(QStringLiteral("nmea_mgr_in"));
        mgr->restore_ports();
        QCOMPARE(mgr->get_all_ports().size(), 32);
        QCOMPARE(mgr->get_refused_ports().size(), stored - 32);
        // Still the same entry: the ports in use are saved ahead of the refused ones, so the first
        // 32 places are filled as before.
        QCOMPARE(mgr->get_refused_ports().first(), QStringLiteral("nmea_mgr_in_33: SerialPort - 4833"));
    }

    // Runs in a process of its own because the limit on descriptors holds for a whole process;
    // used up here, it would break the test program itself.
    void running_out_of_descriptors_fails_ports_not_the_program()
    {
        QProcess child;
        // The path of the child program comes from the build as a macro.
        child.start(QStringLiteral(KO_PORT_DESCRIPTOR_CHILD), QStringList());
        QVERIFY(child.waitForFinished(300000));
        const QByteArray output = child.readAllStandardOutput();
        const QByteArray errors = child.readAllStandardError();
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 0, errors.right(2000).constData());
        // The child prints four words, of which the second and the fourth are the counts.
        const QList<QByteArray> words = output.trimmed().split(' ');
        QCOMPARE(words.size(), 4);
        const int started = words.at(1).toInt();
        // Together the counts have to make 2 * 32 = 64, so a port that neither ran nor failed
        // would show.
        const int refused = words.at(3).toInt();
        // Some ran, the others failed alone, each logged once.
        QVERIFY2(started > 0 && refused > 0 && started + refused == 2 * PortManager::max_ports, output.constData());
        QCOMPARE(errors.count("Нет свободных дескрипторов"), refused);
    }

    void save_keeps_deleted_entries_and_survives_a_reload()
    {
        {
            auto mgr = manager(QStringLiteral("nmea_mgr_out"));
            mgr->set_terminator("\n");
            mgr->add_port(QStringLiteral("Serial Port"));
            mgr->add_port(QStringLiteral("TCP Client Port"));
            // Values other than the defaults, so that the reload below cannot pass by just
            // creating a fresh port.
            QVERIFY(mgr->set_prop_port(QStringLiteral("nmea_mgr_out_2"), {"TcpPort", "127.0.0.2", "4000"}));
            mgr->save_settings();
            mgr->del_port(QStringLiteral("nmea_mgr_out_1"));
            // The second save takes the id out of the list but leaves its entry in the settings,
            // so the deleted port's values can still be read there.
            mgr->save_settings();
            QCOMPARE(settings_value(QStringLiteral("nmea_mgr_out")).toStringList(), QStringList{"nmea_mgr_out_2"});
            QCOMPARE(settings_value(QStringLiteral("nmea_mgr_out_1")).toStringList(),
                     (QStringList{"SerialPort", "-", "4800", "8", "NoParity", "OneStop"}));
        }
        // Through the settings file and back.
        m_app_data->reopen_store();
        auto mgr = manager(QStringLiteral("nmea_mgr_out"));
        mgr->restore_ports();
        // The port saved as 2 comes back as 1, because restoring numbers afresh, but keeps its own
        // values.
        QCOMPARE(mgr->get_all_ports(), QStringList{"nmea_mgr_out_1"});
        QCOMPARE(mgr->get_prop_port(QStringLiteral("nmea_mgr_out_1")), (QStringList{"TcpPort", "127.0.0.2", "4000"}));
        QCOMPARE(mgr->terminator(), QByteArray("\n"));
    }

    // Nothing here calls save_settings(): the list can only come from the manager's destruction at
    // the end of the block.
    void destruction_saves_the_set()
    {
        {
            auto mgr = manager(QStringLiteral("tension_device_mgr_port"));
            mgr->add_port(QStringLiteral("UDP Port"));
        }
        QCOMPARE(settings_value(QStringLiteral("tension_device_mgr_port")).toStringList(),
                 QStringList{"tension_device_mgr_port_1"});
        QCOMPARE(settings_bytes_value(QStringLiteral("tension_device_mgr_port_terminal_data_end")), QByteArray());
    }

    void kind_names_follow_the_language()
    {
        m_app_data->store()->change_language(QStringLiteral("Русский"));
        auto mgr = manager(QStringLiteral("m"));
        const QStringList names = mgr->get_names_available_ports();
        // Switched back before the comparison, because a failed QCOMPARE leaves the function at
        // once and would skip it.
        m_app_data->store()->change_language(QStringLiteral("English"));
        QCOMPARE(names, (QStringList{"Последовательный порт", "UDP порт", "TCP Клиент", "TCP Сервер"}));
        m_app_data->store()->change_language(QStringLiteral("Русский"));
        // Kinds are matched by the name in the current language, so the English one is unknown
        // now. The failed call uses up no number, and the next port is m_1.
        QCOMPARE(mgr->add_port(QStringLiteral("UDP Port")), QString());
        QCOMPARE(mgr->add_port(names.at(1)), QStringLiteral("m_1"));
        m_app_data->store()->change_language(QStringLiteral("English"));
    }

    void writes_reach_every_port_and_lines_are_merged()
    {
        // One socket plays both parts: it receives what the ports send and later sends a line to
        // each of them.
        QUdpSocket peer;
        QVERIFY(peer.bind(QHostAddress(QHostAddress::LocalHost), 0));
        auto mgr = manager(QStringLiteral("nmea_mgr_out"));
        mgr->set_terminator("\n");
        QList<QByteArray> lines;
        connect(mgr.get(), &PortManager::sg_readed, this, [&lines](QByteArray line) { lines.append(line); });
        // Both ports send to the same peer but need a local port each, which is also how the peer
        // addresses them one at a time.
        const quint16 local_a = free_udp_port();
        const quint16 local_b = free_udp_port();
        const QString a = mgr->add_port(QStringLiteral("UDP Port"));
        const QString b = mgr->add_port(QStringLiteral("UDP Port"));
        QVERIFY(mgr->set_prop_port(a, udp_list(peer.localPort(), local_a)));
        QVERIFY(mgr->set_prop_port(b, udp_list(peer.localPort(), local_b)));
        // Both have to be connected before the write, or one of the two datagrams would be
        // missing.
        QTRY_VERIFY(mgr->is_connected(a) && mgr->is_connected(b));

        mgr->write_data("$OUT\r\n");
        QTRY_VERIFY(peer.hasPendingDatagrams());
        // Kept outside the lambda because the macro calls it again and again: the two datagrams
        // may turn up in different rounds, and each is taken off the socket only once.
        int datagrams = 0;
        QTRY_VERIFY([&] {
            while (peer.hasPendingDatagrams()) {
                QByteArray datagram(static_cast<int>(peer.pendingDatagramSize()), '\0');
                peer.readDatagram(datagram.data(), datagram.size());
                datagrams += datagram == "$OUT\r\n" ? 1 : 0;
            }
            return datagrams == 2;
        }());
        // The monitor shows a sent line with its line end, unlike the received lines below, which
        // come without it.
        QVERIFY(mgr->get_monitoring(a).contains(QStringLiteral(">$OUT\r\n")));
        mgr->clear_monitoring(a);
        QVERIFY(mgr->get_monitoring(a).isEmpty());

        peer.writeDatagram("$A\r\n", QHostAddress::LocalHost, local_a);
        peer.writeDatagram("$B\r\n", QHostAddress::LocalHost, local_b);
        QTRY_COMPARE(lines.size(), 2);
        // The ports run in threads of their own, so either line may come first; the check leaves
        // the order open.
        QVERIFY(lines.contains("$A") && lines.contains("$B"));
    }

    void list_for_another_kind_is_refused_and_port_keeps_running()
    {
        auto mgr = manager(QStringLiteral("m"));
        const QString id = mgr->add_port(QStringLiteral("UDP Port"));
        // Values of its own, so that a port reset to its defaults would not pass for one left
        // alone.
        const QStringList prop = udp_list(free_udp_port(), free_udp_port());
        QVERIFY(mgr->set_prop_port(id, prop));
        QTRY_VERIFY(mgr->is_connected(id));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Не удалось установить параметры порта: .*TcpPort")));
        // A port keeps the kind it was added with. The list is refused before anything is closed,
        // so the link stays up with the old values.
        QVERIFY(!mgr->set_prop_port(id, {"TcpPort", "127.0.0.1", "1"}));
        QCOMPARE(mgr->get_prop_port(id), prop);
        QVERIFY(mgr->is_connected(id));
    }

    void raw_blocks_are_relayed_and_cleared_on_every_port()
    {
        // No terminator is set on this manager, so its ports hand over raw blocks.
        auto mgr = manager(QStringLiteral("tension_device_mgr_port"));
        QList<QByteArray> blocks;
        connect(mgr.get(), &PortManager::sg_readed_raw, this, [&blocks](QByteArray block, uint) { blocks.append(block); });
        const quint16 local = free_udp_port();
        const QString id = mgr->add_port(QStringLiteral("UDP Port"));
        QVERIFY(mgr->set_prop_port(id, udp_list(free_udp_port(), local)));
        QTRY_VERIFY(mgr->is_connected(id));
        QUdpSocket peer;
        peer.writeDatagram("{\"a\":1}", QHostAddress::LocalHost, local);
        QTRY_COMPARE(blocks.size(), 1);
        // Passed on to the ports. Without it the second block would still begin with the first one
        // and read {"a":1}{}.
        mgr->clear_rx_buffer(-1);
        peer.writeDatagram("{}", QHostAddress::LocalHost, local);
        QTRY_COMPARE(blocks.size(), 2);
        QCOMPARE(blocks.last(), QByteArray("{}"));
    }
};

// The ports and their signals need an event loop but no window, so a core application is enough.
QTEST_GUILESS_MAIN(TestPortManager)
#include "tst_port_manager.moc"
