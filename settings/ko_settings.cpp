/*
 * Keeps the program's settings in memory and in JSON files, in layers where the later one wins:
 * built-in tables, then the user's file, then the installation's file. Keys of the tables live in
 * a property map that QML binds to and other keys in a second container; value, set_value and
 * contains choose between them by key. Saving joins both into one object and replaces the user's
 * file atomically. The same object switches translators and passes screenshot requests on to its
 * child. The free functions at the end reach it through a global pointer and do without it when
 * there is none.
 */
#include "settings/ko_settings.h"

#include "settings/atomic_file.h"
#include "settings/screenshots.h"
#include "settings/settings_keys.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJSValue>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QQuickWindow>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

namespace {

// Set by the constructor and cleared by the destructor; it does not own the object.
KoSettings* g_instance = nullptr;

// The key is a view of characters stored elsewhere, so it must name a constant that lives as long
// as the table.
struct Default {
    QLatin1String key;
    QVariant value;
};

// Kept as they are by a factory reset.
const QList<Default>& window_defaults()
{
    static const QList<Default> defaults = {
        {settings_key::frameless, false}, {settings_key::fullscreen, 4}, {settings_key::x, 0}, {settings_key::y, 0}, {settings_key::width, 800}, {settings_key::height, 600},
    };
    return defaults;
}

// These values are put back by a factory reset. Listing a key here also makes it one that QML can
// bind to, through table_keys. The types are starting types: a number overlaid from a file arrives
// in whatever numeric type QJsonValue gives.
const QList<Default>& other_defaults()
{
    static const QList<Default> defaults = {
        // appearance
        {settings_key::theme, 0},
        {settings_key::language, QStringLiteral("English")},
        {settings_key::enabled_visual_effects, true},
        {settings_key::enable_background_texture, true},
        // A needle's move to a new reading ends well before the next one: the screen is
        // still between readings instead of always animating.
        {settings_key::duration_animation_msec, 300},
        {settings_key::show_demo_word, true},
        {settings_key::change_board, false},
        // main screen and charts
        {settings_key::bar_max_range, 5},
        {settings_key::graph_main, true},
        {settings_key::graph_diff, false},
        {settings_key::tension_graph, true},
        {settings_key::trawl_graph, true},
        {settings_key::saved_scale, 600},
        {settings_key::auto_mode_graph, false},
        {settings_key::range_diff_len, 15},
        {settings_key::trawl_reveal_port_manual_value, 10},
        {settings_key::manual_speed, 5},
        // tension meter
        {settings_key::tension_port, QStringLiteral("-")},
        {settings_key::tension_interval, 1000},
        {settings_key::tension_filter_pings, 10},
        {settings_key::kf_tension_l, 1.0f},
        {settings_key::kf_tension_r, 1.0f},
        {settings_key::kf_length_l, 1.0f},
        {settings_key::kf_length_r, 1.0f},
        {settings_key::tara_l, 0},
        {settings_key::tara_r, 0},
        {settings_key::use_vendel, false},
        {settings_key::wire_vice_versa, false},
        {settings_key::kf_speed_correction, 1.13f},
        // check values of the meter's command frames, twenty hexadecimal digits each
        {settings_key::tension_check_250, QStringLiteral("00000000000000000000")},
        {settings_key::tension_check_500, QStringLiteral("00000000000000000000")},
        {settings_key::tension_check_750, QStringLiteral("00000000000000000000")},
        {settings_key::tension_check_1000, QStringLiteral("00000000000000000000")},
        {settings_key::tension_check_rst_len, QStringLiteral("00000000000000000000")},
        // alarms
        {settings_key::hookup_alarm, true},
        {settings_key::hookup_sensitivity, 1},  // 0 low, 1 normal, 2 high
        {settings_key::sound_alarm, false},
        {settings_key::max_tension_alarm, false},
        {settings_key::max_tension_alarm_val, 10},
        {settings_key::max_tension_alarm_snd, QStringLiteral("alarm1.wav")},
        {settings_key::diff_tension_alarm, false},
        {settings_key::diff_tension_alarm_val, 5},
        {settings_key::diff_tension_alarm_snd, QStringLiteral("alarm2.wav")},
        {settings_key::max_length_alarm, false},
        {settings_key::max_length_alarm_val, 10},
        {settings_key::max_length_alarm_snd, QStringLiteral("alarm3.wav")},
        {settings_key::min_length_alarm, false},
        {settings_key::min_length_alarm_val, 0},
        {settings_key::min_length_alarm_snd, QStringLiteral("alarm4.wav")},
        {settings_key::diff_length_alarm, false},
        {settings_key::diff_length_alarm_val, 5},
        {settings_key::diff_length_alarm_snd, QStringLiteral("alarm5.wav")},
        {settings_key::trawl_bottom_alarm, false},
        {settings_key::trawl_bottom_alarm_val, 5},
        {settings_key::trawl_bottom_alarm_snd, QStringLiteral("alarm6.wav")},
        // sensor-loss warnings
        {settings_key::tension_lost_alarm, true},
        {settings_key::position_lost_alarm, true},
        {settings_key::speed_lost_alarm, true},
        {settings_key::depth_lost_alarm, true},
        {settings_key::trawl_lost_alarm, true},
        // NMEA sources
        {settings_key::id_dev_position, QStringLiteral("GP")},
        {settings_key::tok_position, QStringLiteral("RMC")},
        {settings_key::position_nmea_auto, true},
        {settings_key::id_dev_speed, QStringLiteral("GP")},
        {settings_key::tok_speed, QStringLiteral("VHW")},
        {settings_key::speed_nmea_auto, true},
        {settings_key::id_dev_course, QStringLiteral("GP")},
        {settings_key::tok_course, QStringLiteral("RMC")},
        {settings_key::course_nmea_auto, true},
        {settings_key::id_dev_depth, QStringLiteral("SD")},
        {settings_key::tok_depth, QStringLiteral("DBT")},
        {settings_key::depth_nmea_auto, true},
        {settings_key::id_dev_up_trawl, QStringLiteral("II")},
        {settings_key::tok_up_trawl, QStringLiteral("DBS")},
        {settings_key::trawl_up_nmea_auto, true},
        {settings_key::id_dev_depth_trawl, QStringLiteral("II")},
        {settings_key::tok_depth_trawl, QStringLiteral("HFB")},
        {settings_key::trawl_depth_nmea_auto, true},
        {settings_key::id_dev_opening_trawl, QStringLiteral("MP")},
        {settings_key::tok_opening_trawl, QStringLiteral("MSD")},
        {settings_key::trawl_opening_nmea_auto, true},
        {settings_key::id_dev_hor_reveal_trawl, QStringLiteral("MP")},
        {settings_key::tok_hor_reveal_trawl, QStringLiteral("MSD")},
        {settings_key::hor_reveal_trawl_nmea_auto, true},
        {settings_key::id_dev_sensor_depth_trawl, QStringLiteral("MP")},
        {settings_key::tok_sensor_depth_trawl, QStringLiteral("MSD")},
        {settings_key::sensor_depth_trawl_nmea_auto, true},
        {settings_key::model_add_devices_id, QStringList()},
        {settings_key::output_enable, false},
        {settings_key::alarm_output, true},
        // data, files and mode
        {settings_key::saving_log_days, 7},
        {settings_key::period_update_log_msec, 3000},
        {settings_key::path_save, QStringLiteral("")},
        {settings_key::demo_mode, false},
        {settings_key::tow_length_m, 50},
    };
    return defaults;
}

// The keys QML binds to: those of the tables above.
const QSet<QString>& table_keys()
{
    // Built once, on first use, and fixed from then on. It decides which container holds a key, so
    // a set that changed while running would hide values already stored in the other one.
    static const QSet<QString> keys = [] {
        QSet<QString> all;
        for (const QList<Default>* defaults : {&window_defaults(), &other_defaults()}) {
            for (const Default& entry : *defaults)
                all.insert(entry.key);
        }
        return all;
    }();
    return keys;
}

// A value written from QML may still be wrapped in a QJSValue; it is unwrapped first so that the
// byte array test below sees the plain value.
QJsonValue to_json(QVariant value)
{
    if (value.userType() == qMetaTypeId<QJSValue>())
        value = value.value<QJSValue>().toVariant();
    // Latin-1 maps each byte to one character, so byte 0xE9 is saved as "é" and
    // settings_bytes_value turns it back into 0xE9.
    if (value.userType() == QMetaType::QByteArray)
        return QString::fromLatin1(value.toByteArray());
    return QJsonValue::fromVariant(value);
}

} // namespace

