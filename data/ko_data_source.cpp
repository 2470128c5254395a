// The hub's live half: construction, the packet slots, the shown values and the update
// cycle that expires and records them. Charts, marker and playback are in
// ko_data_source_charts.cpp.
#include "data/ko_data_source.h"

#include "data/ko_controller_data.h"
#include "data/ko_demo_recordings.h"
#include "data/ko_depth_controller_data.h"
#include "data/ko_log_cleaner.h"
#include "data/ko_trawl_controller_data.h"
#include "data/ko_value_format.h"
#include "settings/ko_settings.h"
#include "settings/settings_keys.h"

#include <QAbstractAxis>
#include <QAbstractSeries>
#include <QDateTime>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Counted in whole seconds and exclusive: a value received at 100 still holds at 105 and is stale
// at 106.
constexpr qint64 stale_after_seconds = 5;
constexpr int first_cycle_delay_ms = 1000;
constexpr int auto_range_delay_ms = 1000;
constexpr int default_update_period_ms = 3000;
constexpr qint64 clean_period_seconds = 14400;  // every four hours
constexpr float knots_to_metres_per_second = 0.514f;
constexpr int shortest_warp_for_lag = 9;  // metres; with a warp this short the trawl is under the vessel

// A number setting as float. A key no store holds reads 0, as every reader does; a value
// that is there but is no finite number (text, null, NaN from a hand-edited file) gives
// the key's default, so it never reaches a comparison or a recording.
float number_setting(QLatin1String key, float fallback)
{
    const QVariant value = settings_value(key);
    if (!value.isValid())
        return 0;
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Finiteness is tested on the float, because a number such as 1e300 is finite as a double but
    // not after narrowing.
    if (!ok || value.isNull() || !std::isfinite(float(number)))
        return fallback;
    return float(number);
}

float manual_speed_setting()
{
    // The 5 covers a stored value that cannot be used; an absent key gives 0, which
    // work_out_calculation_speed() treats as standing still.
    return number_setting(settings_key::manual_speed, 5);
}

int update_period_ms()
{
    bool ok = false;
    const int period = settings_value(settings_key::period_update_log_msec).toInt(&ok);
    // KoControllerBase::gap_seconds() applies the same limits to this setting. The two have to
    // agree, or an ordinary wait between two cycles could be taken for a gap and split the
    // recording.
    return ok && period > 100 ? period : default_update_period_ms;
}

QString base_folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString tension_folder()
{
    // The closing slash is needed: the controllers append the start time directly to the folder to
    // build a file path.
    return base_folder() + QStringLiteral("/");
}

QString depth_folder()
{
    return base_folder() + QStringLiteral("/depth_trawl/");
}

QString trawl_folder()
{
    return base_folder() + QStringLiteral("/ropes_trawl/");
}

} // namespace

KoDataSource::KoDataSource(QObject* parent)
    : QObject(parent)
    , m_clock([] { return QDateTime::currentSecsSinceEpoch(); })
    , m_update_timer(new QTimer(this))
    , m_player_timer(new QTimer(this))
    , m_auto_range_timer(new QTimer(this))
{
    m_update_timer->setObjectName(QStringLiteral("update_timer"));
    m_player_timer->setObjectName(QStringLiteral("player_timer"));
    m_auto_range_timer->setSingleShot(true);
    m_auto_range_timer->setInterval(auto_range_delay_ms);
    connect(m_auto_range_timer, &QTimer::timeout, this, &KoDataSource::calc_tw_auto_range);
    // The controllers have to exist before the connections below, the first update cycle and the
    // cleaner's rescan, which all go through them.
    m_tension_controller = new KoControllerData(tension_folder(), this);
    m_depth_controller = new KoDepthControllerData(depth_folder(), this);
    m_trawl_controller = new KoTrawlControllerData(trawl_folder(), this);
    // The callback tells whether a tension recording with that start time is listed. The binary
    // search relies on available_times() being ascending.
    m_demo_recordings = std::make_unique<KoDemoRecordings>(tension_folder(), [this](int start) {
        const std::vector<int>& times = m_tension_controller->available_times();
        return std::binary_search(times.begin(), times.end(), start);
    });
    connect(m_tension_controller, &KoControllerBase::sg_update_chart, this, &KoDataSource::refresh_recorded_values);
    connect(m_tension_controller, &KoControllerBase::sg_save_failed, this, &KoDataSource::sg_recording_not_saved);
    connect(m_depth_controller, &KoControllerBase::sg_save_failed, this, &KoDataSource::sg_recording_not_saved);
    connect(m_trawl_controller, &KoControllerBase::sg_save_failed, this, &KoDataSource::sg_recording_not_saved);
    connect(m_trawl_controller, &KoControllerBase::sg_update_chart, this, &KoDataSource::refresh_recorded_values);
    // Registered under names without the namespace, so that the meta-object system can resolve
    // signatures that spell the chart types this way.
    qRegisterMetaType<QtCharts::QAbstractSeries*>("QAbstractSeries *");
    qRegisterMetaType<QtCharts::QAbstractAxis*>("QAbstractAxis *");
    connect(m_update_timer, &QTimer::timeout, this, &KoDataSource::update_data);
    connect(m_player_timer, &QTimer::timeout, this, &KoDataSource::step_player);
    m_player_timer->setInterval(KoPlayerClock::tick_ms);
    m_update_timer->setInterval(update_period_ms());
    m_update_timer->start();
    // With the hub as context: a hub destroyed within the first second is never called.
    QTimer::singleShot(first_cycle_delay_ms, this, &KoDataSource::update_data);
    start_cleaner(now());
}

