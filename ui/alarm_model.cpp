/*
 * Turns conditions set from outside into alarm states and drives flashing, sounds, reports and
 * events from them. set_condition and acknowledge work out the new state and hand it to change,
 * which stores it, emits the signals and brings timers, labels and sounds into line. A raised
 * alarm is Normal again once its condition has ended and it has been acknowledged, in either
 * order. The flasher calls back at its edges to refresh labels and restart finished sounds, while
 * a second timer repeats the reports. Each alarm's fixed facts come from one table.
 */
#include "ui/alarm_model.h"

#include "settings/ko_settings.h"
#include "settings/settings_keys.h"
#include "ui/alarm_flasher.h"
#include "ui/alarm_indicator.h"
#include "ui/alarm_sound.h"

#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QTimer>

#include <algorithm>
#include <iterator>

namespace {

struct Definition {
    AlarmModel::Number number;
    AlarmModel::Priority priority;
    const char* sentence_text;  // plain ASCII, at most 30 characters
    const char* title;          // the list's title, translated in the context AlarmModel
    AlarmModel::Sound sound;
};

// The order here is the order of numbers() and of the repeated reports. Alarms may share a sound,
// as the two hook-ups share that of maximum tension; the warnings have none.
constexpr Definition definitions[] = {
    {AlarmModel::PortMaxTension, AlarmModel::Alarm, "PORT MAX TENSION", QT_TRANSLATE_NOOP("AlarmModel", "Port maximum tension"),
     AlarmModel::MaxTensionSound},
    {AlarmModel::StarboardMaxTension, AlarmModel::Alarm, "STBD MAX TENSION",
     QT_TRANSLATE_NOOP("AlarmModel", "Starboard maximum tension"), AlarmModel::MaxTensionSound},
    {AlarmModel::TensionDifference, AlarmModel::Alarm, "TENSION DIFFERENCE",
     QT_TRANSLATE_NOOP("AlarmModel", "Tension difference"), AlarmModel::DiffTensionSound},
    {AlarmModel::PortMaxLength, AlarmModel::Alarm, "PORT MAX LENGTH", QT_TRANSLATE_NOOP("AlarmModel", "Port maximum length"),
     AlarmModel::MaxLengthSound},
    {AlarmModel::StarboardMaxLength, AlarmModel::Alarm, "STBD MAX LENGTH",
     QT_TRANSLATE_NOOP("AlarmModel", "Starboard maximum length"), AlarmModel::MaxLengthSound},
    {AlarmModel::PortMinLength, AlarmModel::Alarm, "PORT MIN LENGTH", QT_TRANSLATE_NOOP("AlarmModel", "Port minimum length"),
     AlarmModel::MinLengthSound},
    {AlarmModel::StarboardMinLength, AlarmModel::Alarm, "STBD MIN LENGTH",
     QT_TRANSLATE_NOOP("AlarmModel", "Starboard minimum length"), AlarmModel::MinLengthSound},
    {AlarmModel::LengthDifference, AlarmModel::Alarm, "LENGTH DIFFERENCE",
     QT_TRANSLATE_NOOP("AlarmModel", "Length difference"), AlarmModel::DiffLengthSound},
    {AlarmModel::TrawlNearBottom, AlarmModel::Alarm, "TRAWL NEAR BOTTOM",
     QT_TRANSLATE_NOOP("AlarmModel", "Trawl near the bottom"), AlarmModel::TrawlBottomSound},
    {AlarmModel::PortHookUp, AlarmModel::Alarm, "PORT HOOK-UP", QT_TRANSLATE_NOOP("AlarmModel", "Port hook-up"),
     AlarmModel::MaxTensionSound},
    {AlarmModel::StarboardHookUp, AlarmModel::Alarm, "STBD HOOK-UP", QT_TRANSLATE_NOOP("AlarmModel", "Starboard hook-up"),
     AlarmModel::MaxTensionSound},
    {AlarmModel::TensionMeterLost, AlarmModel::Warning, "TENSION METER LOST",
     QT_TRANSLATE_NOOP("AlarmModel", "Tension meter lost"), AlarmModel::NoSound},
    {AlarmModel::PositionLost, AlarmModel::Warning, "POSITION LOST", QT_TRANSLATE_NOOP("AlarmModel", "Position lost"),
     AlarmModel::NoSound},
    {AlarmModel::SpeedLost, AlarmModel::Warning, "SPEED LOST", QT_TRANSLATE_NOOP("AlarmModel", "Speed lost"),
     AlarmModel::NoSound},
    {AlarmModel::SounderDepthLost, AlarmModel::Warning, "SOUNDER DEPTH LOST",
     QT_TRANSLATE_NOOP("AlarmModel", "Sounder depth lost"), AlarmModel::NoSound},
    {AlarmModel::TrawlSensorsLost, AlarmModel::Warning, "TRAWL SENSORS LOST",
     QT_TRANSLATE_NOOP("AlarmModel", "Trawl sensors lost"), AlarmModel::NoSound},
};

// Takes a plain int because numbers also arrive from sentences and from QML, where they may be
// unknown; those give null.
const Definition* definition_of(int number)
{
    const auto found = std::find_if(std::begin(definitions), std::end(definitions),
                                    [number](const Definition& d) { return d.number == number; });
    return found == std::end(definitions) ? nullptr : found;
}

struct SoundKeys {
    QLatin1String enabled_key;  // the switch of the alarms that play it, for the test
    QLatin1String sound_key;
    const char* default_file;
};

// Indexed by the Sound value, so the rows must stand in the order of that enum.
constexpr SoundKeys sound_keys[AlarmModel::SoundCount] = {
    {settings_key::max_tension_alarm, settings_key::max_tension_alarm_snd, "alarm1.wav"},
    {settings_key::diff_tension_alarm, settings_key::diff_tension_alarm_snd, "alarm2.wav"},
    {settings_key::max_length_alarm, settings_key::max_length_alarm_snd, "alarm3.wav"},
    {settings_key::min_length_alarm, settings_key::min_length_alarm_snd, "alarm4.wav"},
    {settings_key::diff_length_alarm, settings_key::diff_length_alarm_snd, "alarm5.wav"},
    {settings_key::trawl_bottom_alarm, settings_key::trawl_bottom_alarm_snd, "alarm6.wav"},
};

bool sounds_on()
{
    return settings_value(settings_key::sound_alarm).toBool();
}

// An alarm that ended before anyone acknowledged it still waits, so a short one cannot pass
// unnoticed.
bool waits_for_acknowledgement(AlarmModel::State state)
{
    return state == AlarmModel::Unacknowledged || state == AlarmModel::EndedUnacknowledged;
}

}  // namespace