KoSettings::KoSettings()
    : m_map(new QQmlPropertyMap(this))
    , m_screenshots(new Screenshots(this))
{
    connect(m_screenshots, &Screenshots::sg_saved, this, &KoSettings::sg_screenshot_saved);
    connect(m_screenshots, &Screenshots::sg_failed, this, &KoSettings::sg_screenshot_failed);
    g_instance = this;
    // The order gives the precedence. With tow_length_m 50 in the table, 80 in the user's file and
    // 60 in the installation's file, the value ends at 60.
    inititialize(false);
    load_settings();
    load_static_settings();
}

KoSettings::~KoSettings()
{
    // Skipped once factory_reset_and_save has written its file. Otherwise this is where changes
    // made since the last save reach the disk.
    if (!m_file_final)
        save_settings();
    g_instance = nullptr;
}

KoSettings* KoSettings::instance()
{
    return g_instance;
}

// The folder follows from the organisation and application names, so both must be set before the
// constructor loads the file.
QString KoSettings::user_file_path()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/settings.json");
}

// Lies beside the program, under a name that differs from the user's file by a leading "s". The
// path needs an existing application object.
QString KoSettings::static_file_path()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/ssettings.json");
}

// Until an engine is set, change_language swaps translators without refreshing QML, and
// do_screenshot has no window to pass on.
void KoSettings::set_engine(QQmlEngine* engine)
{
    m_engine = engine;
}