KoDataSource::~KoDataSource()
{
    // The controllers write their chunks; the cleaners stop after the file at hand.
    delete m_trawl_controller;
    // QObject would delete these children only after the hub's own members are gone, while a
    // controller's clock may read m_clock. Deleting them here keeps that member alive until their
    // chunks are written.
    delete m_depth_controller;
    delete m_tension_controller;
}

void KoDataSource::save_recordings()
{
    // Each call first waits for the saves its writer already has, then writes what loaded chunks
    // still hold, so this blocks the caller for all three folders in turn.
    m_tension_controller->save_now();
    m_depth_controller->save_now();
    m_trawl_controller->save_now();
}

void KoDataSource::set_clock(Clock clock)
{
    m_clock = std::move(clock);
    // The controllers get a call back into the hub and not a copy of the clock, so sample times
    // and the periodic save keep counting on the same clock.
    for (KoControllerBase* controller : controllers())
        controller->set_clock([this] { return m_clock(); });
}

std::array<KoControllerBase*, 3> KoDataSource::controllers() const
{
    return {m_tension_controller, m_depth_controller, m_trawl_controller};
}

bool KoDataSource::is_stale(bool valid, qint64 time, qint64 now) const
{
    // A value that is already invalid is not stale, so each expiry acts once per loss and does not
    // repeat its signal in every cycle.
    return valid && time + stale_after_seconds < now;
}

bool KoDataSource::shows_snapshot() const
{
    // Live values are shown when the marker stands on the shown second and playback is off.
    // Otherwise the shown_ getters read m_snapshot, while packets go on updating the live members
    // unseen.
    return m_current_second_show != m_marker_time || m_play_mode;
}

const KoDataTensionStruct& KoDataSource::shown_tension() const
{
    return shows_snapshot() ? m_snapshot.tension : m_tension;
}

const KoPositionDataNmeaStruct& KoDataSource::shown_position() const
{
    return shows_snapshot() ? m_snapshot.position : m_position;
}

const KoSpeedDataNmeaStruct& KoDataSource::shown_speed() const
{
    return shows_snapshot() ? m_snapshot.speed : m_speed;
}

const KoCourseDataNmeaStruct& KoDataSource::shown_course() const
{
    return shows_snapshot() ? m_snapshot.course : m_course;
}

bool KoDataSource::shown_trawl_validity(const TrawlValue& live) const
{
    // The snapshot has one flag for the whole trawl sample, whereas live values each have their
    // own. With a snapshot shown, the trawl validity getters therefore all answer alike.
    return shows_snapshot() ? m_snapshot.trawl_valid : live.valid;
}

float KoDataSource::manual_opening() const
{
    return number_setting(settings_key::trawl_reveal_port_manual_value, 10);
}

// ---- packets ----

void KoDataSource::sl_tensor_packet(KoDataTensionStruct _m_data)
{
    const qint64 t = now();
    m_tension = _m_data;
    m_tension_time = t;
    // Expiry leaves this set: expire_tension() zeroes the loads and block speeds but keeps the
    // lengths, so they still count as known after the meter falls silent.
    m_tension_received = true;
    // Set after the copy, which would otherwise overwrite the time and the flag with the packet's
    // own.
    m_tension.time = qint32(t);
    m_tension.valid = true;
    emit sg_new_tension_data();
}

