#pragma once
// The data hub: the latest value of every instrument with its validity, the bottom depth
// under the trawl and the near-bottom test, the screen texts, the update cycle that
// records the values into the three chart controllers, the chart marker and playback.
// Published to QML as `data_source`. GUI thread only. Two sources: ko_data_source.cpp
// (live values, update cycle), ko_data_source_charts.cpp (charts, marker, playback).

#include "data/ko_player_clock.h"
#include "data/ko_samples.h"
#include "data/ko_sounder_history.h"
#include "records/measurement_records.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtCharts/qchartglobal.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class KoControllerBase;
class KoControllerData;
class KoDemoRecordings;
class KoDepthControllerData;
class KoTrawlControllerData;
class QTimer;

QT_CHARTS_BEGIN_NAMESPACE
class QAbstractAxis;
QT_CHARTS_END_NAMESPACE
// The chart calls name the axis type as QML knows it, without the namespace.
QT_CHARTS_USE_NAMESPACE

class KoDataSource : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool valid_pos READ is_valid_pos NOTIFY valid_posChanged)
    Q_PROPERTY(bool pos_show READ is_pos_show NOTIFY valid_posChanged)
    Q_PROPERTY(QString latitude READ latitude NOTIFY posChanged)
    Q_PROPERTY(QString longitude READ longitude NOTIFY posChanged)
    Q_PROPERTY(bool valid_speed READ is_valid_speed NOTIFY valid_speedChanged)
    Q_PROPERTY(bool speed_show READ is_speed_show NOTIFY valid_speedChanged)
    Q_PROPERTY(QString speed READ speed NOTIFY speedChanged)
    Q_PROPERTY(float ship_speed READ get_ship_speed NOTIFY speedChanged)
    Q_PROPERTY(bool valid_course READ is_valid_course NOTIFY valid_courseChanged)
    Q_PROPERTY(bool course_show READ is_course_show NOTIFY valid_courseChanged)
    Q_PROPERTY(QString course READ course NOTIFY courseChanged)
    Q_PROPERTY(bool valid_trawl_hor_reveal READ is_valid_trawl_hor_reveal NOTIFY valid_horRevealChanged)
    Q_PROPERTY(bool show_hor_reveal READ is_show_hor_reveal NOTIFY valid_horRevealChanged)
    Q_PROPERTY(bool valid_trawl_port_sensor_depth READ is_valid_trawl_port_sensor_depth
                   NOTIFY valid_sensorDepthPortChanged)
    Q_PROPERTY(bool show_port_sensor_depth READ is_show_port_sensor_depth NOTIFY valid_sensorDepthPortChanged)
    Q_PROPERTY(bool valid_trawl_starboard_sensor_depth READ is_valid_trawl_starboard_sensor_depth
                   NOTIFY valid_sensorDepthStarboardChanged)
    Q_PROPERTY(bool show_starboard_sensor_depth READ is_show_starboard_sensor_depth
                   NOTIFY valid_sensorDepthStarboardChanged)
    Q_PROPERTY(bool valid_trawl_reveal READ is_valid_trawl_reveal NOTIFY valid_revealChanged)
    Q_PROPERTY(bool valid_trawl_up_rope READ is_valid_trawl_up_rope NOTIFY valid_trawlChanged)
    Q_PROPERTY(bool show_up_rope READ is_show_up_rope NOTIFY valid_trawlChanged)
    Q_PROPERTY(float tw_graph_min READ tw_graph_min NOTIFY twGraphRangeChanged)
    Q_PROPERTY(float tw_graph_max READ tw_graph_max NOTIFY twGraphRangeChanged)
    Q_PROPERTY(int currentSecondShow READ current_second_show_low NOTIFY graphUpdate)
    Q_PROPERTY(bool play_mode READ is_play_mode NOTIFY playModeChanged)
    // The present, whatever the screen shows: what the alarms watch while the cursor is
    // in the past or a recording plays.
    Q_PROPERTY(bool live_tension_valid READ is_live_tension_valid NOTIFY sg_new_tension_data)
    // Whether the shown tension is a reading at all: false once the live one went stale,
    // or where the shown second has none.
    Q_PROPERTY(bool valid_tension READ is_valid_tension NOTIFY sg_new_tension_data)
    Q_PROPERTY(bool live_shown READ is_live_shown NOTIFY liveShownChanged)
    // Whether the shown lengths are a meter's: live once a reading came (they are kept
    // after it goes stale), recorded where the shown second has a reading.
    Q_PROPERTY(bool lengths_known READ are_lengths_known NOTIFY sg_new_tension_data)
    // Whether the charts have something new with this graphUpdate: false after a live
    // update cycle that recorded no sample, true after every other one (a recorded
    // sample, a player step or jump, the return from playback).
    Q_PROPERTY(bool new_chart_data READ has_new_chart_data NOTIFY graphUpdate)
