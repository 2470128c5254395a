#pragma once
// Helpers shared by the port tests: a recorder of a Port's signals on the test's thread,
// with the shared fixtures of tests/support (free ports, pseudo-terminal pairs, the
// warning log, a listener that never answers).

#include "ports/port.h"
#include "tests/support/free_ports.h"
#include "tests/support/full_backlog_listener.h"
#include "tests/support/pty_pair.h"
#include "tests/support/warning_log.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>

namespace port_test {

// Records what a Port emits; the connections are queued onto the test's thread, as they
// are onto the GUI thread in the program.
class PortEvents : public QObject {
public:
    PortEvents() = default;
    explicit PortEvents(Port* port) { attach(port); }

    // Attach before the port starts: its first signals may come at once.
    void attach(Port* port)
    {
        connect(port, &Port::sg_readed_line, this, [this](QByteArray line) { lines.append(line); });
        connect(port, &Port::sg_readed_raw, this, [this](QByteArray block, uint count) {
            raws.append(block);
            raw_counts.append(count);
        });
        connect(port, &Port::sg_fatal_error, this, [this](QString error) { errors.append(error); });
        connect(port, &Port::sg_ready, this, [this] { ++ready; });
        connect(port, &Port::sg_stop, this, [this] { ++stop; });
    }

    QList<QByteArray> lines;
    QList<QByteArray> raws;
    QList<uint> raw_counts;
    QStringList errors;
    int ready = 0;
    int stop = 0;
};

inline int count_starting_with(const QStringList& lines, const QString& prefix)
{
    int count = 0;
    for (const QString& line : lines)
        count += line.startsWith(prefix) ? 1 : 0;
    return count;
}

} // namespace port_test