void KoDataSource::sl_position_packet(KoPositionDataNmeaStruct _m_data)
{
    const qint64 t = now();
    m_position = _m_data;
    m_position_time = t;
    m_position.time = qint32(t);
    if (!m_position.valid) {
        m_position.valid = true;
        m_pos_show = true;
        emit valid_posChanged();
    }
    emit posChanged();
}

void KoDataSource::sl_speed_packet(KoSpeedDataNmeaStruct _m_data)
{
    const qint64 t = now();
    m_speed = _m_data;
    m_speed_time = t;
    m_speed.time = qint32(t);
    if (!m_speed.valid) {
        m_speed.valid = true;
        m_speed_show = true;
        emit valid_speedChanged();
    }
    emit speedChanged();
}

void KoDataSource::sl_course_packet(KoCourseDataNmeaStruct _m_data)
{
    const qint64 t = now();
    m_course = _m_data;
    m_course_time = t;
    m_course.time = qint32(t);
    if (!m_course.valid) {
        m_course.valid = true;
        m_course_show = true;
        emit valid_courseChanged();
    }
    emit courseChanged();
}

void KoDataSource::sl_sounder_depth_packet(KoDepthDataNmeaStruct _m_data)
{
    const qint64 t = now();
    m_sounder = _m_data;
    m_sounder_time = t;
    m_sounder.time = qint32(t);
    m_sounder.valid = true;
    // Kept with its time because bottom_by_lag() asks later what the sounder read when the vessel
    // was where the trawl is now.
    m_sounder_history.append(t, m_sounder.depth);
}

void KoDataSource::sl_tw_depth_packet(KoTWDepthDataNmeaStruct _m_data)
{
    // No signal goes out here: derive_bottom_point() picks the value up in the next cycle and adds
    // it to the headrope depth.
    m_tw_depth.value = _m_data.value;
    m_tw_depth.time = now();
    m_tw_depth.valid = true;
}

void KoDataSource::sl_tw_up_packet(KoTwSurfaceHeadDataNmeaStruct _m_data)
{
    m_up_rope.value = _m_data.value;
    m_up_rope.time = now();
    // The show-flag reset leaves the headrope valid (the bottom test and the trawl
    // recording go on with it), so its flag comes back with the next packet on its own.
    if (!m_up_rope.valid || !m_up_rope.show) {
        m_up_rope.valid = true;
        m_up_rope.show = true;
        emit valid_trawlChanged();
    }
    emit sg_new_trawl_data();
}

void KoDataSource::sl_tw_reveal_packet(KoTWRevealDataNmeaStruct _m_data)
{
    m_reveal.value = _m_data.value;
    m_reveal.time = now();
    // Only the value was copied, so the flag still tells the state before this packet and the
    // validity signal goes out on a return, not with every packet.
    if (!m_reveal.valid) {
        m_reveal.valid = true;
        emit valid_revealChanged();
    }
    emit sg_new_trawl_data();
}

void KoDataSource::sl_tw_hor_reveal_packet(KoTWHorRevealDataNmeaStruct _m_data)
{
    m_hor_reveal.value = _m_data.value;
    m_hor_reveal.time = now();
    if (!m_hor_reveal.valid) {
        m_hor_reveal.valid = true;
        m_hor_reveal.show = true;
        emit valid_horRevealChanged();
    }
    emit sg_new_trawl_data();
}

void KoDataSource::sl_tw_sensor_depth_packet(KoTWSensorDepthDataNmeaStruct _m_data)
{
    // Side 0 is the port door and side 1 the starboard one; a packet with another side changes
    // neither.
    if (_m_data.side == 0 || _m_data.side == 1) {
        TrawlValue& door = _m_data.side == 0 ? m_port_door : m_starboard_door;
        door.value = _m_data.value;
        door.time = now();
        if (!door.valid) {
            door.valid = true;
            door.show = true;
            if (_m_data.side == 0)
                emit valid_sensorDepthPortChanged();
            else
                emit valid_sensorDepthStarboardChanged();
        }
    }
    emit sg_new_trawl_data();
}

