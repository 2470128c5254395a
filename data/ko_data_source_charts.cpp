// The hub's chart half: attaching the controllers to the QML charts, the shown window and
// the depth range, the chart marker and its snapshot, keeping of recordings, playback and
// removal of recorded days. The live values and the update cycle are in ko_data_source.cpp.
#include "data/ko_data_source.h"

#include "data/ko_controller_data.h"
#include "data/ko_demo_recordings.h"
#include "data/ko_depth_controller_data.h"
#include "data/ko_trawl_controller_data.h"
#include "settings/ko_settings.h"
#include "settings/settings_keys.h"

#include <QDebug>
#include <QMetaMethod>
#include <QTimer>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 auto_range_span_seconds = 120;

// The cursor's report, as a C++ cursor or a QML one declares it.
QMetaMethod marker_signal(const QObject* cursor)
{
    const QMetaObject* meta = cursor->metaObject();
    for (const char* signature : {"sg_marker_time_changed(qint32)", "sg_marker_time_changed(int)"}) {
        const int index = meta->indexOfSignal(signature);
        if (index >= 0)
            return meta->method(index);
    }
    return QMetaMethod();
}

} // namespace

void KoDataSource::initialize(QObject* _p_chart, QAbstractAxis* _px_axis, QAbstractAxis* _py_axis)
{
    m_tension_controller->initialize(_p_chart, _px_axis, _py_axis);
}

void KoDataSource::initialize_depth(QObject* _p_chart, QAbstractAxis* _px_axis,
                                    QAbstractAxis* _py_axis)
{
    m_depth_controller->initialize(_p_chart, _px_axis, _py_axis);
    m_trawl_controller->initialize(_p_chart, _px_axis, _py_axis);
}

void KoDataSource::set_current_show_range(int _pos_from, int _pos_to)
{
    m_show_to = _pos_to;
    // The trawl and depth controllers share a time axis: both are cut before it moves.
    for (KoControllerBase* controller : controllers())
        controller->cut_to_window(_pos_from, _pos_to);
    for (KoControllerBase* controller : controllers())
        controller->move_to_window();
}

void KoDataSource::calc_tw_auto_range()
{
    const qint64 t = std::min<qint64>(m_current_second_show, m_show_to);
    float shallowest = 0;
    float deepest = 0;
    if (m_trawl_controller->min_max(t - auto_range_span_seconds, t, shallowest, deepest)) {
        m_tw_graph_min = std::max(0.0f, (std::floor(shallowest / 10.0f) - 1.0f) * 10.0f);
        m_tw_graph_max = (std::ceil((deepest - m_tw_graph_min) / 25.0f) + 1.0f) * 25.0f + m_tw_graph_min;
    } else {
        m_tw_graph_min = 0;
        m_tw_graph_max = (std::ceil(m_depth_controller->max_depth() / 25.0f) + 1.0f) * 25.0f;
    }
    emit twGraphRangeChanged();
}

void KoDataSource::set_connect_marker_pos(QObject* _p_cursor_item)
{
    if (!_p_cursor_item)
        return;
    const QMetaMethod report = marker_signal(_p_cursor_item);
    if (!report.isValid()) {
        qWarning().noquote() << QStringLiteral("KoDataSource::set_connect_marker_pos: курсор без сигнала "
                                               "sg_marker_time_changed");
        return;
    }
    const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("sl_marker_pos_changed(int)"));
    // Once per cursor: a second call must not double every report.
    connect(_p_cursor_item, report, this, slot, Qt::UniqueConnection);
}

void KoDataSource::pause_update()
{
    m_marker_skip = 1;
}

void KoDataSource::sl_marker_pos_changed(int _pos_marker)
{
    if (m_marker_skip > 0) {
        --m_marker_skip;
        return;
    }
    const bool live_was_shown = is_live_shown();
    m_marker_time = _pos_marker;
    if (settings_value(settings_key::auto_mode_graph).toBool() && !m_auto_range_timer->isActive())
        m_auto_range_timer->start();
    show_marker_values();
    report_live_shown(live_was_shown);
}