AlarmModel::AlarmModel(AlarmSound* sound, const QUrl& sound_folder, QObject* parent)
    : QObject(parent)
    , m_sound(sound)
    , m_sound_folder(sound_folder)
    , m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
    , m_flasher(new AlarmFlasher(this))
    , m_repeat_timer(new QTimer(this))
    , m_test_timer(new QTimer(this))
{
    // Registered so that signals carrying these types also work over queued connections.
    qRegisterMetaType<AlarmEvent>();
    qRegisterMetaType<AlarmReport>();
    // Gives every defined alarm its entry from the start; set_condition ignores a number that has
    // none.
    for (const Definition& d : definitions)
        m_entries.insert(d.number, Entry{});
    connect(m_flasher, &AlarmFlasher::litChanged, this, [this] {
        refresh_indicators();
        emit flashLitChanged();
        // Each edge is also when a sound that has ended is started again.
        update_sounds();
    });
    m_repeat_timer->setInterval(repeat_interval_ms);
    connect(m_repeat_timer, &QTimer::timeout, this, &AlarmModel::sl_repeat_reports);
    m_test_timer->setSingleShot(true);
    m_test_timer->setInterval(test_duration_ms);
    connect(m_test_timer, &QTimer::timeout, this, &AlarmModel::end_test);

    m_sound->set_failure_handler([this](int kind, const QUrl& source) {
        // The cause holds the sound's kind but not the file, so each kind is reported once even if
        // another file fails later.
        report_once(QString::number(kind) + QStringLiteral(" broken"),
                    QStringLiteral("AlarmModel::play: звуковой файл не воспроизводится: ") + source.toString(),
                    tr("Alarm sound %1 cannot be played").arg(source.fileName()));
    });
    m_sound->set_muted(!sounds_on());
    // The sound button mutes at once, not only at the next edge.
    if (KoSettings* store = KoSettings::instance()) {
        connect(store->map(), &QQmlPropertyMap::valueChanged, this, [this](const QString& key, const QVariant& value) {
            if (key == settings_key::sound_alarm) {
                m_sound->set_muted(!value.toBool());
                update_sounds();
            }
        });
    }
}

