#pragma once
// One copy of the monitor per application-data folder: a lock file in the folder, and a
// local socket on which a second copy asks the running one to bring its window forward.
// GUI thread only; needs an existing QCoreApplication.

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

class InstanceGuard : public QObject {
    Q_OBJECT
public:
    // The lock "warp-monitor.lock" in the folder; nothing is touched until acquire().
    explicit InstanceGuard(const QString& data_folder, QObject* parent = nullptr);
    ~InstanceGuard() override;

    // Takes the lock (a lock left by a copy that is gone is taken over) and listens for
    // a later copy; false while another live copy holds it.
    bool acquire();
    // From the refused copy: asks the running one to raise its window; false when it
    // did not answer within the bound.
    bool ask_running_copy_to_raise(int timeout_ms = 2000) const;

    QString lock_path() const { return m_lock_path; }
    // The local socket's name for this folder: the same for every copy that uses it.
    QString server_name() const;

signals:
    // A later copy was refused and asks to see this one.
    void sg_raise_requested();

private:
    void listen_for_later_copies();

    QString m_data_folder;
    QString m_lock_path;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
};
