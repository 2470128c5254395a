/*
 * Each check turns a set of live readings into three results: the labels that are lit, a sound
 * request per alarm kind, and new armed flags. An alarm is announced only while its value is
 * beyond the limit and its flag is armed; acknowledging clears the flag, and a later check that
 * finds the value back within the limit sets it again. Checks and acknowledgements both end in
 * publish(), which stores the state and signals changes. Sounds repeat because successive checks
 * restart a finished one, so check() has to be called regularly.
 */
#include "ui/alarm_monitor.h"

#include "settings/ko_settings.h"
#include "settings/settings_keys.h"
#include "ui/alarm_sound.h"

#include <QDebug>
#include <QFileInfo>
#include <QQmlPropertyMap>

#include <cmath>

namespace {

struct KindKeys {
    QLatin1String sound_key;
    const char* default_file;
};

// Indexed by Kind, so the rows must stay in the order of that enum.
constexpr KindKeys kind_keys[AlarmMonitor::KindCount] = {
    {settings_key::max_tension_alarm_snd, "alarm1.wav"}, {settings_key::diff_tension_alarm_snd, "alarm2.wav"},
    {settings_key::max_length_alarm_snd, "alarm3.wav"},  {settings_key::min_length_alarm_snd, "alarm4.wav"},
    {settings_key::diff_length_alarm_snd, "alarm5.wav"}, {settings_key::trawl_bottom_alarm_snd, "alarm6.wav"},
};

bool setting_on(QLatin1String key)
{
    return settings_value(key).toBool();
}

// A limit as a finite number; a hand-edited text or NaN falls back to the default.
double setting_limit(QLatin1String key, double fallback)
{
    bool ok = false;
    const double value = settings_value(key).toDouble(&ok);
    return ok && std::isfinite(value) ? value : fallback;
}

// The limit itself is still within bounds: with a limit of 10, a value of 10 is not beyond it in
// either direction. NaN compares false both ways, so it also counts as within the limit.
bool beyond(double value, double limit, bool below)
{
    return below ? value < limit : value > limit;
}

}  // namespace

AlarmMonitor::AlarmMonitor(AlarmSound* sound, const QUrl& sound_folder, QObject* parent)
    : QObject(parent)
    , m_sound(sound)
    , m_sound_folder(sound_folder)
{
    m_armed.fill(true);
    // The minimum-length alarms may sound only once the warp has been longer than the limit.
    m_armed[LMinLen] = false;
    m_armed[RMinLen] = false;
    // The handler gets back the int that play() was given, which is why the cast to Kind is valid.
    m_sound->set_failure_handler([this](int kind, const QUrl& source) {
        report(static_cast<Kind>(kind), QStringLiteral("broken"),
               QStringLiteral("AlarmMonitor::play: звуковой файл не воспроизводится: ") + source.toString(),
               tr("Alarm sound %1 cannot be played").arg(source.fileName()));
    });
    m_sound->set_muted(!setting_on(settings_key::sound_alarm));
    // The sound button mutes at once, not only at the next check.
    if (KoSettings* store = KoSettings::instance()) {
        // QQmlPropertyMap emits valueChanged only for writes from QML; a value inserted from C++
        // takes effect through set_muted() in the next check.
        connect(store->map(), &QQmlPropertyMap::valueChanged, this, [this](const QString& key, const QVariant& value) {
            if (key == settings_key::sound_alarm)
                m_sound->set_muted(!value.toBool());
        });
    }
}

QString AlarmMonitor::sound_file(Kind kind)
{
    const QString name = settings_value(kind_keys[kind].sound_key).toString();
    static const QStringList accepted = {QStringLiteral("alarm1.wav"), QStringLiteral("alarm2.wav"),
                                         QStringLiteral("alarm3.wav"), QStringLiteral("alarm4.wav"),
                                         QStringLiteral("alarm5.wav"), QStringLiteral("alarm6.wav")};
    return accepted.contains(name) ? name : QLatin1String(kind_keys[kind].default_file);
}

void AlarmMonitor::check_alarms(double l_tension, double r_tension, double l_length, double r_length,
                                bool near_bottom)
{
    check({l_tension, r_tension, l_length, r_length, near_bottom});
}