void KoDataSource::show_marker_values()
{
    if (shows_snapshot())
        snapshot_from_recording(qint32(m_marker_time));
    else
        snapshot_from_live();
    emit valid_horRevealChanged();
    emit valid_revealChanged();
    emit valid_posChanged();
    emit valid_speedChanged();
    emit valid_courseChanged();
    emit valid_trawlChanged();
    emit valid_sensorDepthPortChanged();
    emit valid_sensorDepthStarboardChanged();
    emit posChanged();
    emit speedChanged();
    emit courseChanged();
    emit sg_new_tension_data();
    emit sg_new_trawl_data();
}

void KoDataSource::refresh_recorded_values()
{
    // Each look-up walks the controllers' chunks: with thousands of small recordings
    // loading, one per chunk would hold the GUI thread for seconds.
    if (m_refresh_queued)
        return;
    m_refresh_queued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_refresh_queued = false;
            if (shows_snapshot() && m_marker_time > 0)
                show_marker_values();
        },
        Qt::QueuedConnection);
}

void KoDataSource::snapshot_from_recording(qint32 time)
{
    const qint64 t = now();
    KoTensionSample values;
    values.time = time;
    if (m_tension_controller->value_at(values)) {
        m_snapshot.tension = values.tension;
        m_snapshot.position = values.position;
        m_snapshot.speed = values.speed;
        m_snapshot.course = values.course;
        m_snapshot.speed.time = qint32(t);
        m_snapshot.speed.valid = true;
    } else {
        // Nothing recorded at that second (or its chunk still loading): no value at all,
        // not the lengths or the track of another moment.
        m_snapshot.tension = {};
        m_snapshot.position = {};
        m_snapshot.speed = {};
        m_snapshot.course = {};
    }
    KoTrawlSample trawl;
    trawl.time = time;
    if (m_trawl_controller->value_at(trawl)) {
        m_snapshot.trawl_valid = trawl.valid;
        m_snapshot.up_rope = trawl.headrope_depth;
        m_snapshot.reveal = trawl.opening;
        m_snapshot.hor_reveal = trawl.hor_opening;
        m_snapshot.port_door = trawl.port_door_depth;
        m_snapshot.starboard_door = trawl.starboard_door_depth;
    } else {
        const Snapshot nothing;
        m_snapshot.trawl_valid = false;
        m_snapshot.up_rope = nothing.up_rope;
        m_snapshot.reveal = nothing.reveal;
        m_snapshot.hor_reveal = nothing.hor_reveal;
        m_snapshot.port_door = nothing.port_door;
        m_snapshot.starboard_door = nothing.starboard_door;
    }
    m_recorded_shows.position |= m_snapshot.position.valid;
    m_recorded_shows.speed |= m_snapshot.speed.valid;
    m_recorded_shows.course |= m_snapshot.course.valid;
    // A recorded door or spread value shows its instrument's readout.
    const auto recorded = [](float value) { return std::fabs(value) >= smallest_magnitude; };
    m_recorded_shows.hor_reveal |= recorded(m_snapshot.hor_reveal);
    m_recorded_shows.port_door |= recorded(m_snapshot.port_door);
    m_recorded_shows.starboard_door |= recorded(m_snapshot.starboard_door);
}

void KoDataSource::snapshot_from_live()
{
    m_recorded_shows = RecordedShows{};
    m_snapshot.tension = m_tension;
    m_snapshot.position = m_position;
    m_snapshot.speed = m_speed;
    m_snapshot.course = m_course;
    m_snapshot.trawl_valid = m_up_rope.valid;
    m_snapshot.up_rope = m_up_rope.value;
    m_snapshot.reveal = m_reveal.value;
    m_snapshot.hor_reveal = m_hor_reveal.value;
    m_snapshot.port_door = m_port_door.value;
    m_snapshot.starboard_door = m_starboard_door.value;
}

void KoDataSource::enable_save(bool _b_save)
{
    m_saving = _b_save;
    for (KoControllerBase* controller : controllers())
        controller->enable_save(_b_save);
}