void KoDataSource::set_demonstration(bool demonstration)
{
    // Setting the same mode again must not split the recordings. A real change ends the current
    // chunks, so one chunk holds samples of one mode and can be marked as a whole by its start
    // time.
    if (m_demonstration == demonstration)
        return;
    m_demonstration = demonstration;
    for (KoControllerBase* controller : controllers())
        controller->start_new_chunk();
}

bool KoDataSource::is_demonstration_recording(int dt) const
{
    return m_demo_recordings->contains(dt);
}

void KoDataSource::sl_switch_demo_mode()
{
    // Another source from now on: its samples go into chunks of their own.
    for (KoControllerBase* controller : controllers())
        controller->start_new_chunk();
    show_reset();
    // show_reset() clears the headrope's show flag without announcing it, so the signal is sent
    // here.
    emit valid_trawlChanged();
}

void KoDataSource::show_reset()
{
    m_recorded_shows = RecordedShows{};
    m_pos_show = false;
    m_speed_show = false;
    m_course_show = false;
    // Validity has to go together with the show flag: the packet slots of these three raise the
    // flag only on the step from invalid to valid, so a value left valid would stay hidden.
    for (TrawlValue* value : {&m_hor_reveal, &m_port_door, &m_starboard_door}) {
        value->show = false;
        value->valid = false;
    }
    m_reveal.valid = false;
    m_up_rope.show = false;
    emit valid_posChanged();
    emit valid_speedChanged();
    emit valid_courseChanged();
    emit valid_horRevealChanged();
    emit valid_sensorDepthPortChanged();
    emit valid_sensorDepthStarboardChanged();
}

// ---- shown values ----

bool KoDataSource::is_valid_pos() const
{
    return shown_position().valid;
}

QString KoDataSource::latitude() const
{
    return KoValueFormat::latitude(shown_position().latitude);
}

QString KoDataSource::longitude() const
{
    return KoValueFormat::longitude(shown_position().longitude);
}

bool KoDataSource::is_valid_speed() const
{
    return shown_speed().valid;
}

QString KoDataSource::speed() const
{
    return QStringLiteral("%1 ").arg(KoValueFormat::tenths(shown_speed().speed)) + tr("kn");
}

bool KoDataSource::is_valid_course() const
{
    return shown_course().valid;
}

QString KoDataSource::course() const
{
    return QStringLiteral("%1 °").arg(KoValueFormat::tenths(shown_course().course));
}

bool KoDataSource::is_valid_trawl_hor_reveal() const
{
    return shown_trawl_validity(m_hor_reveal);
}

bool KoDataSource::is_valid_trawl_port_sensor_depth() const
{
    return shown_trawl_validity(m_port_door);
}

bool KoDataSource::is_valid_trawl_starboard_sensor_depth() const
{
    return shown_trawl_validity(m_starboard_door);
}

bool KoDataSource::is_valid_trawl_reveal() const
{
    return shown_trawl_validity(m_reveal);
}

bool KoDataSource::is_valid_trawl_up_rope() const
{
    return shown_trawl_validity(m_up_rope);
}

bool KoDataSource::is_valid_tension() const
{
    return shown_tension().valid;
}

bool KoDataSource::are_lengths_known() const
{
    // Live, a single packet received at some time is enough; a snapshot goes by the validity of
    // its own tension sample.
    return shows_snapshot() ? m_snapshot.tension.valid : m_tension_received;
}

float KoDataSource::get_l_tension()
{
    // Stored in thousandths of the unit returned: 2500 comes out as 2.5.
    return float(shown_tension().l_tension) / 1000.0f;
}

float KoDataSource::get_r_tension()
{
    return float(shown_tension().r_tension) / 1000.0f;
}

float KoDataSource::get_l_length()
{
    return shown_tension().l_length;
}

float KoDataSource::get_r_length()
{
    return shown_tension().r_length;
}

float KoDataSource::get_l_block_speed()
{
    return shown_tension().l_block_speed;
}

float KoDataSource::get_r_block_speed()
{
    return shown_tension().r_block_speed;
}

float KoDataSource::get_ship_speed() const
{
    return shown_speed().speed;
}

float KoDataSource::get_trawl_up_rope()
{
    return shows_snapshot() ? m_snapshot.up_rope : m_up_rope.value;
}

