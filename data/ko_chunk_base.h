#pragma once
// What the three chunk families share: identity, file names, the loaded/kept/unsaved
// state, its one file read in the loader pool, atomic saving and the chart series it
// created. GUI thread only, except read_on_loader(), which runs in the loader pool.

#include "data/ko_column_points.h"

#include <QAbstractSeries>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QVector>

#include <atomic>
#include <vector>

QT_CHARTS_BEGIN_NAMESPACE
class QAbstractAxis;
class QAreaSeries;
class QXYSeries;
QT_CHARTS_END_NAMESPACE

class KoFileWriter;

// The names that tell one family of files from another.
struct KoChunkFamily {
    const char* class_name;  // used in the log texts, e.g. "KoChunkData"
    QString automatic_extension;  // ".ndat"
    QString kept_extension;       // ".ldat"
};

class KoChunkBase : public QObject {
    Q_OBJECT
public:
    // A chunk keeps at most this many samples.
    static constexpr int k_max_samples = 3600;

    KoChunkBase(int start_time, const QString& folder, const KoChunkFamily& family, QObject* parent);
    ~KoChunkBase() override;

    int start_time() const { return m_start_time; }
    QString file_path(bool kept) const;
    QString current_file_path() const { return file_path(m_kept); }

    // Whether the file has been read (or found absent); acquire semantics.
    bool is_loaded() const { return m_loaded.load(std::memory_order_acquire); }
    bool is_loading() const { return m_loader_ticket != 0; }
    bool is_kept() const { return m_kept; }
    bool has_unsaved() const { return m_unsaved; }
    // The file read held another version, was over the size limit or could not be read:
    // the chunk never writes over it.
    bool is_protected() const { return m_protected; }

    virtual int sample_count() const = 0;
    // Time of the last sample; the start time while the chunk holds none or still loads.
    virtual qint64 last_time() const = 0;

    // Series: created through the chart's invokable createSeries; the chart keeps them.
    // The lines that bound an area are the area's own, not series of the chart.
    void initialize(QObject* chart, QtCharts::QAbstractAxis* x_axis, QtCharts::QAbstractAxis* y_axis);
    // Starts reading the file in the loader pool, or marks the chunk loaded at once
    // (sg_loaded emitted before returning) when neither file exists. Listed: the folder's
    // listing holds the start time, so a file is likely there; which one, or none, is
    // found out in the loader pool, and the chunk counts as kept once it has loaded.
    void load(bool listed = false);
    // Writes every sample atomically to the file of the current extension, now. True when
    // the chunk now has nothing unsaved. A failure is logged once until a write succeeds.
    bool save_data();
    // The same through the controller's file writer, without waiting for the disk; the
    // chunk counts as saved when the write has succeeded and nothing was added since.
    void save_soon();
    // The writer for save_soon (none: save_soon saves at once). Set before the first save.
    void set_writer(KoFileWriter* writer) { m_writer = writer; }
    // Switches to the kept extension; renames the automatic file when that keeps every
    // sample, otherwise leaves the chunk unsaved so the kept file is written from memory.
    void mark_kept();
    // Whether the chunk's span touches [from, to].
    bool overlaps(qint64 from, qint64 to) const;
    // The end of the chunk: stops the loader, saves if asked and needed, removes and
    // deletes every series it created. Idempotent; the destructors call it with save.
    void retire(bool save);
    // Seconds of the shown window per pixel column of the plot: where a series holds more
    // points than the columns can show, each column draws only its lowest and highest
    // point. A change of more than a tenth redraws the loaded series.
    void set_column_seconds(double seconds);
    // The shown window and the column width at once: the series hold only the points
    // within the window (and one beyond each end), thinned to its columns, so a redraw
    // of the chart handles no more points than the plot can show. Quiet: the series take
    // their points without telling the chart, for a change of the time axis that
    // follows (which makes the chart work out every series on it) to draw them.
    void set_view(qint64 from, qint64 to, double column_seconds, bool quiet = false);
    // Whether the chunk draws series of its own, and the chunks after it that it draws in
    // them too (when more chunks lie in the window than the chart should hold series for).
    // A chunk that does not draw holds no series. Drawn by default.
    void set_drawing(bool draws, const std::vector<KoChunkBase*>& followers);
    bool draws() const { return m_draws; }
    // Replaces the points of its series again (a follower has loaded, a series is shown).
    void redraw();
    // Whether the chart shows the series (for an area's edge: the area). Hidden series are
    // kept empty, since the chart works out the geometry of every series it holds, shown
    // or not; they are filled when they are shown.
    static bool is_shown(const QtCharts::QXYSeries* series);

    const std::vector<QPointer<KoChunkBase>>& followers() const { return m_followers; }
    // This chunk and its followers, in time order: whose points its series show.
    std::vector<const KoChunkBase*> drawn_members() const;

signals:
    void sg_start_loading(int _dt);
    void sg_loaded(int _dt);
    // Every save that did not reach the disk (logged once a streak), with the reason.
    void sg_save_failed(QString _error);

protected:
    enum SeriesType { line_series = 0, area_series = 1 };

