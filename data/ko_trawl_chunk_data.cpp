/*
 * Keeps the samples of one trawl chunk together with two point lists derived from them, headrope
 * and footrope, which bound the drawn area. Loading has two steps: read_on_loader() fills the
 * pending members, then adopt_loaded() moves them into the live ones and redraws. New samples go
 * through set_data(), which extends samples, points and series alike, so the three stay in step.
 */
#include "data/ko_trawl_chunk_data.h"

#include "data/data_file_codec.h"

#include <QAreaSeries>
#include <QBrush>
#include <QLineSeries>

#include <algorithm>

QT_CHARTS_USE_NAMESPACE

const KoChunkFamily& KoTrawlChunkData::file_family()
{
    static const KoChunkFamily family{"KoTrawlChunkData", QStringLiteral(".ntwr"), QStringLiteral(".ltwr")};
    return family;
}

KoTrawlChunkData::KoTrawlChunkData(int start_time, const QString& folder, QObject* parent)
    : KoSampleChunk(start_time, folder, file_family(), parent)
{
}

KoTrawlChunkData::~KoTrawlChunkData()
{
    // Called in this destructor because overrides such as encode() can no longer be reached from
    // the base class destructor.
    retire(true);
}

void KoTrawlChunkData::create_series()
{
    QAreaSeries* area =
        make_area(QStringLiteral("area_trawl"), "KoTrawlChunkData.initialize: Создание объекта p-area", true);
    // Without an area both rope pointers stay null, and the code that draws checks them before
    // use.
    if (!area)
        return;
    area->setBrush(QBrush(Qt::DiagCrossPattern));
    m_upper_rope = area->upperSeries();
    m_foote_rope = area->lowerSeries();
}

KoTrawlChunkData::Points KoTrawlChunkData::points_of(const QVector<KoTrawlSample>& samples)
{
    QVector<QPointF> upper, foote;
    upper.reserve(samples.size());
    foote.reserve(samples.size());
    for (const KoTrawlSample& s : samples) {
        upper.append(QPointF(s.time, s.headrope_depth));
        // Depth grows downwards, so the footrope is the headrope depth plus the opening: 50 and 8
        // give 58. set_data() must use the same sum.
        foote.append(QPointF(s.time, double(s.headrope_depth) + s.opening));
    }
    return {KoColumnPoints(std::move(upper)), KoColumnPoints(std::move(foote))};
}

std::vector<const KoColumnPoints*> KoTrawlChunkData::point_lists() const
{
    // Keep this order in step with build_series(), which uses 0 for the upper rope and 1 for the
    // footrope.
    return {&m_points.upper, &m_points.foote};
}

void KoTrawlChunkData::build_series()
{
    if (m_upper_rope)
        replace_points(m_upper_rope, drawn_points(0));
    if (m_foote_rope)
        replace_points(m_foote_rope, drawn_points(1));
}

// Touches the pending members alone, so the live samples and points stay usable on the GUI thread
// while a file is being decoded.
bool KoTrawlChunkData::read_on_loader(const QByteArray& bytes)
{
    const bool ours = data_file_codec::decode_trawl(bytes, &m_pending) == data_file_codec::ReadStatus::ok;
    m_pending_points = points_of(m_pending);
    return ours;
}

void KoTrawlChunkData::adopt_loaded()
{
    m_samples = std::move(m_pending);
    m_pending.clear();
    m_points = std::move(m_pending_points);
    m_pending_points = Points();
    points_changed();
    if (has_chart() && draws())
        build_series();
}

QByteArray KoTrawlChunkData::encode() const
{
    return data_file_codec::encode_trawl(m_samples);
}

void KoTrawlChunkData::set_data(const KoTrawlSample& s)
{
    if (!is_loaded() || is_protected())
        return;
    m_samples.append(s);
    m_points.upper.append(QPointF(s.time, s.headrope_depth));
    m_points.foote.append(QPointF(s.time, double(s.headrope_depth) + s.opening));
    if (m_upper_rope)
        m_upper_rope->append(m_points.upper.points().constLast());
    if (m_foote_rope)
        m_foote_rope->append(m_points.foote.points().constLast());
    points_changed();
    mark_unsaved();
}

bool KoTrawlChunkData::value_at(KoTrawlSample& s, qint64 now) const
{
    return values_between(s, [&s, now](const KoTrawlSample& a, const KoTrawlSample& b, double g) {
        s.headrope_depth = interpolate(a.headrope_depth, b.headrope_depth, g);
        s.opening = interpolate(a.opening, b.opening, g);
        s.hor_opening = interpolate(a.hor_opening, b.hor_opening, g);
        s.port_door_depth = interpolate(a.port_door_depth, b.port_door_depth, g);
        s.starboard_door_depth = interpolate(a.starboard_door_depth, b.starboard_door_depth, g);
        // Validity comes from the earlier sample a alone; if it is invalid, the values are still
        // filled in but valid and receive_time keep what the caller had.
        if (a.valid) {
            s.valid = true;
            s.receive_time = int32_t(now);
        }
    });
}

bool KoTrawlChunkData::min_max(qint64 from, qint64 to, float& min, float& max) const
{
    // Taking the last sample as the newest relies on the samples being in time order.
    if (!is_loaded() || m_samples.isEmpty() || m_samples.constLast().time < from || start_time() > to)
        return false;
    bool found = false;
    for (const KoTrawlSample& s : m_samples) {
        if (s.time < from || s.time > to || !s.valid)
            continue;
        const float footrope = s.headrope_depth + s.opening;
        // The first valid sample sets both bounds, so the caller need not initialise them; they
        // stay untouched when the result is false.
        min = found ? std::min(min, s.headrope_depth) : s.headrope_depth;
        max = found ? std::max(max, footrope) : footrope;
        found = true;
    }
    return found;
}
