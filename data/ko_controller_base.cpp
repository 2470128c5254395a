#include "data/ko_controller_base.h"

#include "data/data_file_codec.h"
#include "data/data_file_names.h"
#include "settings/ko_settings.h"
#include "settings/settings_keys.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRectF>
#include <QValueAxis>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <limits>

QT_CHARTS_USE_NAMESPACE

KoControllerBase::KoControllerBase(const QString& folder, const KoChunkFamily& family, QObject* parent)
    : QObject(parent)
    , m_folder(folder)
    , m_family(family)
    , m_clock([] { return QDateTime::currentSecsSinceEpoch(); })
{
    if (!QDir(folder).exists())
        QDir().mkpath(folder);
    m_regroup_timer.setSingleShot(true);
    m_regroup_timer.setInterval(k_regroup_delay_ms);
    connect(&m_regroup_timer, &QTimer::timeout, this, [this] {
        regroup();
        for (auto& entry : m_chunks) {
            if (!entry.second->followers().empty())
                entry.second->redraw();
        }
    });
}

KoControllerBase::~KoControllerBase()
{
    // Each chunk waits for its loader and writes what it has not saved yet.
    for (auto& entry : m_chunks)
        delete entry.second;
    m_chunks.clear();
}

void KoControllerBase::set_clock(Clock clock)
{
    m_clock = std::move(clock);
}

void KoControllerBase::initialize(QObject* chart, QAbstractAxis* x_axis, QAbstractAxis* y_axis)
{
    m_chart = chart;
    m_x_axis = x_axis;
    m_y_axis = y_axis;
    for (auto& entry : m_chunks)
        entry.second->initialize(chart, x_axis, y_axis);
    if (!m_current)
        m_current = create_chunk(now());
    regroup();
}

void KoControllerBase::regroup()
{
    m_regroup_needed = false;
    std::vector<KoChunkBase*> order;
    order.reserve(m_chunks.size());
    for (auto& entry : m_chunks)
        order.push_back(entry.second);
    const size_t count = order.size();
    std::vector<char> starts_run(count, 1);
    if (count > size_t(k_most_drawing_chunks)) {
        std::fill(starts_run.begin(), starts_run.end(), 0);
        starts_run[0] = 1;
        const auto current = std::find(order.begin(), order.end(), m_current);
        if (current != order.end()) {
            const size_t at = size_t(current - order.begin());
            starts_run[at] = 1;
            if (at + 1 < count)
                starts_run[at + 1] = 1;
        }
        std::vector<std::pair<qint64, size_t>> gaps;
        gaps.reserve(count);
        for (size_t i = 1; i < count; ++i) {
            if (!starts_run[i])
                gaps.emplace_back(order[i]->start_time() - order[i - 1]->last_time(), i);
        }
        const size_t taken = size_t(std::count(starts_run.begin(), starts_run.end(), 1));
        const size_t wanted = std::min(gaps.size(), size_t(k_most_drawing_chunks) - std::min(taken, size_t(k_most_drawing_chunks)));
        // The widest gaps stay gaps; of equal ones the later.
        std::partial_sort(gaps.begin(), gaps.begin() + std::ptrdiff_t(wanted), gaps.end(),
                          [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second > b.second; });
        for (size_t i = 0; i < wanted; ++i)
            starts_run[gaps[i].second] = 1;
    }
    // Those that stop drawing first, so the chart never holds more than the bound.
    for (size_t i = 0; i < count; ++i) {
        if (!starts_run[i])
            order[i]->set_drawing(false, {});
    }
    m_drawing.clear();
    for (size_t i = 0; i < count;) {
        size_t end = i + 1;
        while (end < count && !starts_run[end])
            ++end;
        // Only drawing chunks follow the window's moves: one that starts drawing takes
        // the window first.
        order[i]->set_view(m_show_from, m_show_to, m_column_seconds);
        order[i]->set_drawing(true, std::vector<KoChunkBase*>(order.begin() + std::ptrdiff_t(i + 1),
                                                               order.begin() + std::ptrdiff_t(end)));
        m_drawing.push_back(order[i]);
        i = end;
    }
}

void KoControllerBase::wait_for_saves()
{
    m_writer.flush();
    // Delivering the answers may run other queued calls of the chunks, which may move
    // the window: walk a copy.
    std::vector<QPointer<KoChunkBase>> waiting;
    for (auto& entry : m_chunks)
        waiting.emplace_back(entry.second);
    for (const QPointer<KoChunkBase>& chunk : waiting) {
        if (chunk)
            QCoreApplication::sendPostedEvents(chunk, QEvent::MetaCall);
    }
}