void AlarmMonitor::check(const AlarmReadings& readings)
{
    // Compared with the flags after all the checks, so several flag changes in one pass give a
    // single armedChanged.
    const auto armed_before = m_armed;
    const bool sound_on = setting_on(settings_key::sound_alarm);
    m_sound->set_muted(!sound_on);
    Labels labels{};

    // The check runs as an argument, whatever sound_on is: with the sound off, labels still light
    // and flags still re-arm.
    sound(MaxTension,
          check_sides(settings_key::max_tension_alarm, settings_key::max_tension_alarm_val, 10, false, readings.l_tension,
                      readings.r_tension, LTension, RTension, labels),
          sound_on);
    sound(DiffTension,
          check_difference(settings_key::diff_tension_alarm, settings_key::diff_tension_alarm_val, 5, readings.l_tension,
                           readings.r_tension, DiffTensionFlag, TensionDifferenceLabel, labels),
          sound_on);
    sound(MaxLength,
          check_sides(settings_key::max_length_alarm, settings_key::max_length_alarm_val, 10, false, readings.l_length, readings.r_length,
                      LMaxLen, RMaxLen, labels),
          sound_on);
    sound(MinLength,
          check_sides(settings_key::min_length_alarm, settings_key::min_length_alarm_val, 0, true, readings.l_length, readings.r_length,
                      LMinLen, RMinLen, labels),
          sound_on);
    sound(DiffLength,
          check_difference(settings_key::diff_length_alarm, settings_key::diff_length_alarm_val, 5, readings.l_length, readings.r_length,
                           DiffLenFlag, LengthDifferenceLabel, labels),
          sound_on);
    sound(TrawlBottom, check_trawl_bottom(readings.near_bottom, labels), sound_on);

    // Publishing comes first so that a receiver of sg_flash already reads the new label
    // properties. The loop then reads m_alarmed, not the local labels, so an acknowledgement made
    // directly from alarmedChanged also suppresses the flash.
    publish(labels, readings.near_bottom, armed_before);
    for (int label = 0; label < LabelCount; ++label) {
        if (m_alarmed[static_cast<size_t>(label)])
            emit sg_flash(label);
    }
}

// Sound is wanted while either side is over its limit and that side is armed, so an
// acknowledged side never silences the other.
bool AlarmMonitor::check_sides(QLatin1String enabled_key, QLatin1String limit_key, double limit_default, bool below,
                               double l, double r, Flag l_flag, Flag r_flag, Labels& labels)
{
    if (!setting_on(enabled_key)) {
        m_armed[l_flag] = true;
        m_armed[r_flag] = true;
        return false;
    }
    const double limit = setting_limit(limit_key, limit_default);
    const bool tension = l_flag == LTension;
    const Label l_label = tension ? PortTensionLabel : PortLengthLabel;
    const Label r_label = tension ? StarboardTensionLabel : StarboardLengthLabel;
    bool wanted = false;
    // The sides are judged independently. With a limit of 10, port at 12 and starboard at 9, only
    // port lights. Once both are acknowledged, port stays quiet at 12 while starboard is re-armed
    // by its 9 and is announced if it reaches 11.
    for (const auto& [value, flag, label] : {std::tuple{l, l_flag, l_label}, std::tuple{r, r_flag, r_label}}) {
        if (!beyond(value, limit, below)) {
            m_armed[flag] = true;
        } else if (m_armed[flag]) {
            // Labels are only ever set here, never cleared: maximum and minimum length share the
            // two length labels, and the later check must not wipe what the earlier one lit.
            labels[label] = true;
            wanted = true;
        }
    }
    return wanted;
}

bool AlarmMonitor::check_difference(QLatin1String enabled_key, QLatin1String limit_key, double limit_default,
                                    double l, double r, Flag flag, Label label, Labels& labels)
{
    // The sign of the difference does not matter: 14 and 20 differ by 6, beyond a limit of 5,
    // whichever side is greater.
    if (!setting_on(enabled_key) || !beyond(std::fabs(l - r), setting_limit(limit_key, limit_default), false)) {
        m_armed[flag] = true;
        return false;
    }
    labels[label] = m_armed[flag];
    return m_armed[flag];
}

bool AlarmMonitor::check_trawl_bottom(bool near_bottom, Labels& labels)
{
    if (!near_bottom) {
        m_armed[TrawlDepth] = true;
        return false;
    }
    labels[TrawlBottomLabel] = m_armed[TrawlDepth];
    return m_armed[TrawlDepth];
}