float KoDataSource::get_trawl_reveal()
{
    if (shows_snapshot())
        return m_snapshot.reveal;
    // Without a fresh sensor value the opening set by hand stands in. Recordings need no such step
    // when read, since derive_bottom_point() puts the manual opening into m_reveal before the
    // trawl sample is recorded.
    return m_reveal.valid ? m_reveal.value : manual_opening();
}

float KoDataSource::get_trawl_hor_reveal()
{
    return shows_snapshot() ? m_snapshot.hor_reveal : m_hor_reveal.value;
}

float KoDataSource::get_trawl_port_sensor_depth()
{
    return shows_snapshot() ? m_snapshot.port_door : m_port_door.value;
}

float KoDataSource::get_trawl_starboard_sensor_depth()
{
    return shows_snapshot() ? m_snapshot.starboard_door : m_starboard_door.value;
}

float KoDataSource::get_live_l_tension()
{
    // The get_live_ getters bypass the snapshot and follow the meter even while the marker or
    // playback shows another time.
    return float(m_tension.l_tension) / 1000.0f;
}

float KoDataSource::get_live_r_tension()
{
    return float(m_tension.r_tension) / 1000.0f;
}

float KoDataSource::get_live_l_length()
{
    return m_tension.l_length;
}

float KoDataSource::get_live_r_length()
{
    return m_tension.r_length;
}

float KoDataSource::get_live_l_block_speed()
{
    return m_tension.l_block_speed;
}

float KoDataSource::get_live_r_block_speed()
{
    return m_tension.r_block_speed;
}

bool KoDataSource::is_warning_trawl_depth()
{
    if (!settings_value(settings_key::trawl_bottom_alarm).toBool())
        return false;
    if (!m_bottom.valid || !m_up_rope.valid)
        return false;
    // The trawl's lowest point is the headrope depth plus the opening. With the bottom at 100, the
    // headrope at 80 and an opening of 14, the clearance is 6 and a limit of 5 stays quiet; an
    // opening of 15 leaves exactly 5 and warns. Live values are used, whatever the screen shows.
    const float clearance = m_bottom.value - (m_up_rope.value + m_reveal.value);
    return number_setting(settings_key::trawl_bottom_alarm_val, 5) >= clearance;
}

// ---- update cycle ----

void KoDataSource::update_data()
{
    // Taken before the cycle changes anything, so that report_live_shown() can compare at the end
    // and signal a change once.
    const bool live_was_shown = is_live_shown();
    const qint64 t = now();
    m_recorded_in_cycle = false;
    start_cleaner_when_due(t);
    // Expiry comes before recording, so a meter that has just been lost adds no further sample
    // with its last loads.
    expire_tension(t);
    expire_navigation(t);
    // Has to follow expire_navigation(), so that a stale speed gives way to the manual one, and
    // precede record_tension() and derive_bottom_point(), which both use the result.
    work_out_calculation_speed();
    expire_sensors(t);
    record_tension(t);

    // Besides returning a depth, this call expires the headrope and records the trawl sample, so
    // it is needed in every cycle even when no bottom comes out of it.
    if (const std::optional<float> bottom = derive_bottom_point(t)) {
        m_bottom.value = *bottom;
        m_bottom.time = t;
        m_bottom.valid = true;
        record_bottom_point(t);
        emit sg_new_trawl_depth_data();
    }
    // A cycle without a new point keeps the last bottom until it is stale, so a short dropout does
    // not silence the depth alarm.
    if (is_stale(m_bottom.valid, m_bottom.time, t))
        m_bottom.valid = false;

    // Playback holds back only the shown second and the chart update; expiry and recording above
    // go on.
    if (!m_play_mode) {
        // A marker on the present rides with it: the screen stays live whether or not
        // the cursor's report of the new second is taken (a pause skips one).
        const bool marker_on_present = m_marker_time == m_current_second_show;
        m_current_second_show = t;
        if (marker_on_present)
            m_marker_time = t;
        // Set before graphUpdate(), so that whoever handles the signal directly already reads
        // whether this cycle recorded a sample.
        m_new_chart_data = m_recorded_in_cycle;
        emit graphUpdate();
    }
    report_live_shown(live_was_shown);
}

void KoDataSource::report_live_shown(bool was_shown)
{
    if (is_live_shown() != was_shown)
        emit liveShownChanged();
}