AlarmModel::~AlarmModel() = default;

void AlarmModel::register_qml_types()
{
    // A static local is initialised once, so repeated calls register the types a single time.
    static const bool registered = [] {
        qRegisterMetaType<AlarmIndicator*>();
        qmlRegisterUncreatableType<AlarmModel>("KoAlarms", 1, 0, "AlarmModel",
                                               QStringLiteral("the program's one alarm model"));
        qmlRegisterUncreatableType<AlarmIndicator>("KoAlarms", 1, 0, "AlarmIndicator",
                                                   QStringLiteral("made by the alarm model"));
        return true;
    }();
    Q_UNUSED(registered)
}

void AlarmModel::set_clock(Clock clock)
{
    m_clock = clock;
    // Until a clock is set, the model stamps times with the wall clock while the flasher runs on a
    // monotonic one. The flasher measures from the time at which it started, so change the clock
    // before it runs, or two scales mix.
    m_flasher->set_clock(std::move(clock));
}

void AlarmModel::set_repeat_interval(int ms)
{
    m_repeat_timer->setInterval(ms);
}

bool AlarmModel::is_known(int number)
{
    return definition_of(number) != nullptr;
}

QVector<AlarmModel::Number> AlarmModel::numbers()
{
    QVector<Number> all;
    for (const Definition& d : definitions)
        all.append(d.number);
    return all;
}

AlarmModel::Priority AlarmModel::priority(Number number)
{
    const Definition* d = definition_of(number);
    // An unknown number counts as an Alarm, not as the milder Warning.
    return d ? d->priority : Alarm;
}

QString AlarmModel::sentence_text(Number number)
{
    const Definition* d = definition_of(number);
    return d ? QString::fromLatin1(d->sentence_text) : QString();
}

QString AlarmModel::title(Number number)
{
    const Definition* d = definition_of(number);
    // Translated at each call, so a title read after a language change comes in the new language.
    return d ? tr(d->title) : QString();
}

AlarmModel::Sound AlarmModel::sound(Number number)
{
    const Definition* d = definition_of(number);
    return d ? d->sound : NoSound;
}

QString AlarmModel::sound_file(Sound sound)
{
    if (sound < 0 || sound >= SoundCount)
        return QString();
    const QString name = settings_value(sound_keys[sound].sound_key).toString();
    static const QStringList accepted = {QStringLiteral("alarm1.wav"), QStringLiteral("alarm2.wav"),
                                         QStringLiteral("alarm3.wav"), QStringLiteral("alarm4.wav"),
                                         QStringLiteral("alarm5.wav"), QStringLiteral("alarm6.wav")};
    // Only the six listed names pass. With "horn.wav" stored for maximum tension the result is
    // alarm1.wav, that row's default; play compares the result with the setting to notice this.
    return accepted.contains(name) ? name : QLatin1String(sound_keys[sound].default_file);
}

AlarmModel::State AlarmModel::state(Number number) const
{
    return entry(number).state;
}

bool AlarmModel::condition(Number number) const
{
    return entry(number).condition;
}

qint64 AlarmModel::changed_ms(Number number) const
{
    return entry(number).changed_ms;
}

qint64 AlarmModel::raised_ms(Number number) const
{
    return entry(number).raised_ms;
}

double AlarmModel::value_at_rising(Number number) const
{
    return entry(number).value;
}

AlarmReport AlarmModel::report(Number number) const
{
    const Entry e = entry(number);
    // The third value says that nothing waits for an acknowledgement, so it is true for a Normal
    // alarm as well as for an Acknowledged one.
    return {number, e.condition, !waits_for_acknowledgement(e.state), e.changed_ms, sentence_text(number)};
}

bool AlarmModel::flash_lit() const
{
    return m_flasher->lit();
}

int AlarmModel::unacknowledged_count() const
{
    return int(std::count_if(m_entries.cbegin(), m_entries.cend(),
                             [](const Entry& e) { return waits_for_acknowledgement(e.state); }));
}

int AlarmModel::active_count() const
{
    // Counts an ended alarm too, as long as it is unacknowledged.
    return int(std::count_if(m_entries.cbegin(), m_entries.cend(), [](const Entry& e) { return e.state != Normal; }));
}

