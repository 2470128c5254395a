#pragma once
// The settings store: one flat key/value map published to QML as `settings`, filled
// from defaults, settings.json and ssettings.json, saved back to settings.json.
// GUI thread only, like the free accessors below.

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTranslator>
#include <QVariant>

#include <memory>
#include <vector>

class QQmlEngine;
class QQmlPropertyMap;
class Screenshots;

class KoSettings : public QObject {
    Q_OBJECT
public:
    KoSettings();
    ~KoSettings() override;

    void set_engine(QQmlEngine* engine);
    // The keys of the settings tables, as QML properties.
    QQmlPropertyMap* map() const { return m_map; }

    // Every key, those QML binds to and the others (port sets, keys of other versions).
    QVariant value(const QString& key) const;
    void set_value(const QString& key, const QVariant& value);
    bool contains(const QString& key) const;

    static KoSettings* instance();
    static QString user_file_path();
    static QString static_file_path();
    Screenshots* screenshots() const { return m_screenshots; }

signals:
    void sg_screenshot_saved(QString _str_path);
    void sg_screenshot_failed(QString _str_reason);

public slots:
    void inititialize(bool _b_factory_reset = false);
    // True when settings.json now holds the store; a failure is logged.
    bool save_settings();
    void load_settings();
    void load_static_settings();
    void change_language(QString _lang);
    void set_factory_defaults();
    // The operator's factory reset: logs the calibration it wipes, resets, writes the
    // file at once and keeps it from being overwritten when the program then ends.
    // True when the defaults reached the file.
    bool factory_reset_and_save();
    // Captures the main window; the outcome arrives as sg_screenshot_saved or _failed.
    void do_screenshot();
    QStringList get_screenshots_list();
    void open_screenshots_folder();
    // True when the file was a screenshot and is gone.
    bool remove_screenshot_file(QString _str_file);
    // The picture's file URL, correct for any character in the path.
    QString get_screenshot_url(QString _str_file);
    QStringList get_nmea_devices();

private:
    enum class FileRead { missing, unreadable, read };
    // *problem says what made a file unreadable: the parse error and its offset.
    FileRead overlay_file(const QString& path, QString* problem);
    bool keep_unreadable_user_file(const QString& path);

    // Qt's own Russian texts (socket, serial port and QML errors), where installed.
    void install_qt_translations();
    void remove_qt_translations();

    QTranslator m_translator;
    std::vector<std::unique_ptr<QTranslator>> m_qt_translators;
    QQmlEngine* m_engine = nullptr;
    QQmlPropertyMap* m_map = nullptr;
    Screenshots* m_screenshots = nullptr;
    bool m_file_final = false;
    // Keys outside the settings tables. A property map rebuilds its meta-object for
    // every new key, so thousands of them would make each start quadratically slower.
    QHash<QString, QVariant> m_other_values;
    // settings.json held something that did not parse: kept aside before the first save.
    bool m_user_file_unreadable = false;
    // The installation file is read again after each factory reset: its fault is told once.
    bool m_static_problem_logged = false;
};

// Access to the one store by key; harmless when no store exists.
QVariant settings_value(const QString& key);
void settings_set_value(const QString& key, const QVariant& value);
bool settings_contains(const QString& key);

// A byte-array value such as a line terminator. The store writes byte arrays to the
// file as Latin-1 text, so after a reload the string is turned back into the same bytes.
QByteArray settings_bytes_value(const QString& key);
