#include "settings/atomic_file.h"

#include <QSaveFile>

QString write_file_atomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Unbuffered, so that a failing write (ENOSPC) fails here and not in a flush whose
    // error commit() would not see: Qt 5.15 then renames the short file over the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 chunk = file.write(bytes.constData() + written, bytes.size() - written);
        if (chunk <= 0) {
            const QString error = file.errorString();
            file.cancelWriting();
            return error.isEmpty() ? QStringLiteral("short write") : error;
        }
        written += chunk;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}
