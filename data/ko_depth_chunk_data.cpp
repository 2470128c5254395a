/*
 * Turns depth samples into the points of an area's upper line. A file's samples are decoded into
 * pending members, which adopt_loaded() moves into the live ones; new samples enter through
 * set_data(), which extends samples, points and the drawn line together.
 */
#include "data/ko_depth_chunk_data.h"

#include "data/data_file_codec.h"

#include <QAreaSeries>
#include <QLineSeries>

QT_CHARTS_USE_NAMESPACE

const KoChunkFamily& KoDepthChunkData::file_family()
{
    static const KoChunkFamily family{"KoDepthChunkData", QStringLiteral(".ndpt"), QStringLiteral(".ldpt")};
    return family;
}

KoDepthChunkData::KoDepthChunkData(int start_time, const QString& folder, QObject* parent)
    : KoSampleChunk(start_time, folder, file_family(), parent)
{
}

KoDepthChunkData::~KoDepthChunkData()
{
    // Here the members that encode() reads and read_on_loader() fills still exist; in a base
    // destructor they would be gone.
    retire(true);
}

void KoDepthChunkData::create_series()
{
    QAreaSeries* area =
        make_area(QStringLiteral("area_depth"), "KoDepthChunkData.initialize: Создание объекта p-area", false);
    if (!area)
        return;
    hide_border(area);
    m_line_depth = area->upperSeries();
}

KoColumnPoints KoDepthChunkData::points_of(const QVector<KoDepthSample>& samples)
{
    QVector<QPointF> points;
    points.reserve(samples.size());
    for (const KoDepthSample& s : samples)
        points.append(QPointF(s.time, s.depth));
    return KoColumnPoints(std::move(points));
}

// Only ever grows from its 10 m start: a 7 m sample leaves 10, a 14 m one gives 14.
void KoDepthChunkData::raise_max_depth(float depth)
{
    if (depth > m_max_depth)
        m_max_depth = depth;
}

void KoDepthChunkData::build_series()
{
    for (const KoDepthSample& s : m_samples)
        raise_max_depth(s.depth);
    if (!m_line_depth)
        return;
    replace_points(m_line_depth, drawn_points(0));
}

std::vector<const KoColumnPoints*> KoDepthChunkData::point_lists() const
{
    return {&m_points};
}

// Runs on a loader thread, so it fills only the pending members and leaves m_samples and m_points
// alone.
bool KoDepthChunkData::read_on_loader(const QByteArray& bytes)
{
    const bool ours = data_file_codec::decode_depth(bytes, &m_pending) == data_file_codec::ReadStatus::ok;
    m_pending_points = points_of(m_pending);
    return ours;
}

void KoDepthChunkData::adopt_loaded()
{
    m_samples = std::move(m_pending);
    m_pending.clear();
    m_points = std::move(m_pending_points);
    m_pending_points = KoColumnPoints();
    points_changed();
    // build_series() raises the maximum too, but only runs for a chunk that draws; this loop
    // covers the others.
    for (const KoDepthSample& s : m_samples)
        raise_max_depth(s.depth);
    if (has_chart() && draws())
        build_series();
}

QByteArray KoDepthChunkData::encode() const
{
    return data_file_codec::encode_depth(m_samples);
}

void KoDepthChunkData::set_data(const KoDepthSample& s)
{
    if (!is_loaded() || is_protected())
        return;
    raise_max_depth(s.depth);
    m_samples.append(s);
    m_points.append(QPointF(s.time, s.depth));
    // The line gets just the new point, where build_series() would replace its points for every
    // sample.
    if (m_line_depth)
        m_line_depth->append(s.time, s.depth);
    else if (has_chart())
        log_series_problem_once("KoDepthChunkData.set_data: u-series не задан.");
    points_changed();
    mark_unsaved();
}