// A key that neither container holds gives an invalid QVariant, which converts to false, 0 or an
// empty string.
QVariant KoSettings::value(const QString& key) const
{
    return table_keys().contains(key) ? m_map->value(key) : m_other_values.value(key);
}

// Changes memory only; the file follows at the next save_settings. An unknown key is accepted too
// and goes into the user's file with the rest, so entries read from a file survive a save even
// when no table lists them.
void KoSettings::set_value(const QString& key, const QVariant& value)
{
    if (table_keys().contains(key))
        m_map->insert(key, value);
    else
        m_other_values.insert(key, value);
}

bool KoSettings::contains(const QString& key) const
{
    return table_keys().contains(key) ? m_map->contains(key) : m_other_values.contains(key);
}

void KoSettings::inititialize(bool _b_factory_reset)
{
    // A reset leaves the window's placement alone. Keys outside the tables stay as they are in
    // both modes, unless the installation's file names them.
    if (!_b_factory_reset) {
        for (const Default& entry : window_defaults())
            m_map->insert(QString(entry.key), entry.value);
    }
    for (const Default& entry : other_defaults())
        m_map->insert(QString(entry.key), entry.value);
    // The installation's values (meter check values, demonstration mode) outlast a reset.
    if (_b_factory_reset)
        load_static_settings();
}

bool KoSettings::save_settings()
{
    // set_value files each key in one container, so the joined list has no duplicates.
    QStringList keys = m_map->keys() + m_other_values.keys();
    // In ascending order each key lands at the end of the object: no shifting of the rest.
    std::sort(keys.begin(), keys.end());
    QJsonObject object;
    for (const QString& key : qAsConst(keys))
        object.insert(key, to_json(value(key)));

    const QString path = user_file_path();
    // The result is not tested here: if the folder cannot be made, the write below fails and
    // reports it.
    QDir().mkpath(QFileInfo(path).path());
    // Moving the old file aside must come before the write, which would replace it. If the move
    // fails, nothing is written and the old file stays in place.
    if (m_user_file_unreadable && !keep_unreadable_user_file(path))
        return false;
    const QString error = write_file_atomically(path, QJsonDocument(object).toJson(QJsonDocument::Indented));
    if (!error.isEmpty()) {
        qCritical() << "KoSettings.save_settings невозможно сохранить настройки в файл: " << path;
        return false;
    }
    return true;
}

// The hand edit with one typo still holds every port and calibration: it moves aside,
// replacing an older copy, instead of being overwritten by the defaults.
bool KoSettings::keep_unreadable_user_file(const QString& path)
{
    const QString kept = path + QStringLiteral(".unreadable");
    // QFile::rename refuses an existing target, so an older copy has to go first. When there is
    // none, the failed removal does no harm.
    QFile::remove(kept);
    if (!QFile::rename(path, kept)) {
        qCritical() << "KoSettings.save_settings невозможно сохранить нечитаемый файл настроек как: " << kept;
        return false;
    }
    // From here on the path is free for a good file; with the flag still set, the next save would
    // move that good file aside as well.
    m_user_file_unreadable = false;
    qWarning() << "KoSettings.save_settings нечитаемый файл настроек сохранён как: " << kept;
    return true;
}

