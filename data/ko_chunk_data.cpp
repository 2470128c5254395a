/*
 * Keeps one chunk's tension samples beside the four point lists drawn from them: both tensions and
 * both one-sided differences. File bytes are decoded into pending members in the loader pool, and
 * adopt_loaded moves those into the live ones on the GUI thread. After that, set_data extends
 * samples, point lists and shown series together, while value_at interpolates between stored
 * samples. The order l, r, ld, rd ties each point list to its series.
 */
#include "data/ko_chunk_data.h"

#include "data/data_file_codec.h"

#include <QAreaSeries>
#include <QLineSeries>

#include <algorithm>
#include <cmath>
#include <utility>

QT_CHARTS_USE_NAMESPACE

namespace {

bool nearly_equal(float a, float b)
{
    // The tolerance is relative and grows with the larger value: at 1.0 it is about 0.00000024,
    // two float steps. Zero matches only zero, and NaN matches nothing.
    return std::fabs(a - b) <= std::ldexp(1.0f, -22) * std::max(std::fabs(a), std::fabs(b));
}

bool same_reading(const KoDataTensionStruct& a, const KoDataTensionStruct& b)
{
    return a.r_tension == b.r_tension && a.l_tension == b.l_tension && a.r_length == b.r_length
        && a.l_length == b.l_length && a.valid == b.valid && nearly_equal(a.l_block_speed, b.l_block_speed)
        && nearly_equal(a.r_block_speed, b.r_block_speed);
}

// A steady stretch is kept as its first and its last sample. The vessel's position, speed
// and course are recorded with every sample, so the stretch is steady only while they
// hold too: a tow at a steady tension keeps its track.
bool same_sample(const KoTensionSample& a, const KoTensionSample& b)
{
    // The time stamps inside the parts are left out, as they may move on while the reading holds.
    // Position, speed and course must match exactly.
    return same_reading(a.tension, b.tension) && a.position.valid == b.position.valid
        && a.position.latitude == b.position.latitude && a.position.longitude == b.position.longitude
        && a.speed.valid == b.speed.valid && a.speed.speed == b.speed.speed && a.course.valid == b.course.valid
        && a.course.course == b.course.course;
}

void append_or_replace_last(QXYSeries* series, const QPointF& point, bool replace_last)
{
    // A hidden series stays empty until it is shown.
    if (!KoChunkBase::is_shown(series))
        return;
    // replace(-1) on an empty series crashes the chart: an empty series is appended to.
    if (replace_last && series->count() > 0)
        series->replace(series->count() - 1, point);
    else
        series->append(point);
}

} // namespace

const KoChunkFamily& KoChunkData::file_family()
{
    static const KoChunkFamily family{"KoChunkData", QStringLiteral(".ndat"), QStringLiteral(".ldat")};
    return family;
}

KoChunkData::KoChunkData(int start_time, const QString& folder, QObject* parent)
    : KoSampleChunk(start_time, folder, file_family(), parent)
{
}

KoChunkData::~KoChunkData()
{
    // Called here and not left to the base destructor: saving needs encode() and m_samples, and
    // both are gone once this class's part has been destroyed.
    retire(true);
}

void KoChunkData::create_series()
{
    // The difference areas are drawn without a border: their upper edges never show.
    const auto make_difference = [this](const QString& name, const char* failure_text, QPointer<QXYSeries>& edge) {
        // Only the upper edge is remembered, since the points go there. It belongs to the area, so
        // the QPointer turns null when the area is deleted; after a failure it stays null and
        // build_series passes over it.
        if (QAreaSeries* area = make_area(name, failure_text, false)) {
            hide_border(area);
            edge = area->upperSeries();
        }
    };
    make_difference(QStringLiteral("la_series"), "KoChunkData.initialize: Объект la-series null", m_ld_series);
    make_difference(QStringLiteral("ra_series"), "KoChunkData.initialize: Объект ra-series null", m_rd_series);
    m_l_series = qobject_cast<QXYSeries*>(
        make_series(line_series, QStringLiteral("l_series"), "KoChunkData.initialize: Объект l-series null"));
    m_r_series = qobject_cast<QXYSeries*>(
        make_series(line_series, QStringLiteral("r_series"), "KoChunkData.initialize: Объект r-series null"));
}

// Static and without access to chunk state, so read_on_loader can run it in the loader pool, where
// building the four pyramids does not hold up the GUI thread.
KoChunkData::Points KoChunkData::points_of(const QVector<KoTensionSample>& samples)
{
    QVector<QPointF> l, r, ld, rd;
    for (QVector<QPointF>* list : {&l, &r, &ld, &rd})
        list->reserve(samples.size());
    for (const KoTensionSample& s : samples) {
        const double x = s.time;
        l.append(QPointF(x, s.tension.l_tension / 1000.0));
        r.append(QPointF(x, s.tension.r_tension / 1000.0));
        // Widened to qint64 so that the subtraction cannot overflow a narrower type. The negative
        // side is cut to 0, so at most one area rises at a time: 12000 port and 9500 starboard
        // give ld 2.5 and rd 0.
        ld.append(QPointF(x, std::max<qint64>(qint64(s.tension.l_tension) - s.tension.r_tension, 0) / 1000.0));
        rd.append(QPointF(x, std::max<qint64>(qint64(s.tension.r_tension) - s.tension.l_tension, 0) / 1000.0));
    }
    return {KoColumnPoints(std::move(l)), KoColumnPoints(std::move(r)), KoColumnPoints(std::move(ld)),
            KoColumnPoints(std::move(rd))};
}