void KoControllerBase::save_now()
{
    wait_for_saves();
    for (auto& entry : m_chunks) {
        if (entry.second->is_loaded() && entry.second->has_unsaved())
            entry.second->save_data();
    }
}

KoChunkBase* KoControllerBase::chunk(int dt) const
{
    const auto found = m_chunks.find(dt);
    return found == m_chunks.end() ? nullptr : found->second;
}

KoChunkBase* KoControllerBase::create_chunk(qint64 dt, bool listed)
{
    // File names hold 32-bit times; nothing outside them can be a chunk.
    if (dt < 0 || dt > std::numeric_limits<int32_t>::max() || m_chunks.count(int(dt)))
        return nullptr;
    KoChunkBase* created = make_chunk(int(dt));
    m_chunks.emplace(int(dt), created);
    m_regroup_needed = true;
    created->set_writer(&m_writer);
    connect(created, &KoChunkBase::sg_loaded, this, &KoControllerBase::sl_chunk_loaded);
    connect(created, &KoChunkBase::sg_save_failed, this, &KoControllerBase::sg_save_failed);
    // It draws once regroup() says so: series made for each of thousands of chunks only
    // to be dropped again would hold the GUI thread.
    created->set_drawing(false, {});
    if (m_chart)
        created->initialize(m_chart, m_x_axis, m_y_axis);
    created->set_view(m_show_from, m_show_to, m_column_seconds);
    created->load(listed);
    if (created->is_loaded() && m_saving)
        created->mark_kept();
    list_time(int(dt));
    return created;
}

void KoControllerBase::list_time(int dt)
{
    const auto at = std::lower_bound(m_available.begin(), m_available.end(), dt);
    if (at == m_available.end() || *at != dt)
        m_available.insert(at, dt);
}

qint64 KoControllerBase::gap_seconds() const
{
    bool ok = false;
    const int period_ms = settings_value(settings_key::period_update_log_msec).toInt(&ok);
    const qint64 period = ok && period_ms > 100 ? period_ms : 3000;
    // Up to 5 s between samples is one run; an update period longer than that would make
    // every sample a chunk of its own, so there two periods without a sample make a gap.
    if (period <= k_least_gap_seconds * 1000)
        return k_least_gap_seconds;
    return (2 * period + 999) / 1000;
}

KoChunkBase* KoControllerBase::chunk_for_sample(qint64 t)
{
    if (m_current && m_current->sample_count() > 0) {
        const qint64 last = m_current->last_time();
        if (m_current->sample_count() >= KoChunkBase::k_max_samples || t - last > gap_seconds() || t < last) {
            m_current->save_soon();
            m_current = nullptr;
            m_regroup_needed = true;
        }
    } else if (m_current && t < m_current->start_time()) {
        // An empty chunk that starts after its first sample would not cover it.
        drop_chunk(m_current, false);
        m_current = nullptr;
    }
    if (!m_current) {
        m_current = create_chunk(t);
        m_last_save_time = now();
        regroup();
    }
    return m_current;
}

void KoControllerBase::after_sample()
{
    if (!m_current)
        return;
    const qint64 clock = now();
    if (clock - m_last_save_time >= k_periodic_save_seconds || clock < m_last_save_time) {
        m_current->save_soon();
        m_last_save_time = clock;
    }
}

std::vector<int> KoControllerBase::wanted_times(qint64 from, qint64 to) const
{
    std::vector<int> wanted;
    const auto first = std::lower_bound(m_available.begin(), m_available.end(), from - k_load_margin_before);
    // A chunk can span more than the margin: the one that starts before it may still
    // cover the start of the window.
    if (first != m_available.begin()) {
        const int before = *(first - 1);
        const auto known = m_known_ends.find(before);
        if (known == m_known_ends.end() || known->second >= from - k_load_margin_before)
            wanted.push_back(before);
    }
    for (auto at = first; at != m_available.end() && *at < to + k_load_margin_after; ++at)
        wanted.push_back(*at);
    return wanted;
}

void KoControllerBase::set_current_show_range(int from, int to)
{
    cut_to_window(from, to);
    move_to_window();
}

void KoControllerBase::cut_to_window(int from, int to)
{
    if (from == m_show_from && to == m_show_to)
        return;
    m_show_from = from;
    m_show_to = to;
    m_window_pending = true;
    const auto* time_axis = qobject_cast<const QValueAxis*>(m_x_axis.data());
    update_view(time_axis && (time_axis->min() != from || time_axis->max() != to));
}