public:
    // Seconds since the epoch; the wall clock by default.
    using Clock = std::function<qint64()>;

    explicit KoDataSource(QObject* parent = nullptr);
    ~KoDataSource() override;

    // Also the clock of the three chart controllers.
    void set_clock(Clock clock);
    // Writes the recordings in progress of the three controllers now (before a shutdown
    // that may not reach the destructors).
    void save_recordings();

    KoControllerData* tension_controller() const { return m_tension_controller; }
    KoDepthControllerData* depth_controller() const { return m_depth_controller; }
    KoTrawlControllerData* trawl_controller() const { return m_trawl_controller; }
    bool is_saving() const { return m_saving; }
    // The samples from now on come from the demonstration (true) or the instruments:
    // they go into a recording of their own, marked as the demonstration's when it is.
    void set_demonstration(bool demonstration);
    bool is_demonstration() const { return m_demonstration; }
    // Whether the recording that starts at dt was made by the demonstration.
    bool is_demonstration_recording(int dt) const;
    bool is_player_running() const { return m_player_running; }
    qint64 marker_time() const { return m_marker_time; }

    // Property readers; "shown" values follow the marker snapshot while it is shown.
    bool is_valid_pos() const;
    bool is_pos_show() const { return m_pos_show || (shows_snapshot() && m_recorded_shows.position); }
    QString latitude() const;
    QString longitude() const;
    bool is_valid_speed() const;
    bool is_speed_show() const { return m_speed_show || (shows_snapshot() && m_recorded_shows.speed); }
    QString speed() const;
    bool is_valid_course() const;
    bool is_course_show() const { return m_course_show || (shows_snapshot() && m_recorded_shows.course); }
    QString course() const;
    bool is_valid_trawl_hor_reveal() const;
    bool is_show_hor_reveal() const { return m_hor_reveal.show || (shows_snapshot() && m_recorded_shows.hor_reveal); }
    bool is_valid_trawl_port_sensor_depth() const;
    bool is_show_port_sensor_depth() const
    {
        return m_port_door.show || (shows_snapshot() && m_recorded_shows.port_door);
    }
    bool is_valid_trawl_starboard_sensor_depth() const;
    bool is_show_starboard_sensor_depth() const
    {
        return m_starboard_door.show || (shows_snapshot() && m_recorded_shows.starboard_door);
    }
    bool is_valid_trawl_reveal() const;
    bool is_valid_trawl_up_rope() const;
    bool is_show_up_rope() const { return m_up_rope.show; }
    float tw_graph_min() const { return m_tw_graph_min; }
    float tw_graph_max() const { return m_tw_graph_max; }
    int current_second_show_low() const { return int(qint32(m_current_second_show)); }
    qint64 current_second_show() const { return m_current_second_show; }
    bool is_play_mode() const { return m_play_mode; }
    bool is_live_tension_valid() const { return m_tension.valid; }
    bool is_valid_tension() const;
    bool are_lengths_known() const;
    // True while the shown values are the live ones, false while they come from the
    // marker snapshot (cursor in the past, or playback).
    bool is_live_shown() const { return !shows_snapshot(); }
    bool has_new_chart_data() const { return m_new_chart_data; }

    // The bottom point as the last update cycle derived it.
    bool is_bottom_point_valid() const { return m_bottom.valid; }
    float bottom_point() const { return m_bottom.value; }
    // The speed the last update cycle recorded and used for the bottom point, knots.
    float speed_for_calculation() const { return m_calc_speed; }
    int sounder_history_size() const { return m_sounder_history.size(); }

