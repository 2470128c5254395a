#pragma once
// Owns the state of every bridge alarm: normal, active and unacknowledged (its labels
// flash, its sound plays), active and acknowledged (steady, silent), ended before anyone
// acknowledged it (still flashing, silent, until acknowledged), and back to normal.
// It alone decides states, acknowledgement, flashing and sound; it reports every change
// as an AlarmEvent (the alarm log) and every change, and every 30 s while an alarm is
// not normal, as an AlarmReport (the ALR sentence). GUI thread only.
//
// How a source of alarms plugs in (a limit check, a sensor watch, a detector):
//  - it owns the condition of its numbers and nothing else: it calls
//    set_condition(number, true, value) while the condition holds (repeating the call is
//    free; the value is kept from the rising only) and set_condition(number, false) once
//    it has ended, with whatever hysteresis the source needs;
//  - a new number gets one row in the table of definitions in alarm_model.cpp (number,
//    priority, ALR text, list title, sound) and a name in Number; nothing else changes.
//  - an acknowledgement never reaches the source: the model keeps it until the condition
//    ends, and a condition that comes back after that is unacknowledged again.
// The hook-up detector, for example, calls set_condition(PortHookUp, true, tension) when
// it sees the port warp fast and set_condition(PortHookUp, false) when it is free.

#include "records/alarm_event.h"

#include <QObject>
#include <QHash>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVector>

#include <functional>

class AlarmFlasher;
class AlarmIndicator;
class AlarmSound;
class QTimer;

class AlarmModel : public QObject {
    Q_OBJECT
    // The light of every flashing label: on and off together, at the flasher's rhythm.
    Q_PROPERTY(bool flash_lit READ flash_lit NOTIFY flashLitChanged)
    // The test of the alarms runs: every label flashes, every enabled sound plays.
    Q_PROPERTY(bool testing READ testing NOTIFY testingChanged)
    Q_PROPERTY(int unacknowledged_count READ unacknowledged_count NOTIFY statesChanged)
    Q_PROPERTY(int active_count READ active_count NOTIFY statesChanged)
public:
    // The fixed numbers, as the ALR and ACK sentences and the log carry them.
    enum Number {
        PortMaxTension = 1,
        StarboardMaxTension = 2,
        TensionDifference = 3,
        PortMaxLength = 4,
        StarboardMaxLength = 5,
        PortMinLength = 6,
        StarboardMinLength = 7,
        LengthDifference = 8,
        TrawlNearBottom = 9,
        PortHookUp = 10,
        StarboardHookUp = 11,
        TensionMeterLost = 20,
        PositionLost = 21,
        SpeedLost = 22,
        SounderDepthLost = 23,
        TrawlSensorsLost = 24,
    };
    Q_ENUM(Number)
    enum State { Normal, Unacknowledged, Acknowledged, EndedUnacknowledged };
    Q_ENUM(State)
    // Alarm: immediate danger; Warning: needs attention (lost sensors).
    enum Priority { Alarm, Warning };
    Q_ENUM(Priority)
    // The six alarm sounds of the settings, one player each.
    enum Sound { NoSound = -1, MaxTensionSound, DiffTensionSound, MaxLengthSound, MinLengthSound, DiffLengthSound,
                 TrawlBottomSound, SoundCount };

    static constexpr int repeat_interval_ms = 30000;
    static constexpr int test_duration_ms = 3000;

    // UTC milliseconds since the epoch; the wall clock by default.
    using Clock = std::function<qint64()>;

    // The sound output is not owned; sound_folder is the folder URL of the sound files.
    AlarmModel(AlarmSound* sound, const QUrl& sound_folder, QObject* parent = nullptr);
    ~AlarmModel() override;

    // Also the flasher's clock, so tests set one clock for both.
    void set_clock(Clock clock);
    AlarmFlasher* flasher() const { return m_flasher; }
    // For tests: the interval of the ALR repeat.
    void set_repeat_interval(int ms);

    // The one way a source raises or ends its condition (see above).
    void set_condition(Number number, bool holds, double value = NAN);

    static bool is_known(int number);
    static QVector<Number> numbers();
    static Priority priority(Number number);
    static QString sentence_text(Number number);
    static QString title(Number number);
    static Sound sound(Number number);

    State state(Number number) const;
    bool condition(Number number) const;
    qint64 changed_ms(Number number) const;
    qint64 raised_ms(Number number) const;
    double value_at_rising(Number number) const;
    AlarmReport report(Number number) const;

    bool flash_lit() const;
    bool testing() const { return m_testing; }
    int unacknowledged_count() const;
    int active_count() const;

    // The model's enums and its indicators for QML, under "KoAlarms 1.0"; once is enough,
    // more is harmless.
    static void register_qml_types();

    // The file a sound plays: its setting when that is one of alarm1.wav … alarm6.wav,
    // otherwise the sound's default.
    static QString sound_file(Sound sound);

public slots:
    // A click on a label of the alarm, its acknowledge button, or an ACK sentence: the
    // alarm is acknowledged if it waits for it; false when it did not.
    bool acknowledge(int number);
    // An ACK sentence's number: as acknowledge(), an unknown number logged once.
    void sl_acknowledge_sentence(int number);
    // The labels of these numbers as one: the most urgent state of them. Owned by the
    // model; the same list gives the same indicator.
    AlarmIndicator* indicator(const QVariantList& numbers);
    // Every label flashes and every enabled sound plays for three seconds; no state
    // changes, nothing is logged or sent.
    void start_test();
    // Sends the report of every alarm that is not normal (the timer's repeat).
    void sl_repeat_reports();

signals:
    void flashLitChanged();
    void testingChanged();
    // Some alarm changed its state.
    void statesChanged();
    void sg_state_changed(int number);
    void sg_event(AlarmEvent event);
    void sg_report(AlarmReport report);
    // A sound that cannot be played, for the error banner; also logged.
    void sg_error(QString text);

private:
    struct Entry {
        State state = Normal;
        bool condition = false;
        qint64 changed_ms = 0;
        qint64 raised_ms = 0;
        double value = NAN;
    };

    Entry& entry(Number number) { return m_entries[number]; }
    const Entry entry(Number number) const { return m_entries.value(number); }
    void change(Number number, State state, AlarmEvent::Kind kind);
    void update_activity();
    void update_sounds();
    void play(Sound sound);
    void report_once(const QString& cause, const QString& log_text, const QString& banner_text);
    void end_test();
    void refresh_indicators();

    AlarmSound* m_sound;
    QUrl m_sound_folder;
    Clock m_clock;
    AlarmFlasher* m_flasher;
    QTimer* m_repeat_timer;
    QTimer* m_test_timer;
    bool m_testing = false;
    QHash<int, Entry> m_entries;
    QHash<QString, AlarmIndicator*> m_indicators;
    QSet<QString> m_reported;
};
