#include "data/ko_chunk_base.h"

#include "data/data_file_codec.h"
#include "data/ko_file_writer.h"
#include "data/ko_loader_pool.h"
#include "settings/atomic_file.h"

#include <QAbstractAxis>
#include <QAreaSeries>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineSeries>
#include <QPen>
#include <QSignalBlocker>
#include <QXYSeries>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>

QT_CHARTS_USE_NAMESPACE

namespace {

// Loaded chunks hand their points to their series on the GUI thread, which takes chart
// geometry: when the loads of a window finish together, the hand-overs of one pass over
// the posted events share a budget, and those beyond it wait in line for the next pass,
// so frames and input are served in between. Each waiting chunk is taken once, however
// many wait. GUI thread only.
struct HandOvers {
    struct Waiting {
        QPointer<KoChunkBase> chunk;
        std::function<void()> hand_over;
    };
    QElapsedTimer pass;
    bool pass_open = false;
    std::deque<Waiting> waiting;
};

constexpr qint64 k_hand_over_budget_ns = 4 * 1000 * 1000;

HandOvers& hand_overs()
{
    static HandOvers instance;
    return instance;
}

void close_pass_and_drain();

// Starts a pass's budget; its end is an event posted behind what is queued now, which
// only the next pass delivers.
void open_pass()
{
    HandOvers& h = hand_overs();
    h.pass_open = true;
    h.pass.start();
    QMetaObject::invokeMethod(QCoreApplication::instance(), &close_pass_and_drain, Qt::QueuedConnection);
}

void close_pass_and_drain()
{
    HandOvers& h = hand_overs();
    h.pass_open = false;
    if (h.waiting.empty())
        return;
    open_pass();
    while (!h.waiting.empty() && h.pass.nsecsElapsed() < k_hand_over_budget_ns) {
        HandOvers::Waiting next = std::move(h.waiting.front());
        h.waiting.pop_front();
        if (next.chunk)
            next.hand_over();
    }
}

} // namespace

KoChunkBase::KoChunkBase(int start_time, const QString& folder, const KoChunkFamily& family, QObject* parent)
    : QObject(parent)
    , m_start_time(start_time)
    , m_file_base(folder + QString::number(start_time))
    , m_family(family)
{
}

KoChunkBase::~KoChunkBase()
{
    // The families retire in their own destructors, while encode() still works; this
    // only catches a loader or series left by a family that did not.
    stop_loader();
    release_series();
}

QString KoChunkBase::file_path(bool kept) const
{
    return m_file_base + (kept ? m_family.kept_extension : m_family.automatic_extension);
}

void KoChunkBase::initialize(QObject* chart, QAbstractAxis* x_axis, QAbstractAxis* y_axis)
{
    release_series();
    m_chart = chart;
    m_x_axis = x_axis;
    m_y_axis = y_axis;
    m_series_problem_logged = false;
    if (!chart || !m_draws)
        return;
    create_series();
    if (is_loaded() || !m_followers.empty())
        build_series();
}

QAbstractSeries* KoChunkBase::make_series(SeriesType type, const QString& base_name, const char* failure_text)
{
    QAbstractSeries* series = nullptr;
    if (m_chart) {
        QMetaObject::invokeMethod(m_chart, "createSeries", Qt::DirectConnection,
                                  Q_RETURN_ARG(QAbstractSeries*, series), Q_ARG(int, int(type)),
                                  Q_ARG(QString, base_name + QString::number(m_start_time)),
                                  Q_ARG(QAbstractAxis*, m_x_axis.data()), Q_ARG(QAbstractAxis*, m_y_axis.data()));
    }
    if (!series) {
        qCritical().noquote() << failure_text;
        return nullptr;
    }
    m_series.append(series);
    connect(series, &QAbstractSeries::visibleChanged, this, &KoChunkBase::redraw);
    return series;
}

QAreaSeries* KoChunkBase::make_area(const QString& base_name, const char* failure_text, bool lower_edge)
{
    auto* area = qobject_cast<QAreaSeries*>(make_series(area_series, base_name, failure_text));
    if (!area)
        return nullptr;
    area->setUpperSeries(new QLineSeries(area));
    if (lower_edge)
        area->setLowerSeries(new QLineSeries(area));
    return area;
}