signals:
    void graphUpdate();
    // A recording's save did not reach the disk; the screen tells the operator.
    void sg_recording_not_saved(QString _error);
    void sg_new_tension_data();
    void sg_new_trawl_depth_data();
    void valid_trawldepthChanged();
    void sg_new_trawl_data();
    void valid_trawlChanged();
    void valid_posChanged();
    void posChanged();
    void valid_speedChanged();
    void speedChanged();
    void valid_courseChanged();
    void courseChanged();
    void twGraphRangeChanged();
    void sg_new_speed_block_data();
    void playModeChanged();
    void valid_revealChanged();
    void valid_horRevealChanged();
    void valid_sensorDepthPortChanged();
    void valid_sensorDepthStarboardChanged();
    void liveShownChanged();
    // Each tension sample the update cycle recorded (the tow book follows the tows by it).
    void sg_tension_recorded(const KoTensionSample& _sample);

public slots:
    void sl_tensor_packet(KoDataTensionStruct _m_data);
    void sl_position_packet(KoPositionDataNmeaStruct _m_data);
    void sl_speed_packet(KoSpeedDataNmeaStruct _m_data);
    void sl_course_packet(KoCourseDataNmeaStruct _m_data);
    void sl_sounder_depth_packet(KoDepthDataNmeaStruct _m_data);
    void sl_tw_depth_packet(KoTWDepthDataNmeaStruct _m_data);
    void sl_tw_up_packet(KoTwSurfaceHeadDataNmeaStruct _m_data);
    void sl_tw_reveal_packet(KoTWRevealDataNmeaStruct _m_data);
    void sl_tw_hor_reveal_packet(KoTWHorRevealDataNmeaStruct _m_data);
    void sl_tw_sensor_depth_packet(KoTWSensorDepthDataNmeaStruct _m_data);
    void sl_switch_demo_mode();

    float get_l_tension();
    float get_r_tension();
    float get_l_length();
    float get_r_length();
    float get_l_block_speed();
    float get_r_block_speed();
    float get_ship_speed() const;
    float get_trawl_up_rope();
    float get_trawl_reveal();
    float get_trawl_hor_reveal();
    float get_trawl_port_sensor_depth();
    float get_trawl_starboard_sensor_depth();
    bool is_warning_trawl_depth();

    // The live values whatever the screen shows (tonnes, metres, knots).
    float get_live_l_tension();
    float get_live_r_tension();
    float get_live_l_length();
    float get_live_r_length();
    float get_live_l_block_speed();
    float get_live_r_block_speed();

    void update_data();

    // Charts, marker, recording and playback.
    void initialize(QObject* _p_chart, QAbstractAxis* _px_axis, QAbstractAxis* _py_axis);
    void initialize_depth(QObject* _p_chart, QAbstractAxis* _px_axis, QAbstractAxis* _py_axis);
    void set_current_show_range(int _pos_from, int _pos_to);
    void calc_tw_auto_range();
    void set_connect_marker_pos(QObject* _p_cursor_item);
    void sl_marker_pos_changed(int _pos_marker);
    void pause_update();
    void enable_save(bool _b_save);
    void enable_play(bool _b_play);
    QStringList get_play_files();
    // What the player offers, newest first: each entry {time, recording, demonstration}.
    // The recording being written comes first (recording true) once it holds a sample; it
    // plays from memory up to its newest sample and cannot be removed. demonstration: the
    // demonstration made it, not the instruments.
    QVariantList get_play_list();
    // The last sample time of the recording that starts at dt (dt when it holds none).
    double play_file_end(uint _dt);
    // Writes what the recordings being written hold now, so that a reader of the files
    // (an export) sees their newest samples.
    void save_recordings_now();
    void set_player_pos(uint _datetime);
    void set_player_speed(uint _speed);
    void enable_play_playeer(bool _b_enable);
    void step_player();
    void remove_file_data(uint _dt);

protected slots:
    void sl_rescan_available_files();