void KoDataSource::start_cleaner_when_due(qint64 now)
{
    // Once per four-hour period, whichever second of it the cycle lands on; the cleaner
    // of the construction covers the period the first cycle runs in.
    const qint64 period = now / clean_period_seconds;
    // The division drops the remainder: second 86399 lies in period 5 and 86400 in period 6. The
    // first cycle just notes its period.
    if (!m_clean_period) {
        m_clean_period = period;
        return;
    }
    // While a cleaner is still running the new period is not noted, so its cleaning is put off to
    // a later cycle and not skipped.
    if (period == *m_clean_period || m_cleaners_running > 0)
        return;
    m_clean_period = period;
    start_cleaner(now);
}

void KoDataSource::start_cleaner(qint64 now)
{
    const unsigned long long retention = KoLogCleaner::retention_seconds_for(settings_value(settings_key::saving_log_days));
    auto* cleaner = new KoLogCleaner(tension_folder(), trawl_folder(), depth_folder(), now, retention, this);
    ++m_cleaners_running;
    // Queued, so the listing, which belongs to the GUI thread, is rebuilt from the hub's event
    // loop wherever the cleaner emits its signal.
    connect(cleaner, &KoLogCleaner::sg_finished, this, &KoDataSource::sl_rescan_available_files,
            Qt::QueuedConnection);
}

void KoDataSource::record_tension(qint64 now)
{
    if (!m_tension.valid)
        return;
    KoTensionSample sample;
    sample.time = qint32(now);
    sample.tension = m_tension;
    sample.position = m_position;
    sample.speed = m_speed;
    // The sample stores the speed used for calculation, not the one received, and marks it valid
    // even when it is the manual setting or zero.
    sample.speed.valid = true;
    sample.speed.time = qint32(now);
    sample.speed.speed = m_calc_speed;
    sample.course = m_course;
    m_tension_controller->add_sample(sample);
    // Asked after add_sample(), which may have begun a new chunk: the mark belongs to the chunk
    // current now. There may be none, since a chunk cannot be created for every time.
    if (const KoChunkBase* recording = m_tension_controller->current_chunk())
        m_demo_recordings->note(recording->start_time(), m_demonstration);
    m_recorded_in_cycle = true;
    emit sg_tension_recorded(sample);
}

void KoDataSource::record_trawl(qint64 now)
{
    KoTrawlSample sample;
    sample.time = qint32(now);
    sample.valid = true;
    // The headrope packet's arrival, not the cycle's time. The same packet is recorded again in
    // each cycle until it is stale, so this can lie up to five seconds before the sample's time.
    sample.receive_time = qint32(m_up_rope.time);
    sample.headrope_depth = m_up_rope.value;
    sample.opening = m_reveal.value;
    sample.hor_opening = m_hor_reveal.value;
    sample.port_door_depth = m_port_door.value;
    sample.starboard_door_depth = m_starboard_door.value;
    m_trawl_controller->add_sample(sample);
    m_recorded_in_cycle = true;
}

void KoDataSource::record_bottom_point(qint64 now)
{
    KoDepthSample sample;
    sample.time = qint32(now);
    sample.valid = true;
    // The bottom point is worked out in this cycle and has no packet of its own, so both times are
    // the same.
    sample.receive_time = qint32(now);
    sample.depth = m_bottom.value;
    m_depth_controller->add_sample(sample);
    m_recorded_in_cycle = true;
}

void KoDataSource::expire_tension(qint64 now)
{
    if (!is_stale(m_tension.valid, m_tension_time, now))
        return;
    // Loads and block speeds drop to zero, but the lengths stay: bottom_by_lag() goes on working
    // with the warp last reported.
    m_tension.valid = false;
    m_tension.l_tension = 0;
    m_tension.r_tension = 0;
    m_tension.l_block_speed = 0;
    m_tension.r_block_speed = 0;
    // The meter is lost: what it sends when it is back is another stretch, drawn apart
    // from this one however soon it comes.
    m_tension_controller->start_new_chunk();
    emit sg_new_tension_data();
}

void KoDataSource::expire_navigation(qint64 now)
{
    if (is_stale(m_position.valid, m_position_time, now)) {
        m_position.valid = false;
        emit valid_posChanged();
    }
    if (is_stale(m_speed.valid, m_speed_time, now)) {
        m_speed.valid = false;
        emit valid_speedChanged();
    }
}