void AlarmModel::set_condition(Number number, bool holds, double value)
{
    if (!m_entries.contains(number))
        return;
    Entry& e = entry(number);
    // Only a change of the condition counts. Callers may repeat the same condition with each
    // measurement: the rising time and value stay those of the first.
    if (e.condition == holds)
        return;
    e.condition = holds;
    if (holds) {
        e.raised_ms = m_clock();
        e.value = value;
        // An alarm that rises again while its earlier end is unacknowledged, or after it was
        // acknowledged and ended, starts afresh as Unacknowledged with a new time and value.
        change(number, Unacknowledged, AlarmEvent::Raised);
    } else {
        // The condition held until now, so the alarm was either Acknowledged, and is finished, or
        // Unacknowledged, and keeps waiting after its end.
        change(number, e.state == Acknowledged ? Normal : EndedUnacknowledged, AlarmEvent::Ended);
    }
}

bool AlarmModel::acknowledge(int number)
{
    if (!is_known(number))
        return false;
    const Number n = Number(number);
    const State now = entry(n).state;
    if (!waits_for_acknowledgement(now))
        return false;
    // While the condition holds the alarm stays active as Acknowledged; if it has already ended,
    // this was the last step and it becomes Normal. An alarm that waits for nothing was turned
    // away above with false, and no event is made.
    change(n, now == Unacknowledged ? Acknowledged : Normal, AlarmEvent::Acknowledged);
    return true;
}

void AlarmModel::sl_acknowledge_sentence(int number)
{
    if (is_known(number)) {
        acknowledge(number);
        return;
    }
    // The prefix keeps these causes apart from those of the sounds, which begin with the sound's
    // number, as both share m_reported. A device that keeps sending the same unknown number fills
    // one log line.
    const QString cause = QStringLiteral("ack ") + QString::number(number);
    if (m_reported.contains(cause))
        return;
    m_reported.insert(cause);
    // Padded with zeros to three digits: 7 is logged as 007.
    qWarning().noquote() << QStringLiteral("AlarmModel::acknowledge: подтверждение неизвестной тревоги %1")
                                .arg(number, 3, 10, QLatin1Char('0'));
}

// The one place where an alarm's state is changed. The order matters: state and time are stored
// before the first signal, so that report and the connected slots read the new ones. The flasher
// is started or stopped before the labels are refreshed, because they take their light from it.
// statesChanged comes last, when flashing and sounds already match.
void AlarmModel::change(Number number, State state, AlarmEvent::Kind kind)
{
    Entry& e = entry(number);
    e.state = state;
    e.changed_ms = m_clock();
    // Only a rising carries a value; an acknowledgement or an end sends NAN.
    emit sg_event({e.changed_ms, number, kind, kind == AlarmEvent::Raised ? e.value : NAN});
    emit sg_report(report(number));
    update_activity();
    refresh_indicators();
    update_sounds();
    emit sg_state_changed(number);
    emit statesChanged();
}

// The flasher runs only while some label must flash, the repeat only while some alarm is
// not normal: an alarm-free monitor has no timer running.
void AlarmModel::update_activity()
{
    const bool flash = m_testing || unacknowledged_count() > 0;
    // Started only when it stands still, because start resets the phase: a second alarm joins the
    // running rhythm instead of making the other labels jump.
    if (flash && !m_flasher->running())
        m_flasher->start();
    else if (!flash && m_flasher->running())
        m_flasher->stop();
    const bool repeat = active_count() > 0;
    // Left alone while active, since starting it again would put off the next repeat at every
    // change of state.
    if (repeat && !m_repeat_timer->isActive())
        m_repeat_timer->start();
    else if (!repeat)
        m_repeat_timer->stop();
}

void AlarmModel::sl_repeat_reports()
{
    for (const Definition& d : definitions) {
        // Acknowledged alarms are repeated too, until they are Normal; the change to Normal itself
        // was reported once by change.
        if (entry(d.number).state != Normal)
            emit sg_report(report(d.number));
    }
}