void KoControllerBase::move_to_window()
{
    if (!m_window_pending)
        return;
    m_window_pending = false;
    const int from = m_show_from;
    const int to = m_show_to;
    // Both ends at once: every change of an axis' range makes each attached series hand
    // over a copy of all its points.
    if (auto* time_axis = qobject_cast<QValueAxis*>(m_x_axis.data()))
        time_axis->setRange(from, to);
    const qint64 low = qint64(from) - k_load_margin_before;
    const qint64 high = qint64(to) + k_load_margin_after;
    const std::vector<int> wanted = wanted_times(from, to);
    // A chunk that starts within [low, high) is wanted and stays: only those before and
    // after are looked at, so thousands of chunks in the window cost nothing here.
    const auto clamped = [](qint64 t) {
        return int(std::clamp<qint64>(t, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    std::vector<KoChunkBase*> leaving;
    const auto consider = [&](KoChunkBase* candidate) {
        const bool keep = candidate == m_current || candidate->overlaps(low, high)
            || std::binary_search(wanted.begin(), wanted.end(), candidate->start_time());
        if (!keep)
            leaving.push_back(candidate);
    };
    const auto first_inside = m_chunks.lower_bound(clamped(low));
    for (auto at = m_chunks.begin(); at != first_inside; ++at)
        consider(at->second);
    for (auto at = m_chunks.lower_bound(clamped(high)); at != m_chunks.end(); ++at)
        consider(at->second);
    for (KoChunkBase* gone : leaving)
        drop_chunk(gone, true);
    create_missing(wanted);
    if (m_regroup_needed)
        regroup();
}

void KoControllerBase::create_missing(const std::vector<int>& wanted)
{
    if (wanted.empty())
        return;
    if (m_present_changes == m_listing_changes && wanted.front() >= m_present_from && wanted.back() <= m_present_to)
        return;
    const quint64 changes = m_listing_changes;
    auto known = m_chunks.lower_bound(wanted.front());
    for (int dt : wanted) {
        while (known != m_chunks.end() && known->first < dt)
            ++known;
        if (known != m_chunks.end() && known->first == dt)
            continue;
        create_chunk(dt, true);
        // Creating may have run other slots that added or dropped chunks.
        known = m_chunks.lower_bound(dt);
    }
    if (changes != m_listing_changes)
        return;
    m_present_changes = changes;
    m_present_from = wanted.front();
    m_present_to = wanted.back();
}

void KoControllerBase::update_view(bool quiet)
{
    const double plot_width = m_chart ? m_chart->property("plotArea").toRectF().width() : 0;
    // Columns of two pixels: their lowest and highest points still draw every peak, and
    // the chart strokes half the points of one-pixel columns.
    const double columns = plot_width >= 2 ? double(m_show_to - m_show_from) / (plot_width / k_column_pixels) : 0;
    const bool columns_changed = m_column_seconds <= 0 ? columns > 0 : std::abs(columns - m_column_seconds) > m_column_seconds / 10;
    if (columns_changed)
        m_column_seconds = columns;
    // The series hold the window's points only (and one beyond each end): the chart
    // works out and strokes every point it holds, shown or not.
    for (KoChunkBase* drawing : m_drawing)
        drawing->set_view(m_show_from, m_show_to, m_column_seconds, quiet);
}

void KoControllerBase::drop_chunk(KoChunkBase* dropped, bool save)
{
    if (dropped->is_loaded())
        m_known_ends[dropped->start_time()] = dropped->last_time();
    m_chunks.erase(dropped->start_time());
    m_drawing.erase(std::remove(m_drawing.begin(), m_drawing.end(), dropped), m_drawing.end());
    m_regroup_needed = true;
    ++m_listing_changes;
    if (dropped == m_current)
        m_current = nullptr;
    dropped->retire(save);
    dropped->setParent(nullptr);
    // Later, since the chunk may be the sender of the signal that led here.
    dropped->deleteLater();
}

void KoControllerBase::enable_save(bool save)
{
    m_saving = save;
    if (!save)
        return;
    for (auto& entry : m_chunks) {
        entry.second->mark_kept();
        entry.second->save_data();
    }
}

void KoControllerBase::rescan_available_files()
{
    const int extension_length = m_family.automatic_extension.size();
    std::vector<int> times;
    // The type comes with the directory entry: no file is opened or stat'ed here, so
    // thousands of kept files list quickly. An unreadable file shows as an empty chunk.
    QDirIterator entries(m_folder, QDir::Files | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QString name = entries.fileName();
        if (!name.endsWith(m_family.kept_extension) && !name.endsWith(m_family.automatic_extension))
            continue;
        const int dt = data_file_names::start_time_of(name, extension_length);
        if (dt >= 0)
            times.push_back(dt);
    }
    // Chunks without a file yet (the current one, unsaved ones) stay listed.
    for (const auto& entry : m_chunks)
        times.push_back(entry.first);
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    m_available = std::move(times);
    ++m_listing_changes;
    // A window set before the files were known shows them now.
    if (m_show_to > m_show_from)
        create_missing(wanted_times(m_show_from, m_show_to));
    regroup();
}

QStringList KoControllerBase::get_play_files() const
{
    QStringList files;
    if (!m_current)
        return files;
    for (auto at = m_available.rbegin(); at != m_available.rend(); ++at) {
        if (*at != m_current->start_time())
            files.append(QString::number(*at));
    }
    return files;
}

bool KoControllerBase::remove_file(const QString& path) const
{
    if (!QFileInfo::exists(path) || QFile::remove(path))
        return true;
    qWarning().noquote() << QStringLiteral("%1::remove_file_data: Не удалось удалить файл %2")
                                .arg(QLatin1String(m_family.class_name), QDir::toNativeSeparators(path));
    return false;
}

void KoControllerBase::remove_file_data(int dt)
{
    if (m_current && m_current->start_time() == dt)
        return;
    if (KoChunkBase* removed = chunk(dt)) {
        drop_chunk(removed, false);
        regroup();
    }
    m_known_ends.erase(dt);
    const QString base = m_folder + QString::number(dt);
    const bool automatic_gone = remove_file(base + m_family.automatic_extension);
    const bool kept_gone = remove_file(base + m_family.kept_extension);
    if (!automatic_gone || !kept_gone)
        return;
    const auto at = std::lower_bound(m_available.begin(), m_available.end(), dt);
    if (at != m_available.end() && *at == dt)
        m_available.erase(at);
}

bool KoControllerBase::is_kept_recording(int dt) const
{
    // A chunk still reading its file learns which one it is only when it has read it.
    const KoChunkBase* known = chunk(dt);
    if (known && !known->is_loading())
        return known->is_kept();
    return QFileInfo::exists(m_folder + QString::number(dt) + m_family.kept_extension);
}

qint64 KoControllerBase::file_end(int dt, bool kept) const
{
    const QString path = m_folder + QString::number(dt) + (kept ? m_family.kept_extension : m_family.automatic_extension);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > data_file_codec::k_max_file_bytes)
        return -1;
    qint64 last = -1;
    if (!last_sample_time(file.readAll(), &last))
        return -1;
    return std::max<qint64>(dt, last);
}

void KoControllerBase::remove_files_within(qint64 from, qint64 to, bool kept)
{
    const auto first = std::upper_bound(m_available.begin(), m_available.end(), from);
    const auto last = std::upper_bound(m_available.begin(), m_available.end(), to);
    const std::vector<int> times(first, last);
    const QString& extension = kept ? m_family.kept_extension : m_family.automatic_extension;
    for (int dt : times) {
        if (m_current && m_current->start_time() == dt)
            continue;
        const qint64 end = file_end(dt, kept);
        if (end < 0 || end > to)
            continue;
        // The chunk may have been read from this file: it is read again from what stays.
        if (KoChunkBase* shown = chunk(dt)) {
            drop_chunk(shown, false);
            regroup();
        }
        m_known_ends.erase(dt);
        const QString base = m_folder + QString::number(dt);
        if (!remove_file(base + extension))
            continue;
        if (QFileInfo::exists(base + m_family.automatic_extension) || QFileInfo::exists(base + m_family.kept_extension))
            continue;
        const auto at = std::lower_bound(m_available.begin(), m_available.end(), dt);
        if (at != m_available.end() && *at == dt)
            m_available.erase(at);
    }
}

void KoControllerBase::start_new_chunk()
{
    if (!m_current || m_current->sample_count() == 0)
        return;
    m_current->save_soon();
    m_current = nullptr;
    m_regroup_needed = true;
}

void KoControllerBase::sl_chunk_loaded(int _i_dt)
{
    // A chunk that was still loading when saving was switched on is kept now.
    KoChunkBase* loaded = chunk(_i_dt);
    if (loaded && m_saving)
        loaded->mark_kept();
    if (loaded) {
        m_known_ends[_i_dt] = loaded->last_time();
        m_regroup_needed = true;
    }
    // Its end may move the widest gaps, and a chunk drawn by another shows through that
    // one: with many chunks loading, once for all that loaded meanwhile.
    if (m_chunks.size() > size_t(k_most_drawing_chunks) && !m_regroup_timer.isActive())
        m_regroup_timer.start();
    emit sg_update_chart();
}