void KoDataSource::work_out_calculation_speed()
{
    const float speed = m_speed.valid ? m_speed.speed : manual_speed_setting();
    // Less than one knot counts as standing still: 0.9 becomes 0 and 1.0 stays.
    // derive_bottom_point() then reads the sounder directly, and the lag is not divided by a speed
    // close to zero.
    m_calc_speed = speed >= 1.0f ? speed : 0.0f;
}

void KoDataSource::expire_sensors(qint64 now)
{
    if (is_stale(m_course.valid, m_course_time, now)) {
        m_course.valid = false;
        emit valid_courseChanged();
    }
    if (is_stale(m_sounder.valid, m_sounder_time, now)) {
        m_sounder.valid = false;
        // The history goes with the sounder, so that bottom_by_lag() cannot answer with depths
        // from before the break.
        m_sounder_history.clear();
    }
    if (is_stale(m_tw_depth.valid, m_tw_depth.time, now))
        m_tw_depth.valid = false;
    // Has to run before derive_bottom_point(), which replaces the opening with the manual one once
    // this flag is down.
    if (is_stale(m_reveal.valid, m_reveal.time, now)) {
        m_reveal.valid = false;
        emit valid_revealChanged();
    }
    if (is_stale(m_hor_reveal.valid, m_hor_reveal.time, now)) {
        m_hor_reveal.valid = false;
        emit valid_horRevealChanged();
    }
    if (is_stale(m_port_door.valid, m_port_door.time, now)) {
        m_port_door.valid = false;
        emit valid_sensorDepthPortChanged();
    }
    if (is_stale(m_starboard_door.valid, m_starboard_door.time, now)) {
        m_starboard_door.valid = false;
        emit valid_sensorDepthStarboardChanged();
    }
}

std::optional<float> KoDataSource::derive_bottom_point(qint64 now)
{
    // In the cycle that finds the headrope stale the other branch is skipped, so no trawl sample
    // is recorded from the old depth.
    if (is_stale(m_up_rope.valid, m_up_rope.time, now)) {
        m_up_rope.valid = false;
        emit valid_trawlChanged();
    } else if (m_up_rope.valid) {
        // The value is replaced but the flag stays down: the recording and the bottom alarm work
        // with the manual opening, while the validity getter still tells that it was not measured.
        if (!m_reveal.valid)
            m_reveal.value = manual_opening();
        record_trawl(now);
        emit sg_new_trawl_data();
        // A reading from the trawl itself takes precedence over the sounder: a headrope at 80 with
        // 20 below it puts the bottom at 100.
        if (m_tw_depth.valid)
            return m_up_rope.value + m_tw_depth.value;
    }
    const float v = m_calc_speed * knots_to_metres_per_second;
    // Standing still, or with either warp at 9 metres or less, the trawl is taken to be under the
    // vessel, so the sounder's present depth is the bottom. Without a valid sounder there is no
    // point in this cycle.
    if (std::fabs(v) < smallest_magnitude || m_tension.l_length <= shortest_warp_for_lag
        || m_tension.r_length <= shortest_warp_for_lag) {
        if (m_sounder.valid)
            return m_sounder.depth;
        return std::nullopt;
    }
    return bottom_by_lag(now);
}

std::optional<float> KoDataSource::bottom_by_lag(qint64 now) const
{
    if (!m_up_rope.valid)
        return std::nullopt;
    const float v = m_calc_speed * knots_to_metres_per_second;
    // The warp is the slanted side of a right triangle and the headrope depth the upright one; the
    // product of both lengths serves as the warp squared. With warps of 500 and a depth of 300,
    // 250000 less 90000 leaves 160000, a distance of 400 metres. At 4 knots, 2.056 m/s, that is a
    // lag of 194 whole seconds.
    const double radicand = double(int(m_tension.l_length) * int(m_tension.r_length))
        - double(m_up_rope.value) * double(m_up_rope.value);
    // Written as a negation so that NaN is turned away along with a headrope deeper than the warps
    // allow. Exactly zero passes and gives no lag.
    if (!(radicand >= 0))
        return std::nullopt;
    // The division relies on derive_bottom_point() having ruled out a speed near zero before
    // calling.
    const double lag = std::trunc(std::sqrt(radicand) / double(v));
    const qint64 target = now - qint64(lag);
    // A lag as long as the clock's whole count leaves no moment to look up.
    if (target <= 0)
        return std::nullopt;
    // The depth sounded under the vessel that many seconds ago is taken as the bottom beneath the
    // trawl now.
    return m_sounder_history.depth_at(target);
}