void KoSettings::load_settings()
{
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/"));
    QString problem;
    const FileRead read = overlay_file(user_file_path(), &problem);
    // A missing file says nothing about contents, so it leaves the flag as it was. A file that was
    // read clears it, an unreadable one sets it and makes the next save keep a copy.
    if (read != FileRead::missing)
        m_user_file_unreadable = read == FileRead::unreadable;
    // Said at once, with what is wrong in it: a file the program cannot read leaves every
    // port and calibration at its default for this run.
    if (read == FileRead::unreadable)
        qWarning() << "KoSettings.load_settings нечитаемый файл настроек, действуют значения по умолчанию: "
                   << user_file_path() << problem.toUtf8().constData();
}

// Runs at start and again after each factory reset, so the flag keeps the same complaint from
// being logged twice. Nothing here writes this file, so an unreadable one needs no copy set aside.
void KoSettings::load_static_settings()
{
    QString problem;
    if (overlay_file(static_file_path(), &problem) == FileRead::unreadable && !m_static_problem_logged) {
        m_static_problem_logged = true;
        qWarning() << "KoSettings.load_static_settings нечитаемый файл установки, его значения не применены: "
                   << static_file_path() << problem.toUtf8().constData();
    }
}

// Applies values only after the whole document has parsed, so a bad file changes no setting. The
// problem text is filled in just for the unreadable result.
KoSettings::FileRead KoSettings::overlay_file(const QString& path, QString* problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that exists but will not open, for lack of permission for example, counts as
        // unreadable, so that a later save does not write over it. Nothing at the path, or a
        // folder there, counts as missing.
        if (!QFileInfo(path).isFile())
            return FileRead::missing;
        *problem = QStringLiteral("файл не открывается: ") + file.errorString();
        return FileRead::unreadable;
    }
    const QByteArray bytes = file.readAll();
    // A document that fails to parse or is not an object is ignored whole. An empty file
    // holds nothing worth keeping.
    if (bytes.trimmed().isEmpty())
        return FileRead::missing;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        *problem = QStringLiteral("ошибка разбора JSON на позиции %1: %2").arg(error.offset).arg(error.errorString());
        return FileRead::unreadable;
    }
    // The text [1, 2] is valid JSON and passes the test above, but it has no keys to apply.
    if (!document.isObject()) {
        *problem = QStringLiteral("документ JSON не является объектом");
        return FileRead::unreadable;
    }
    // Top-level members become settings one by one; a nested object or array is stored whole as
    // the value of its key.
    const QJsonObject members = document.object();
    for (auto it = members.constBegin(); it != members.constEnd(); ++it)
        set_value(it.key(), it.value().toVariant());
    return FileRead::read;
}

// Takes the two names exactly as spelled here. Any other text leaves the translators as they are,
// though QML is still refreshed. The language setting itself is not changed here, so the caller
// has to store it.
void KoSettings::change_language(QString _lang)
{
    if (_lang == QStringLiteral("English")) {
        // An empty translator has no catalogue loaded, so there is nothing to take out.
        if (!m_translator.isEmpty())
            QCoreApplication::removeTranslator(&m_translator);
        remove_qt_translations();
    } else if (_lang == QStringLiteral("Русский")) {
        install_qt_translations();
        // Installed last, so the program's own texts win over Qt's.
        (void)m_translator.load(QStringLiteral("l_ru.qm"), QStringLiteral(":/langs"));
        QCoreApplication::installTranslator(&m_translator);
    }
    // Makes QML evaluate its translated texts again; without this, screens already shown would
    // keep the old language.
    if (m_engine)
        m_engine->retranslate();
}