// Returns the same indicator for the same list, so labels that ask alike share one object. Unknown
// numbers are left out of both the list and the key.
AlarmIndicator* AlarmModel::indicator(const QVariantList& numbers)
{
    QVector<Number> list;
    QString key;
    for (const QVariant& n : numbers) {
        const int number = n.toInt();
        if (!is_known(number))
            continue;
        list.append(Number(number));
        // The key keeps the given order: 1 and 2 make "1,2,", while 2 and 1 make "2,1," and get an
        // indicator of their own. The comma keeps 1 and 2 apart from 12.
        key += QString::number(number) + QLatin1Char(',');
    }
    // A new key is inserted with a null pointer, which the reference then fills. The indicator's
    // constructor only reads alarm states and leaves this map alone, so the reference stays valid
    // meanwhile.
    AlarmIndicator*& found = m_indicators[key];
    if (!found)
        found = new AlarmIndicator(this, list);
    return found;
}

void AlarmModel::refresh_indicators()
{
    for (AlarmIndicator* indicator : qAsConst(m_indicators))
        indicator->refresh();
}

void AlarmModel::start_test()
{
    if (!m_testing) {
        m_testing = true;
        emit testingChanged();
    }
    // Starting a running timer begins its time again, so a further call during a test prolongs it.
    m_test_timer->start();
    // The test restarts the phase so every label lights at once.
    m_flasher->start();
    update_activity();
    refresh_indicators();
    update_sounds();
}

void AlarmModel::end_test()
{
    // Cleared before update_activity, which then stops the flasher unless an alarm is still
    // unacknowledged. Sounds the test began are not cut off: update_sounds merely no longer wants
    // them, and they play to their end.
    m_testing = false;
    emit testingChanged();
    update_activity();
    refresh_indicators();
}

// A sound plays while any alarm that uses it is unacknowledged (an ended one is silent),
// and during the test when its alarm is switched on; a sound that has ended starts again.
void AlarmModel::update_sounds()
{
    // Read at each use: a store written from native code tells no one.
    const bool on = sounds_on();
    m_sound->set_muted(!on);
    // With sounds off nothing is started, so no file is looked up and no missing one reported.
    if (!on)
        return;
    // Collected per sound rather than per alarm, so two alarms sharing a sound start it once.
    bool wanted[SoundCount] = {};
    for (const Definition& d : definitions) {
        if (d.sound != NoSound && entry(d.number).state == Unacknowledged)
            wanted[d.sound] = true;
    }
    if (m_testing) {
        // A sound wanted by a real alarm stays wanted during the test even if its switch is off.
        for (int s = 0; s < SoundCount; ++s)
            wanted[s] = wanted[s] || settings_value(sound_keys[s].enabled_key).toBool();
    }
    for (int s = 0; s < SoundCount; ++s) {
        // A sound still playing is left alone; starting it at every edge would cut it short again
        // and again.
        if (wanted[s] && !m_sound->is_playing(s))
            play(Sound(s));
    }
}

void AlarmModel::play(Sound sound)
{
    const QString setting = settings_value(sound_keys[sound].sound_key).toString();
    const QString file = sound_file(sound);
    if (file != setting) {
        // The rejected name is part of the cause, so another wrong name is reported in its turn.
        // The default is then played: a wrong setting does not silence the alarm.
        report_once(QString::number(sound) + QStringLiteral(" rejected ") + setting,
                    QStringLiteral("AlarmModel::play: недопустимое имя звукового файла '%1', используется %2")
                        .arg(setting, file),
                    tr("Alarm sound \"%1\" is not one of alarm1.wav to alarm6.wav; %2 is played").arg(setting, file));
    }
    // The folder's URL must end in a slash, or resolved puts the file name in place of its last
    // part.
    const QUrl source = m_sound_folder.resolved(QUrl(file));
    // Only local files can be checked this way; a sound from the program's resources goes straight
    // on to the player.
    if (source.isLocalFile() && !QFileInfo(source.toLocalFile()).isFile()) {
        report_once(QString::number(sound) + QStringLiteral(" missing ") + source.toString(),
                    QStringLiteral("AlarmModel::play: нет звукового файла ") + source.toLocalFile(),
                    tr("Alarm sound %1 is missing").arg(file));
        return;
    }
    m_sound->play(sound, source);
}

// Once per cause: an alarm that keeps sounding must not repeat the same banner each time.
void AlarmModel::report_once(const QString& cause, const QString& log_text, const QString& banner_text)
{
    // Shared by the rejected, missing and broken cases. The cause decides what counts as the same
    // problem, while the texts serve only the log and the banner.
    if (m_reported.contains(cause))
        return;
    m_reported.insert(cause);
    qWarning().noquote() << log_text;
    emit sg_error(banner_text);
}