bool KoChunkBase::is_shown(const QXYSeries* series)
{
    if (!series || !series->isVisible())
        return false;
    const auto* owner = qobject_cast<const QAbstractSeries*>(series->parent());
    return !owner || owner->isVisible();
}

void KoChunkBase::hide_border(QAreaSeries* area)
{
    QPen pen = area->pen();
    pen.setStyle(Qt::NoPen);
    area->setPen(pen);
}

void KoChunkBase::log_series_problem_once(const char* text)
{
    if (m_series_problem_logged)
        return;
    m_series_problem_logged = true;
    qCritical().noquote() << text;
}

void KoChunkBase::load(bool listed)
{
    if (is_loaded() || is_loading() || m_retired)
        return;
    if (!listed) {
        const bool kept_exists = QFileInfo::exists(file_path(true));
        if (!kept_exists && !QFileInfo::exists(file_path(false))) {
            m_loaded.store(true, std::memory_order_release);
            emit sg_loaded(m_start_time);
            return;
        }
        m_kept = kept_exists;
    }
    emit sg_start_loading(m_start_time);
    const quint64 generation = ++m_generation;
    const QString kept_path = file_path(true);
    const QString automatic_path = file_path(false);
    const bool kept_known = m_kept;
    m_cancel.store(false);
    m_loader_ticket = KoLoaderPool::instance().start([this, generation, listed, kept_known, kept_path, automatic_path] {
        Found found{true, kept_known};
        if (listed) {
            // Asked of the file system here, not on the GUI thread: a window over thousands
            // of listed files would hold it for two look-ups each.
            found.kept = QFileInfo::exists(kept_path);
            if (!found.kept && !QFileInfo::exists(automatic_path)) {
                // Gone since the listing: an empty chunk, as one without a file.
                if (!m_cancel.load())
                    post_finish_load(generation, {false, false});
                return;
            }
        }
        const QString& path = found.kept ? kept_path : automatic_path;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            qCritical().noquote() << QStringLiteral("%1::load_data: Не удалось открыть файл для чтения.")
                                         .arg(QLatin1String(m_family.class_name));
            // Removed meanwhile (the cleaner): nothing there to protect.
            found.foreign = QFileInfo::exists(path);
        } else if (file.size() <= data_file_codec::k_max_file_bytes) {
            found.foreign = !read_on_loader(file.read(data_file_codec::k_max_file_bytes + 1));
        }
        if (m_cancel.load())
            return;
        post_finish_load(generation, found);
    });
}

void KoChunkBase::post_finish_load(quint64 generation, Found found)
{
    // One queued step hands everything over; it is dropped with the chunk if the chunk is
    // deleted first, and ignored if a newer load has begun.
    QMetaObject::invokeMethod(
        this, [this, generation, found] { finish_load(generation, found); }, Qt::QueuedConnection);
}

void KoChunkBase::finish_load(quint64 generation, Found found)
{
    if (generation != m_generation || m_retired)
        return;
    HandOvers& h = hand_overs();
    if (!h.pass_open) {
        open_pass();
    } else if (h.pass.nsecsElapsed() >= k_hand_over_budget_ns || !h.waiting.empty()) {
        h.waiting.push_back({this, [this, generation, found] { hand_over(generation, found); }});
        return;
    }
    hand_over(generation, found);
}

void KoChunkBase::hand_over(quint64 generation, Found found)
{
    if (generation != m_generation || m_retired)
        return;
    // The read posted this as its last step: waiting here is at most a moment.
    KoLoaderPool::instance().cancel_or_wait(m_loader_ticket);
    m_loader_ticket = 0;
    m_protected = found.foreign;
    m_kept = found.kept;
    adopt_loaded();
    // A chunk drawn by another: that one shows it once the controller hears of the load.
    m_loaded.store(true, std::memory_order_release);
    emit sg_loaded(m_start_time);
}