void AlarmMonitor::sound(Kind kind, bool wanted, bool sound_on)
{
    // A sound still playing is left to finish rather than restarted from its beginning at each
    // check.
    if (!wanted || !sound_on || m_sound->is_playing(kind))
        return;
    const QString setting = settings_value(kind_keys[kind].sound_key).toString();
    const QString file = sound_file(kind);
    // A rejected name is reported but does not silence the alarm: "horn.wav" set for MaxLength
    // plays alarm3.wav.
    if (file != setting) {
        report(kind, QStringLiteral("rejected ") + setting,
               QStringLiteral("AlarmMonitor::play: недопустимое имя звукового файла '%1', используется %2")
                   .arg(setting, file),
               tr("Alarm sound \"%1\" is not one of alarm1.wav to alarm6.wav; %2 is played").arg(setting, file));
    }
    const QUrl source = m_sound_folder.resolved(QUrl(file));
    // Only a local file can be tested on disk; for other URLs a failure can show up only through
    // the failure handler.
    if (source.isLocalFile() && !QFileInfo(source.toLocalFile()).isFile()) {
        report(kind, QStringLiteral("missing ") + source.toString(),
               QStringLiteral("AlarmMonitor::play: нет звукового файла ") + source.toLocalFile(),
               tr("Alarm sound %1 is missing").arg(file));
        return;
    }
    m_sound->play(kind, source);
}

// Once per cause: an alarm that keeps sounding must not repeat the same banner each second.
void AlarmMonitor::report(Kind kind, const QString& cause, const QString& log_text, const QString& banner_text)
{
    // The kind is part of the key, so one missing file used by two kinds is reported once for
    // each. Keys are kept as long as the monitor lives.
    const QString key = QString::number(kind) + QLatin1Char(' ') + cause;
    if (m_reported.contains(key))
        return;
    m_reported.insert(key);
    qWarning().noquote() << log_text;
    emit sg_error(banner_text);
}

void AlarmMonitor::publish(const Labels& labels, bool trawl_warning, const std::array<bool, FlagCount>& armed_before)
{
    // The members are stored before the signal because QML reads the getters again when it
    // arrives.
    if (labels != m_alarmed || trawl_warning != m_trawl_warning) {
        m_alarmed = labels;
        m_trawl_warning = trawl_warning;
        emit alarmedChanged();
    }
    if (armed_before != m_armed)
        emit armedChanged();
}

// Takes effect at once instead of at the next check, and can only turn labels off. A flag cleared
// while its value is within the limit is set again by the next check, so acknowledging one side
// does not suppress a later alarm on the other.
void AlarmMonitor::disarm(std::initializer_list<Flag> flags)
{
    const auto armed_before = m_armed;
    for (Flag flag : flags)
        m_armed[flag] = false;
    Labels labels = m_alarmed;
    labels[PortTensionLabel] = labels[PortTensionLabel] && m_armed[LTension];
    labels[StarboardTensionLabel] = labels[StarboardTensionLabel] && m_armed[RTension];
    labels[TensionDifferenceLabel] = labels[TensionDifferenceLabel] && m_armed[DiffTensionFlag];
    // A length label stays lit only by a length alarm still armed; which one lit it is
    // known again at the next check.
    labels[PortLengthLabel] = labels[PortLengthLabel] && (m_armed[LMaxLen] || m_armed[LMinLen]);
    labels[StarboardLengthLabel] = labels[StarboardLengthLabel] && (m_armed[RMaxLen] || m_armed[RMinLen]);
    labels[LengthDifferenceLabel] = labels[LengthDifferenceLabel] && m_armed[DiffLenFlag];
    labels[TrawlBottomLabel] = labels[TrawlBottomLabel] && m_armed[TrawlDepth];
    // The trawl warning passes through unchanged, which keeps its label up after the
    // acknowledgement.
    publish(labels, m_trawl_warning, armed_before);
}

void AlarmMonitor::set_alarm_tens_disactive()
{
    disarm({LTension, RTension});
}

void AlarmMonitor::set_alarm_diff_tens_disactive()
{
    disarm({DiffTensionFlag});
}

void AlarmMonitor::set_alarm_len_disactive()
{
    // Maximum and minimum go together because they share a label, which does not tell which of
    // them lit it.
    disarm({LMaxLen, RMaxLen, LMinLen, RMinLen});
}

void AlarmMonitor::set_alarm_diff_len_disactive()
{
    disarm({DiffLenFlag});
}

void AlarmMonitor::set_alarm_trawl_depth_disactive()
{
    disarm({TrawlDepth});
}
