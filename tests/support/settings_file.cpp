/*
 * Creates the settings folder if needed and replaces the file's content; a short write counts as
 * failure.
 */
#include "tests/support/settings_file.h"

#include "settings/ko_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ko_test {

bool write_settings_file(const QByteArray& json)
{
    QFile file(KoSettings::user_file_path());
    return QDir().mkpath(QFileInfo(file.fileName()).path()) && file.open(QIODevice::WriteOnly)
        && file.write(json) == json.size();
}

} // namespace ko_test