bool KoChunkBase::save_data()
{
    // Whatever is still queued for this file goes first, so the newest write wins.
    if (m_writer)
        m_writer->flush();
    if (!m_unsaved)
        return true;
    if (m_protected)
        return false;
    const quint64 ticket = ++m_save_ticket;
    save_finished(ticket, m_changes, write_file_atomically(current_file_path(), encode()));
    return !m_unsaved;
}

void KoChunkBase::save_soon()
{
    if (!m_writer) {
        save_data();
        return;
    }
    if (!m_unsaved || m_protected)
        return;
    const quint64 ticket = ++m_save_ticket;
    const quint64 changes = m_changes;
    m_writer->write(current_file_path(), encode(), this,
                    [this, ticket, changes](const QString& error) { save_finished(ticket, changes, error); });
}

void KoChunkBase::save_finished(quint64 ticket, quint64 changes, const QString& error)
{
    if (ticket <= m_save_ticket_done)
        return;
    m_save_ticket_done = ticket;
    if (!error.isEmpty()) {
        if (!m_save_failure_logged) {
            qCritical().noquote() << QStringLiteral("%1::save_data: Не удалось открыть файл для записи.")
                                         .arg(QLatin1String(m_family.class_name));
            m_save_failure_logged = true;
        }
        emit sg_save_failed(error);
        return;
    }
    m_save_failure_logged = false;
    if (changes == m_changes)
        m_unsaved = false;
}

void KoChunkBase::mark_kept()
{
    if (!is_loaded() || m_kept || m_protected)
        return;
    m_kept = true;
    // A save still on its way writes the automatic name: it no longer counts.
    ++m_changes;
    if (m_unsaved || sample_count() == 0)
        return;
    // Only a rename that succeeds keeps the file on disk; otherwise the kept file is
    // written from memory at the next save.
    if (!QFile::rename(file_path(false), file_path(true)))
        mark_unsaved();
}

bool KoChunkBase::overlaps(qint64 from, qint64 to) const
{
    return last_time() >= from && m_start_time <= to;
}

void KoChunkBase::retire(bool save)
{
    if (m_retired)
        return;
    stop_loader();
    // Nothing queued may reach the disk after the chunk is gone (or its files removed).
    if (m_writer)
        m_writer->flush();
    if (save && is_loaded())
        save_data();
    m_retired = true;
    release_series();
}

void KoChunkBase::stop_loader()
{
    if (!m_loader_ticket)
        return;
    m_cancel.store(true);
    KoLoaderPool::instance().cancel_or_wait(m_loader_ticket);
    m_loader_ticket = 0;
    ++m_generation;
}

void KoChunkBase::release_series()
{
    // Removing a series from the chart only gives it up: it is deleted here.
    for (const QPointer<QAbstractSeries>& series : m_series) {
        if (!series)
            continue;
        if (m_chart)
            QMetaObject::invokeMethod(m_chart, "removeSeries", Qt::DirectConnection,
                                      Q_ARG(QAbstractSeries*, series.data()));
        delete series.data();
    }
    m_series.clear();
}

void KoChunkBase::set_column_seconds(double seconds)
{
    set_view(m_view_from, m_view_to, seconds);
}

void KoChunkBase::set_view(qint64 from, qint64 to, double column_seconds, bool quiet)
{
    // Columns are compared with those the series were drawn for, so that many small
    // changes (a window resized step by step) still add up to a redraw.
    const double before = m_column_seconds;
    const bool columns_changed = before <= 0 ? column_seconds > 0 : std::abs(column_seconds - before) > before / 10;
    const bool view_changed = from != m_view_from || to != m_view_to;
    if (!columns_changed && !view_changed)
        return;
    const qint64 old_from = m_view_from;
    const qint64 old_to = m_view_to;
    if (columns_changed)
        m_column_seconds = column_seconds;
    m_view_from = from;
    m_view_to = to;
    if (!m_draws || !has_chart() || (!is_loaded() && m_followers.empty()))
        return;
    // Points wholly inside both views, or wholly outside both, are cut the same by each:
    // only the chunks at the window's edges are cut anew when it moves.
    if (!columns_changed && cut_alike(old_from, old_to, from, to))
        return;
    m_quiet_replace = quiet;
    build_series();
    m_quiet_replace = false;
}

