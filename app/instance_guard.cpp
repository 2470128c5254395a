#include "app/instance_guard.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace {

constexpr char k_raise_request[] = "raise\n";

} // namespace

InstanceGuard::InstanceGuard(const QString& data_folder, QObject* parent)
    : QObject(parent)
    , m_data_folder(QDir::cleanPath(data_folder))
    , m_lock_path(m_data_folder + QStringLiteral("/warp-monitor.lock"))
    , m_lock(m_lock_path)
{
    // A live copy keeps its lock however long it runs: only a lock whose process is gone
    // counts as stale, never one that is merely old.
    m_lock.setStaleLockTime(0);
}

InstanceGuard::~InstanceGuard() = default;

QString InstanceGuard::server_name() const
{
    const QByteArray digest =
        QCryptographicHash::hash(QDir(m_data_folder).absolutePath().toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("warp-monitor-") + QString::fromLatin1(digest.left(16));
}

bool InstanceGuard::acquire()
{
    QDir().mkpath(m_data_folder);
    if (!m_lock.tryLock(0)) {
        if (m_lock.error() != QLockFile::LockFailedError)
            qWarning() << "InstanceGuard::acquire: не удалось создать файл блокировки" << m_lock_path;
        // A folder where no lock can be written still lets the monitor run, as before.
        return m_lock.error() != QLockFile::LockFailedError;
    }
    listen_for_later_copies();
    return true;
}

void InstanceGuard::listen_for_later_copies()
{
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Only the lock's holder gets here, so a socket file left by a crash is ours to remove.
    QLocalServer::removeServer(server_name());
    if (!m_server->listen(server_name())) {
        qWarning() << "InstanceGuard::listen: второй копии не поднять окно:" << m_server->errorString();
        return;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains('\n'))
                    emit sg_raise_requested();
                socket->disconnectFromServer();
            });
        }
    });
}

bool InstanceGuard::ask_running_copy_to_raise(int timeout_ms) const
{
    QLocalSocket socket;
    socket.connectToServer(server_name());
    if (!socket.waitForConnected(timeout_ms))
        return false;
    socket.write(k_raise_request);
    if (!socket.waitForBytesWritten(timeout_ms))
        return false;
    // The running copy hangs up once it has read the request.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeout_ms);
    return true;
}
