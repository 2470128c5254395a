#pragma once
// Decides the main screen's alarms: compares the live values with the limits in the
// settings, keeps each alarm's armed state, says which labels flash and asks for the
// sounds. GUI thread only (settings, sound output and QML all live there).

#include "ui/alarm_readings.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <array>

class AlarmSound;

class AlarmMonitor : public QObject {
    Q_OBJECT
    // Armed flags: true means the next time over the limit is announced.
    Q_PROPERTY(bool is_alarm_l_tension_active READ l_tension_armed NOTIFY armedChanged)
    Q_PROPERTY(bool is_alarm_r_tension_active READ r_tension_armed NOTIFY armedChanged)
    Q_PROPERTY(bool is_alarm_diff_tension_active READ diff_tension_armed NOTIFY armedChanged)
    Q_PROPERTY(bool is_alarm_l_max_len_active READ l_max_len_armed NOTIFY armedChanged)
    Q_PROPERTY(bool is_alarm_r_max_len_active READ r_max_len_armed NOTIFY armedChanged)
    Q_PROPERTY(bool is_alarm_l_min_len_active READ l_min_len_armed NOTIFY armedChanged)
    Q_PROPERTY(bool is_alarm_r_min_len_active READ r_min_len_armed NOTIFY armedChanged)
    Q_PROPERTY(bool is_alarm_diff_len_active READ diff_len_armed NOTIFY armedChanged)
    Q_PROPERTY(bool is_alarm_trawl_depth_active READ trawl_depth_armed NOTIFY armedChanged)
    // Labels that flash: an armed alarm whose value is over its limit at the last check.
    Q_PROPERTY(bool l_tension_alarmed READ l_tension_alarmed NOTIFY alarmedChanged)
    Q_PROPERTY(bool r_tension_alarmed READ r_tension_alarmed NOTIFY alarmedChanged)
    Q_PROPERTY(bool diff_tension_alarmed READ diff_tension_alarmed NOTIFY alarmedChanged)
    Q_PROPERTY(bool l_length_alarmed READ l_length_alarmed NOTIFY alarmedChanged)
    Q_PROPERTY(bool r_length_alarmed READ r_length_alarmed NOTIFY alarmedChanged)
    Q_PROPERTY(bool diff_length_alarmed READ diff_length_alarmed NOTIFY alarmedChanged)
    Q_PROPERTY(bool trawl_bottom_alarmed READ trawl_bottom_alarmed NOTIFY alarmedChanged)
    // The trawl is near the bottom, acknowledged or not: its label stays up, dimmed once
    // acknowledged.
    Q_PROPERTY(bool trawl_bottom_warning READ trawl_bottom_warning NOTIFY alarmedChanged)
public:
    // One sound player per kind, in this order.
    enum Kind { MaxTension, DiffTension, MaxLength, MinLength, DiffLength, TrawlBottom, KindCount };
    Q_ENUM(Kind)
    // The labels that flash; sg_flash carries one of these.
    enum Label {
        PortTensionLabel,
        StarboardTensionLabel,
        TensionDifferenceLabel,
        PortLengthLabel,
        StarboardLengthLabel,
        LengthDifferenceLabel,
        TrawlBottomLabel,
        LabelCount
    };
    Q_ENUM(Label)

    // sound_folder is the folder URL of the sound files ("file:///…/alarm/"); the sound
    // output is not owned.
    AlarmMonitor(AlarmSound* sound, const QUrl& sound_folder, QObject* parent = nullptr);

    void check(const AlarmReadings& readings);

    bool l_tension_armed() const { return m_armed[LTension]; }
    bool r_tension_armed() const { return m_armed[RTension]; }
    bool diff_tension_armed() const { return m_armed[DiffTensionFlag]; }
    bool l_max_len_armed() const { return m_armed[LMaxLen]; }
    bool r_max_len_armed() const { return m_armed[RMaxLen]; }
    bool l_min_len_armed() const { return m_armed[LMinLen]; }
    bool r_min_len_armed() const { return m_armed[RMinLen]; }
    bool diff_len_armed() const { return m_armed[DiffLenFlag]; }
    bool trawl_depth_armed() const { return m_armed[TrawlDepth]; }

    bool l_tension_alarmed() const { return m_alarmed[PortTensionLabel]; }
    bool r_tension_alarmed() const { return m_alarmed[StarboardTensionLabel]; }
    bool diff_tension_alarmed() const { return m_alarmed[TensionDifferenceLabel]; }
    bool l_length_alarmed() const { return m_alarmed[PortLengthLabel]; }
    bool r_length_alarmed() const { return m_alarmed[StarboardLengthLabel]; }
    bool diff_length_alarmed() const { return m_alarmed[LengthDifferenceLabel]; }
    bool trawl_bottom_alarmed() const { return m_alarmed[TrawlBottomLabel]; }
    bool trawl_bottom_warning() const { return m_trawl_warning; }

    // The file a kind plays: its setting when that is one of alarm1.wav … alarm6.wav,
    // otherwise the kind's default.
    static QString sound_file(Kind kind);

public slots:
    // The live values as QML reads them from the hub.
    void check_alarms(double l_tension, double r_tension, double l_length, double r_length, bool near_bottom);
    // Acknowledgements: each disarms its alarm kind until its condition clears.
    void set_alarm_tens_disactive();
    void set_alarm_diff_tens_disactive();
    void set_alarm_len_disactive();
    void set_alarm_diff_len_disactive();
    void set_alarm_trawl_depth_disactive();

signals:
    void armedChanged();
    void alarmedChanged();
    // Once per check for every label whose alarm is armed and over its limit.
    void sg_flash(int label);
    // A sound that cannot be played, for the error banner; also logged.
    void sg_error(QString text);

private:
    enum Flag {
        LTension,
        RTension,
        DiffTensionFlag,
        LMaxLen,
        RMaxLen,
        LMinLen,
        RMinLen,
        DiffLenFlag,
        TrawlDepth,
        FlagCount
    };
    using Labels = std::array<bool, LabelCount>;

    bool check_sides(QLatin1String enabled_key, QLatin1String limit_key, double limit_default, bool below, double l,
                     double r, Flag l_flag, Flag r_flag, Labels& labels);
    bool check_difference(QLatin1String enabled_key, QLatin1String limit_key, double limit_default, double l, double r,
                          Flag flag, Label label, Labels& labels);
    bool check_trawl_bottom(bool near_bottom, Labels& labels);
    void sound(Kind kind, bool wanted, bool sound_on);
    void report(Kind kind, const QString& cause, const QString& log_text, const QString& banner_text);
    void disarm(std::initializer_list<Flag> flags);
    void publish(const Labels& labels, bool trawl_warning, const std::array<bool, FlagCount>& armed_before);

    AlarmSound* m_sound;
    QUrl m_sound_folder;
    std::array<bool, FlagCount> m_armed{};
    Labels m_alarmed{};
    bool m_trawl_warning = false;
    QSet<QString> m_reported;  // causes already reported, each named with its kind
};