void KoSettings::install_qt_translations()
{
    // A filled list means the catalogues are already in place. If none was found the list stays
    // empty, and the next switch to Russian searches again.
    if (!m_qt_translators.empty())
        return;
    // Where Qt keeps them here, and the "translations" folder that a Windows deployment
    // puts beside the program.
    const QStringList folders{QLibraryInfo::location(QLibraryInfo::TranslationsPath),
                              QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
    for (const char* catalogue : {"qtbase", "qtdeclarative", "qtserialport", "qtmultimedia", "qtquickcontrols"}) {
        auto translator = std::make_unique<QTranslator>();
        for (const QString& folder : folders) {
            // Looks for names such as qtbase_ru.qm. The first folder that has the catalogue wins,
            // and a catalogue found in neither is passed over, leaving those Qt texts
            // untranslated.
            if (translator->load(QLocale(QLocale::Russian), QLatin1String(catalogue), QStringLiteral("_"), folder)) {
                QCoreApplication::installTranslator(translator.get());
                // The application keeps just a pointer to an installed translator, so the object
                // must live on in this list. Moving the unique_ptr does not change its address.
                m_qt_translators.push_back(std::move(translator));
                break;
            }
        }
    }
}

void KoSettings::remove_qt_translations()
{
    for (const auto& translator : m_qt_translators)
        QCoreApplication::removeTranslator(translator.get());
    // Emptying the list also lets install_qt_translations load the catalogues again later.
    m_qt_translators.clear();
}

// Resets the values in memory; the user's file keeps the old ones until a save.
void KoSettings::set_factory_defaults()
{
    inititialize(true);
}

bool KoSettings::factory_reset_and_save()
{
    // Collected before the reset overwrites them, so that the old calibration can be read in the
    // log and entered again.
    QStringList calibration;
    for (const QLatin1String key : {settings_key::kf_tension_l, settings_key::kf_tension_r, settings_key::kf_length_l,
                                    settings_key::kf_length_r, settings_key::tara_l, settings_key::tara_r})
        calibration << QStringLiteral("%1=%2").arg(key, m_map->value(key).toString());
    qInfo() << "KoSettings.factory_reset_and_save: сброс настроек, прежняя калибровка:"
            << calibration.join(QStringLiteral(", ")).toUtf8().constData();
    set_factory_defaults();
    // What the screens write back while the program ends would undo the reset.
    m_file_final = save_settings();
    // After a failed write the flag is false, so the destructor tries to save once more. The flag
    // holds back only that save: a direct call of save_settings still writes.
    return m_file_final;
}

void KoSettings::do_screenshot()
{
    // The cast gives null for a missing engine and for a plain QQmlEngine, which has no root
    // objects. Only the first root object is considered, and it must be a window.
    auto* engine = qobject_cast<QQmlApplicationEngine*>(m_engine);
    QObject* root = engine && !engine->rootObjects().isEmpty() ? engine->rootObjects().constFirst() : nullptr;
    // Without a window the capture reports the failure itself.
    m_screenshots->capture(qobject_cast<QQuickWindow*>(root));
}

QStringList KoSettings::get_screenshots_list()
{
    return m_screenshots->list();
}

void KoSettings::open_screenshots_folder()
{
    m_screenshots->open_folder();
}

bool KoSettings::remove_screenshot_file(QString _str_file)
{
    return m_screenshots->remove(_str_file);
}

QString KoSettings::get_screenshot_url(QString _str_file)
{
    return _str_file.isEmpty() ? QString() : QUrl::fromLocalFile(_str_file).toString();
}

QStringList KoSettings::get_nmea_devices()
{
    QStringList devices = {
        "GP", "GL", "GN", "SN", "HE", "HC", "HN", "SD", "KO", "EC", "EI", "AG", "AP", "AI",
        "CS", "DE", "DF", "IN", "LC", "SS", "VD", "VM", "VW", "WI", "TS", "MP", "II",
    };
    // The user's own identifiers follow the fixed ones in their stored order; one that repeats a
    // fixed entry appears twice. A list loaded from JSON arrives as a variant list, which
    // toStringList converts.
    devices += m_map->value(settings_key::model_add_devices_id).toStringList();
    return devices;
}

// Before the store is constructed and after it is destroyed, callers get an invalid QVariant
// instead of a crash.
QVariant settings_value(const QString& key)
{
    KoSettings* store = KoSettings::instance();
    return store ? store->value(key) : QVariant();
}

// Without a store the value is dropped silently, so writes made too early or too late are lost.
void settings_set_value(const QString& key, const QVariant& value)
{
    if (KoSettings* store = KoSettings::instance())
        store->set_value(key, value);
}

bool settings_contains(const QString& key)
{
    KoSettings* store = KoSettings::instance();
    return store && store->contains(key);
}

// Bytes set during this run are still a byte array, while the same setting loaded from the file is
// a string; both give the same bytes. Characters above U+00FF have no Latin-1 form and do not
// survive. A missing key gives an empty array.
QByteArray settings_bytes_value(const QString& key)
{
    const QVariant value = settings_value(key);
    if (value.userType() == QMetaType::QByteArray)
        return value.toByteArray();
    return value.toString().toLatin1();
}