    // Called once per initialize with the chart and axes stored: create the family's series.
    virtual void create_series() = 0;
    // Replaces every series' points from the samples.
    virtual void build_series() = 0;
    // In the loader pool: decode the bytes into the family's pending sample list and
    // prepare the points. False when the bytes name another version.
    virtual bool read_on_loader(const QByteArray& bytes) = 0;
    // On the GUI thread once the loader finished: take the pending samples and points.
    virtual void adopt_loaded() = 0;
    virtual QByteArray encode() const = 0;

    // The family's point lists, one for each of its series, always in the same order.
    virtual std::vector<const KoColumnPoints*> point_lists() const = 0;
    // What series `list` shows: the chunk's own points, or with followers those of the
    // whole run joined, cut to the view and thinned to its columns.
    QVector<QPointF> drawn_points(int list) const;
    // The families call this whenever their points change (a load, a sample): the run
    // they are drawn in is joined anew when it is next drawn.
    void points_changed();
    // Whether the drawn members' points are cut the same by both views: all inside each,
    // or all outside each.
    bool cut_alike(qint64 from, qint64 to, qint64 other_from, qint64 other_to) const;
    // Gives the series its points, unless it holds them already; within a quiet set_view
    // without telling the chart, except that a series emptied is always told of (the
    // chart leaves an empty series' old line standing at an axis change).
    void replace_points(QtCharts::QXYSeries* series, const QVector<QPointF>& points) const;
    // Creates one series through the chart; logs the message and returns null on failure.
    QtCharts::QAbstractSeries* make_series(SeriesType type, const QString& base_name, const char* failure_text);
    // Creates an area through the chart with an upper edge line, and a lower one if asked
    // (otherwise the area reaches down to the axis). The edges belong to the area and are
    // deleted with it: the chart would outline every line it holds on each geometry
    // change, and the area outlines its edges itself.
    QtCharts::QAreaSeries* make_area(const QString& base_name, const char* failure_text, bool lower_edge);
    // Fills the area without drawing its border.
    static void hide_border(QtCharts::QAreaSeries* area);
    bool has_chart() const { return !m_chart.isNull(); }
    void mark_unsaved()
    {
        m_unsaved = true;
        ++m_changes;
    }
    double column_seconds() const { return m_column_seconds; }
    // The window the series are clipped to (from >= to: none).
    double view_from() const { return double(m_view_from); }
    double view_to() const { return double(m_view_to); }
    // Logs text once per chunk: messages about a missing series would otherwise repeat
    // with every sample.
    void log_series_problem_once(const char* text);
    const KoChunkFamily& family() const { return m_family; }

private:
    // What the loader found: a file not ours to write over, and whether it was the kept one.
    struct Found {
        bool foreign;
        bool kept;
    };
    // Any thread: queues finish_load on the GUI thread.
    void post_finish_load(quint64 generation, Found found);
    void finish_load(quint64 generation, Found found);
    void hand_over(quint64 generation, Found found);
    void save_finished(quint64 ticket, quint64 changes, const QString& error);
    void stop_loader();
    void release_series();
    // The points of the chunk and its followers joined, one list a series, and the span
    // they cover; made when first asked after a change, so that a window move cuts a run
    // of thousands of small chunks from one list instead of visiting each chunk.
    struct Run {
        std::vector<KoColumnPoints> lists;
        qint64 first = 0;
        qint64 last = 0;
    };
    const Run& run() const;
    void forget_run() const;

    const int m_start_time;
    const QString m_file_base;
    const KoChunkFamily m_family;
    std::atomic<bool> m_loaded{false};
    std::atomic<bool> m_cancel{false};
    bool m_kept = false;
    bool m_unsaved = false;
    bool m_protected = false;
    bool m_retired = false;
    bool m_draws = true;
    bool m_quiet_replace = false;
    std::vector<QPointer<KoChunkBase>> m_followers;
    // The chunk whose series draw this one, while it is a follower.
    QPointer<KoChunkBase> m_leader;
    mutable Run m_run;
    mutable bool m_run_known = false;
    bool m_save_failure_logged = false;
    bool m_series_problem_logged = false;
    quint64 m_generation = 0;
    double m_column_seconds = 0;
    qint64 m_view_from = 0;
    qint64 m_view_to = 0;
    // Changes since construction, and the saves handed out and last answered: an answer
    // older than the last one is stale.
    quint64 m_changes = 0;
    quint64 m_save_ticket = 0;
    quint64 m_save_ticket_done = 0;
    KoFileWriter* m_writer = nullptr;
    // The queued or running read of the file in the loader pool; 0 when none.
    quint64 m_loader_ticket = 0;
    QPointer<QObject> m_chart;
    QPointer<QtCharts::QAbstractAxis> m_x_axis;
    QPointer<QtCharts::QAbstractAxis> m_y_axis;
    QVector<QPointer<QtCharts::QAbstractSeries>> m_series;
};
