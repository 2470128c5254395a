/*
 * Sets XDG_DATA_HOME before any store is built. Reopening destroys the old store before creating
 * the next, so the new one finds what was saved.
 */
#include "tests/support/app_data_folder.h"

#include "settings/ko_settings.h"

#include <QFile>

namespace ko_test {

AppDataFolder::AppDataFolder(Store store)
{
    qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
    QFile::remove(KoSettings::static_file_path());
    if (store == Store::created)
        m_store = std::make_unique<KoSettings>();
}

AppDataFolder::~AppDataFolder()
{
    close_store();
}

void AppDataFolder::reopen_store()
{
    close_store();
    m_store = std::make_unique<KoSettings>();
}

void AppDataFolder::close_store()
{
    m_store.reset();
}

} // namespace ko_test
