#pragma once
// Atomic replacement of a file: afterwards the path holds either the old contents or
// the new ones whole, whatever happens on the way (a crash, a power cut, a full disk).
// Any thread; the function touches nothing but the file system.

#include <QByteArray>
#include <QString>

// Writes bytes beside path and renames them over it only once every byte has reached
// the file. Returns an error text, empty for success; on failure the old file is untouched.
QString write_file_atomically(const QString& path, const QByteArray& bytes);