private:
    // One trawl sensor value with the hub's own receive time and validity.
    struct TrawlValue {
        float value = 0;
        bool valid = false;
        qint64 time = 0;
        bool show = false;
    };
    // The values at the chart marker or the player position.
    struct Snapshot {
        KoDataTensionStruct tension;
        KoPositionDataNmeaStruct position;
        KoSpeedDataNmeaStruct speed;
        KoCourseDataNmeaStruct course;
        bool trawl_valid = false;
        float up_rope = 0;
        float reveal = 0;
        float hor_reveal = 0;
        float port_door = 0;
        float starboard_door = 0;
    };
    // The instruments a shown recording has values of, since the snapshot began: their
    // readouts stay shown while the snapshot lasts, and no longer. The live flags are
    // the instruments': a recording never raises them.
    struct RecordedShows {
        bool position = false;
        bool speed = false;
        bool course = false;
        bool hor_reveal = false;
        bool port_door = false;
        bool starboard_door = false;
    };
    struct BottomPoint {
        bool valid = false;
        qint64 time = 0;
        float value = 0;
    };

    // 2^-23: a recorded value below it counts as none.
    static constexpr float smallest_magnitude = 1.1920929e-7f;

    qint64 now() const { return m_clock(); }
    // Tension, bottom depth, trawl: the order every call to all three keeps.
    std::array<KoControllerBase*, 3> controllers() const;
    bool is_stale(bool valid, qint64 time, qint64 now) const;
    bool shows_snapshot() const;
    const KoDataTensionStruct& shown_tension() const;
    const KoPositionDataNmeaStruct& shown_position() const;
    const KoSpeedDataNmeaStruct& shown_speed() const;
    const KoCourseDataNmeaStruct& shown_course() const;
    bool shown_trawl_validity(const TrawlValue& live) const;
    float manual_opening() const;

    // The steps of the update cycle, in the order it runs them.
    void expire_tension(qint64 now);
    void expire_navigation(qint64 now);
    void work_out_calculation_speed();
    void expire_sensors(qint64 now);
    std::optional<float> derive_bottom_point(qint64 now);
    std::optional<float> bottom_by_lag(qint64 now) const;
    void record_tension(qint64 now);
    void record_trawl(qint64 now);
    void record_bottom_point(qint64 now);
    void start_cleaner_when_due(qint64 now);
    void start_cleaner(qint64 now);
    void show_reset();
    void snapshot_from_recording(qint32 time);
    void snapshot_from_live();
    // Takes the values of the marker's second (recorded or live, by the shown copy) and
    // tells every reader of them.
    void show_marker_values();
    // A chunk came in from its file: the recorded second on show may be in it. Looked up
    // once in the next pass of the event loop for all the chunks that came in meanwhile.
    void refresh_recorded_values();
    void report_live_shown(bool was_shown);

    Clock m_clock;
    QTimer* m_update_timer = nullptr;
    QTimer* m_player_timer = nullptr;
    // The automatic depth range follows the marker a moment later, at most once per that
    // moment however fast the marker is dragged.
    QTimer* m_auto_range_timer = nullptr;
    KoControllerData* m_tension_controller = nullptr;
    KoDepthControllerData* m_depth_controller = nullptr;
    KoTrawlControllerData* m_trawl_controller = nullptr;
    std::unique_ptr<KoDemoRecordings> m_demo_recordings;
    bool m_demonstration = false;

    KoDataTensionStruct m_tension;
    KoPositionDataNmeaStruct m_position;
    KoSpeedDataNmeaStruct m_speed;
    KoCourseDataNmeaStruct m_course;
    KoDepthDataNmeaStruct m_sounder;
    // Receive times in full 64-bit seconds; the records carry only their low 32 bits.
    qint64 m_tension_time = 0;
    bool m_tension_received = false;
    qint64 m_position_time = 0;
    qint64 m_speed_time = 0;
    qint64 m_course_time = 0;
    qint64 m_sounder_time = 0;
    TrawlValue m_tw_depth;
    TrawlValue m_up_rope;
    TrawlValue m_reveal;
    TrawlValue m_hor_reveal;
    TrawlValue m_port_door;
    TrawlValue m_starboard_door;
    bool m_pos_show = false;
    bool m_speed_show = false;
    bool m_course_show = false;

    KoSounderHistory m_sounder_history;
    BottomPoint m_bottom;
    float m_calc_speed = 0;

    Snapshot m_snapshot;
    RecordedShows m_recorded_shows;
    qint64 m_current_second_show = 0;
    qint64 m_marker_time = 0;
    bool m_play_mode = false;
    // A sample went to a chart controller in the update cycle running now, and what the
    // last graphUpdate said of it.
    bool m_recorded_in_cycle = false;
    bool m_new_chart_data = true;
    float m_tw_graph_min = 0;
    float m_tw_graph_max = 25;
    // The shown window's end as last passed to the controllers.
    int m_show_to = 0;
    int m_marker_skip = 0;
    bool m_refresh_queued = false;
    bool m_saving = false;
    bool m_player_running = false;
    KoPlayerClock m_player_clock;

    // Retention cleaning: the four-hour period of the last clean and the cleaners that
    // have not reported their end.
    std::optional<qint64> m_clean_period;
    int m_cleaners_running = 0;
};