void KoDataSource::enable_play(bool _b_play)
{
    const bool live_was_shown = is_live_shown();
    if (_b_play) {
        m_play_mode = true;
        // Until a recording is chosen nothing is shown: never the live values under the
        // playback band.
        m_snapshot = Snapshot{};
        show_reset();
        emit valid_revealChanged();
        emit valid_trawlChanged();
        emit posChanged();
        emit speedChanged();
        emit courseChanged();
        emit sg_new_tension_data();
        emit sg_new_trawl_data();
        emit playModeChanged();
    } else {
        m_play_mode = false;
        m_player_running = false;
        m_player_timer->stop();
        m_current_second_show = now();
        snapshot_from_live();
        emit valid_revealChanged();
        show_reset();
        emit valid_trawlChanged();
        emit posChanged();
        emit speedChanged();
        emit courseChanged();
        emit sg_new_tension_data();
        emit sg_new_trawl_data();
        m_new_chart_data = true;
        emit graphUpdate();
        emit playModeChanged();
    }
    report_live_shown(live_was_shown);
}

QStringList KoDataSource::get_play_files()
{
    return m_tension_controller->get_play_files();
}

QVariantList KoDataSource::get_play_list()
{
    QVariantList list;
    const KoChunkBase* recording = m_tension_controller->current_chunk();
    if (recording && recording->sample_count() > 0) {
        list.append(QVariantMap{{QStringLiteral("time"), double(recording->start_time())},
                                {QStringLiteral("recording"), true},
                                {QStringLiteral("demonstration"), is_demonstration_recording(recording->start_time())}});
    }
    for (const QString& file : m_tension_controller->get_play_files()) {
        list.append(QVariantMap{{QStringLiteral("time"), file.toDouble()},
                                {QStringLiteral("recording"), false},
                                {QStringLiteral("demonstration"), is_demonstration_recording(file.toInt())}});
    }
    return list;
}

double KoDataSource::play_file_end(uint _dt)
{
    return double(m_tension_controller->chunk_span_end(int(_dt)));
}

void KoDataSource::save_recordings_now()
{
    for (KoControllerBase* controller : controllers()) {
        if (KoChunkBase* recording = controller->current_chunk(); recording && recording->has_unsaved())
            recording->save_data();
    }
}

void KoDataSource::set_player_pos(uint _datetime)
{
    const bool live_was_shown = is_live_shown();
    m_current_second_show = _datetime;
    m_marker_time = _datetime;
    m_player_clock.set_position(_datetime);
    // The chosen second's recorded values at once, before Play and whether or not the
    // cursor reports it.
    show_marker_values();
    m_new_chart_data = true;
    emit graphUpdate();
    report_live_shown(live_was_shown);
}

void KoDataSource::set_player_speed(uint _speed)
{
    m_player_clock.set_speed(_speed);
}

void KoDataSource::enable_play_playeer(bool _b_enable)
{
    m_player_running = _b_enable;
    if (_b_enable)
        m_player_timer->start();
    else
        m_player_timer->stop();
}

void KoDataSource::step_player()
{
    m_player_clock.tick();
    m_current_second_show = m_player_clock.seconds();
    m_new_chart_data = true;
    emit graphUpdate();
}

void KoDataSource::remove_file_data(uint _dt)
{
    // The trawl and depth chunks of a recording start a moment after its tension chunk,
    // or later within it: those of its kind that lie wholly in its span go with it. One
    // that runs on past its end, or was kept while it was not, belongs to more than it.
    const qint64 end = m_tension_controller->chunk_span_end(int(_dt));
    const bool kept = m_tension_controller->is_kept_recording(int(_dt));
    m_tension_controller->remove_file_data(int(_dt));
    const std::vector<int>& times = m_tension_controller->available_times();
    if (!std::binary_search(times.begin(), times.end(), int(_dt)))
        m_demo_recordings->forget(int(_dt));
    for (KoControllerBase* alongside : {static_cast<KoControllerBase*>(m_depth_controller),
                                        static_cast<KoControllerBase*>(m_trawl_controller)}) {
        alongside->remove_file_data(int(_dt));
        alongside->remove_files_within(_dt, end, kept);
    }
}

void KoDataSource::sl_rescan_available_files()
{
    if (QObject* cleaner = sender()) {
        cleaner->deleteLater();
        --m_cleaners_running;
    }
    for (KoControllerBase* controller : controllers())
        controller->rescan_available_files();
}