bool KoChunkBase::cut_alike(qint64 from, qint64 to, qint64 other_from, qint64 other_to) const
{
    qint64 first = start_time();
    qint64 last = last_time();
    if (!m_followers.empty()) {
        const Run& joined = run();
        first = std::min(first, joined.first);
        last = std::max(last, joined.last);
    }
    // A view with from >= to cuts nothing.
    const auto inside = [&](qint64 f, qint64 t) { return t <= f || (first >= f && last <= t); };
    const auto outside = [&](qint64 f, qint64 t) { return t > f && (last < f || first > t); };
    return (inside(from, to) && inside(other_from, other_to)) || (outside(from, to) && outside(other_from, other_to));
}

const KoChunkBase::Run& KoChunkBase::run() const
{
    if (m_run_known)
        return m_run;
    m_run = Run();
    m_run.first = start_time();
    m_run.last = start_time();
    std::vector<QVector<QPointF>> joined(point_lists().size());
    for (const KoChunkBase* member : drawn_members()) {
        m_run.first = std::min<qint64>(m_run.first, member->start_time());
        m_run.last = std::max<qint64>(m_run.last, member->start_time());
        const std::vector<const KoColumnPoints*> lists = member->point_lists();
        for (size_t i = 0; i < joined.size() && i < lists.size(); ++i) {
            const QVector<QPointF>& points = lists[i]->points();
            if (points.isEmpty())
                continue;
            joined[i] += points;
            m_run.last = std::max(m_run.last, qint64(points.constLast().x()));
        }
    }
    const auto by_x = [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); };
    for (QVector<QPointF>& points : joined) {
        // Chunks recorded across a step back of the clock overlap: the cuts and columns
        // need the points in time order.
        if (!std::is_sorted(points.begin(), points.end(), by_x))
            std::stable_sort(points.begin(), points.end(), by_x);
        m_run.lists.emplace_back(std::move(points));
    }
    m_run_known = true;
    return m_run;
}

void KoChunkBase::forget_run() const
{
    if (!m_run_known)
        return;
    m_run_known = false;
    m_run = Run();
}

void KoChunkBase::points_changed()
{
    forget_run();
    if (m_leader)
        m_leader->forget_run();
}

QVector<QPointF> KoChunkBase::drawn_points(int list) const
{
    if (m_followers.empty())
        return point_lists().at(size_t(list))->reduced(m_column_seconds, 0, view_from(), view_to());
    return run().lists.at(size_t(list)).reduced(m_column_seconds, 0, view_from(), view_to());
}

void KoChunkBase::replace_points(QXYSeries* series, const QVector<QPointF>& points) const
{
    if (series->pointsVector() == points)
        return;
    const QSignalBlocker quiet(m_quiet_replace && !points.isEmpty() ? series : nullptr);
    series->replace(points);
}

void KoChunkBase::set_drawing(bool draws, const std::vector<KoChunkBase*>& followers)
{
    if (!draws) {
        m_followers.clear();
        forget_run();
        if (m_draws) {
            m_draws = false;
            release_series();
        }
        return;
    }
    m_leader = nullptr;
    bool changed = !m_draws || followers.size() != m_followers.size();
    for (size_t i = 0; !changed && i < followers.size(); ++i)
        changed = m_followers[i] != followers[i];
    if (!changed)
        return;
    m_followers.assign(followers.begin(), followers.end());
    for (KoChunkBase* follower : followers)
        follower->m_leader = this;
    forget_run();
    if (!m_draws) {
        m_draws = true;
        if (m_chart && !m_retired)
            create_series();
    }
    if (has_chart() && !m_retired)
        build_series();
}

void KoChunkBase::redraw()
{
    if (m_draws && has_chart() && !m_retired)
        build_series();
}

std::vector<const KoChunkBase*> KoChunkBase::drawn_members() const
{
    std::vector<const KoChunkBase*> members{this};
    for (const QPointer<KoChunkBase>& follower : m_followers) {
        if (follower)
            members.push_back(follower.data());
    }
    return members;
}
