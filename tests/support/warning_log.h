#pragma once
// Collects the warnings logged while it exists, from any thread, and passes every
// message on to the handler that was installed before it. Create and destroy it on the
// test's thread; one inside another both collect, the message is passed on once. count
// and lines may be called on any thread.

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

namespace ko_test {

class WarningLog {
public:
    WarningLog();
    ~WarningLog();
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    // How many of the warnings contain the text.
    int count(const QString& part) const;
    QStringList lines() const;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    mutable QMutex m_lock;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
    // The log that was collecting when this one began, if any.
    WarningLog* m_outer = nullptr;
};

} // namespace ko_test