std::vector<const KoColumnPoints*> KoChunkData::point_lists() const
{
    return {&m_points.l, &m_points.r, &m_points.ld, &m_points.rd};
}

void KoChunkData::build_series()
{
    // In the order of point_lists().
    QXYSeries* const series[] = {m_l_series, m_r_series, m_ld_series, m_rd_series};
    // The index i picks both the series and the list that drawn_points reads, so a new series must
    // take the same place in both orders.
    for (int i = 0; i < 4; ++i) {
        if (series[i])
            replace_points(series[i], is_shown(series[i]) ? drawn_points(i) : QVector<QPointF>());
    }
}

bool KoChunkData::read_on_loader(const QByteArray& bytes)
{
    // Writes only the pending members, because the GUI thread may be using m_samples and m_points
    // meanwhile.
    const bool ours = data_file_codec::decode_tension(bytes, &m_pending) == data_file_codec::ReadStatus::ok;
    m_pending_points = points_of(m_pending);
    return ours;
}

void KoChunkData::adopt_loaded()
{
    m_samples = std::move(m_pending);
    m_pending.clear();
    m_points = std::move(m_pending_points);
    m_pending_points = Points();
    // Must follow the new m_points and precede build_series, which would otherwise draw from a run
    // joined before the load.
    points_changed();
    if (has_chart() && draws())
        build_series();
}

QByteArray KoChunkData::encode() const
{
    return data_file_codec::encode_tension(m_samples);
}

void KoChunkData::set_data(const KoTensionSample& s)
{
    // A sample taken before loading would be lost, because adopt_loaded replaces m_samples as a
    // whole.
    if (!is_loaded() || is_protected())
        return;
    if (has_chart() && (!m_ld_series || !m_rd_series || !m_l_series || !m_r_series))
        log_series_problem_once("KoChunkData.set_data: Not all series iniialized");
    const bool merge = m_samples.size() >= 2 && same_sample(m_samples.constLast(), s);
    if (merge)
        m_samples.last().time = s.time;
    else
        m_samples.append(s);
    // These must agree with points_of, or the curve would change when the same samples are read
    // back from the file: 12000 and 9500 give p 12, q 9.5, ld 2.5 and rd 0 here too.
    const double p = s.tension.l_tension / 1000.0;
    const double q = s.tension.r_tension / 1000.0;
    const double x = s.time;
    // Member pointers let one loop update the four lists; the fixed positions 0 to 3 are used
    // again for the series below.
    const std::pair<KoColumnPoints Points::*, QPointF> channels[] = {
        {&Points::l, QPointF(x, p)},
        {&Points::r, QPointF(x, q)},
        {&Points::ld, QPointF(x, std::max(p - q, 0.0))},
        {&Points::rd, QPointF(x, std::max(q - p, 0.0))}};
    for (const auto& channel : channels) {
        KoColumnPoints& points = m_points.*channel.first;
        if (merge && points.size() > 0)
            points.replace_last(channel.second);
        else
            points.append(channel.second);
    }
    append_or_replace_last(m_l_series, channels[0].second, merge);
    append_or_replace_last(m_r_series, channels[1].second, merge);
    append_or_replace_last(m_ld_series, channels[2].second, merge);
    append_or_replace_last(m_rd_series, channels[3].second, merge);
    points_changed();
    // Also counts the change, so that a save handed out earlier does not mark the chunk as saved
    // without this sample.
    mark_unsaved();
}

bool KoChunkData::value_at(KoTensionSample& s, qint64 now) const
{
    return values_between(s, [&s, now](const KoTensionSample& a, const KoTensionSample& b, double g) {
        s.tension.l_block_speed = interpolate(a.tension.l_block_speed, b.tension.l_block_speed, g);
        s.tension.r_block_speed = interpolate(a.tension.r_block_speed, b.tension.r_block_speed, g);
        s.tension.r_tension = interpolate(a.tension.r_tension, b.tension.r_tension, g);
        s.tension.l_tension = interpolate(a.tension.l_tension, b.tension.l_tension, g);
        s.tension.r_length = interpolate(a.tension.r_length, b.tension.r_length, g);
        s.tension.l_length = interpolate(a.tension.l_length, b.tension.l_length, g);
        s.position.latitude = interpolate(a.position.latitude, b.position.latitude, g);
        s.position.longitude = interpolate(a.position.longitude, b.position.longitude, g);
        s.speed.speed = interpolate(a.speed.speed, b.speed.speed, g);
        s.course.course = interpolate(a.course.course, b.course.course, g);
        // Validity comes from a alone. When a part is invalid in a, the caller's flag and time for
        // it stay as they were, although its values above have been overwritten; callers should
        // therefore pass a sample with its flags cleared.
        const auto stamp = [now](bool valid_in_a, bool& valid, int32_t& time) {
            if (!valid_in_a)
                return;
            valid = true;
            time = int32_t(now);
        };
        stamp(a.tension.valid, s.tension.valid, s.tension.time);
        stamp(a.position.valid, s.position.valid, s.position.time);
        stamp(a.speed.valid, s.speed.valid, s.speed.time);
        stamp(a.course.valid, s.course.valid, s.course.time);
    });
}
