/*
 * Chains the live logs from the innermost outwards through m_outer, with g_log at the head. Logs
 * must be destroyed in reverse order of creation, or the chain and the handler would be restored
 * wrongly.
 */
#include "tests/support/warning_log.h"

#include <QMutexLocker>

#include <atomic>

namespace ko_test {

namespace {

std::atomic<WarningLog*> g_log{nullptr};

} // namespace

WarningLog::WarningLog()
{
    m_outer = g_log.exchange(this);
    m_previous = qInstallMessageHandler(&WarningLog::handle);
}

WarningLog::~WarningLog()
{
    qInstallMessageHandler(m_previous);
    g_log.store(m_outer);
}

int WarningLog::count(const QString& part) const
{
    QMutexLocker lock(&m_lock);
    int found = 0;
    for (const QString& line : m_lines)
        found += line.contains(part) ? 1 : 0;
    return found;
}

QStringList WarningLog::lines() const
{
    QMutexLocker lock(&m_lock);
    return m_lines;
}

void WarningLog::handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    WarningLog* outermost = nullptr;
    for (WarningLog* log = g_log.load(); log; log = log->m_outer) {
        if (type == QtWarningMsg) {
            QMutexLocker lock(&log->m_lock);
            log->m_lines.append(message);
        }
        outermost = log;
    }
    // Only the outermost log holds the outside handler; an inner one's m_previous is handle()
    // itself, and calling it would recurse.
    if (outermost && outermost->m_previous)
        outermost->m_previous(type, context, message);
}

} // namespace ko_test
