#pragma once
// A fresh application-data folder for one test: XDG_DATA_HOME points at a temporary
// folder while it exists, and a settings store reads and saves there. A stale
// ssettings.json beside the program is removed first, so the store sees defaults and
// this folder only. Create, use and destroy it on the test's (GUI) thread.

#include <QString>
#include <QTemporaryDir>

#include <memory>

class KoSettings;

namespace ko_test {

class AppDataFolder {
public:
    enum class Store { none, created };

    explicit AppDataFolder(Store store = Store::created);
    // The store goes first (it saves into the folder), then the folder.
    ~AppDataFolder();
    AppDataFolder(const AppDataFolder&) = delete;
    AppDataFolder& operator=(const AppDataFolder&) = delete;

    bool is_valid() const { return m_home.isValid(); }
    // The folder XDG_DATA_HOME names.
    QString path() const { return m_home.path(); }
    // Null when there is none.
    KoSettings* store() const { return m_store.get(); }
    // Saves and destroys the store, then creates a new one that reads what was saved.
    void reopen_store();
    void close_store();

private:
    QTemporaryDir m_home;
    std::unique_ptr<KoSettings> m_store;
};

} // namespace ko_test
