#pragma once
// What the three chart controllers share: the folder and its list of start times, the
// chunks near the shown window, the current chunk that records, keeping and removal.
// GUI thread only.

#include "data/ko_chunk_base.h"
#include "data/ko_file_writer.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <map>
#include <vector>

class KoControllerBase : public QObject {
    Q_OBJECT
public:
    // Chunks this far outside the shown window stay loaded (seconds).
    static constexpr qint64 k_load_margin_before = 4000;
    static constexpr qint64 k_load_margin_after = 200;
    // The current chunk is written at least this often while it records (seconds).
    static constexpr qint64 k_periodic_save_seconds = 60;
    // A pause longer than this starts a new chunk (with an update period above it: a
    // pause of more than two periods).
    static constexpr qint64 k_least_gap_seconds = 5;
    // At most this many chunks draw series of their own: beyond it neighbours are drawn
    // together, joined over the narrowest gaps, so that thousands of small recordings in
    // the window cost the chart no more than a few.
    static constexpr int k_most_drawing_chunks = 12;
    // Pixels of the plot that one column of thinned points covers.
    static constexpr double k_column_pixels = 2;
    // Chunks drawn by others that finish loading within this are drawn together.
    static constexpr int k_regroup_delay_ms = 40;

    using Clock = std::function<qint64()>;

    KoControllerBase(const QString& folder, const KoChunkFamily& family, QObject* parent);
    ~KoControllerBase() override;

    QString folder() const { return m_folder; }
    // Seconds since the epoch; the system clock unless a test sets another.
    void set_clock(Clock clock);
    qint64 now() const { return m_clock(); }

    // Stores the chart and axes, gives every chunk its series and makes sure a current
    // chunk exists (starting now).
    void initialize(QObject* chart, QtCharts::QAbstractAxis* x_axis, QtCharts::QAbstractAxis* y_axis);
    // The shown window: cut_to_window and then move_to_window.
    void set_current_show_range(int from, int to);
    // The window's first half: every series cut to the new window. Where the time axis
    // moves to it afterwards, the series take their points without telling the chart:
    // the axis' move makes the chart work out each series from its points once, where
    // a cut told of would have it do that twice. Controllers sharing a time axis are cut
    // all before any of them moves it.
    void cut_to_window(int from, int to);
    // The second half: the time axis set to the window, chunks loaded and dropped.
    void move_to_window();
    // Switching on keeps every chunk (renamed or written as kept files) and writes the
    // current one now.
    void enable_save(bool save);
    bool is_saving() const { return m_saving; }
    // Lists the folder again; chunks that have no file yet stay listed.
    void rescan_available_files();
    // Start times of the recorded chunks except the current one, newest first.
    QStringList get_play_files() const;
    // Forgets the chunk and deletes its files; the current chunk is never removed. A start
    // time stays listed while one of its files could not be removed.
    void remove_file_data(int dt);
    // The files recorded alongside a recording of [from, to] that go with it: of the one
    // kind (kept or automatic), every file that starts after from and ends by to. A file
    // that runs on past to, or that is not ours to read, stays.
    void remove_files_within(qint64 from, qint64 to, bool kept);
    // Whether chunk dt is kept: as its chunk says when it is in memory, otherwise whether
    // its kept file exists.
    bool is_kept_recording(int dt) const;
    // Time of the last sample in dt's file of that kind (dt for one without samples); -1
    // when the file is missing, unreadable or not ours.
    qint64 file_end(int dt, bool kept) const;
    // The next sample starts a chunk of its own; the current one is written soon. Samples
    // of another data source never share a chunk with the ones before.
    void start_new_chunk();

    // Blocks until every save handed to the file writer has finished and its chunk knows.
    void wait_for_saves();
    // Writes every loaded chunk that holds unsaved samples, at once and in full: the
    // recording in progress reaches the disk before the system may end the process.
    void save_now();

    // Start times with a file or a chunk, ascending.
    const std::vector<int>& available_times() const { return m_available; }
    KoChunkBase* chunk(int dt) const;
    KoChunkBase* current_chunk() const { return m_current; }
    const std::map<int, KoChunkBase*>& chunks() const { return m_chunks; }

public slots:
    void sl_chunk_loaded(int _i_dt);

signals:
    void sg_update_chart();
    void sg_start_loading();
    // A chunk's save did not reach the disk (a full disk): the samples stay in memory.
    void sg_save_failed(QString _error);

protected:
    virtual KoChunkBase* make_chunk(int dt) = 0;
    // The time of the last sample the family's bytes hold (-1 for none); false when the
    // bytes are not ours.
    virtual bool last_sample_time(const QByteArray& bytes, qint64* last) const = 0;
    // The chunk that takes a sample of time t, a new one after a gap, a full chunk or a
    // step back in time; null when none can (a chunk of that start time exists already).
    // A chunk that stops being current is handed to the writer at once.
    KoChunkBase* chunk_for_sample(qint64 t);
    // After a sample went into the current chunk: the periodic save (through the writer).
    void after_sample();

private:
    // Listed: made for a start time of the listing (its file is looked for in the loader).
    KoChunkBase* create_chunk(qint64 dt, bool listed = false);
    // Cuts every chunk to the window (quietly when the time axis moves after).
    void update_view(bool quiet);
    // Chooses the chunks that draw and what each draws: every chunk while there are few,
    // otherwise runs of neighbours split at the widest gaps and around the current chunk.
    void regroup();
    void drop_chunk(KoChunkBase* chunk, bool save);
    // A chunk of every wanted start time, walking the map alongside the sorted times;
    // nothing to walk while the wanted times lie within those last made sure of and no
    // chunk has gone and the listing has not changed since.
    void create_missing(const std::vector<int>& wanted);
    void list_time(int dt);
    qint64 gap_seconds() const;
    bool remove_file(const QString& path) const;
    std::vector<int> wanted_times(qint64 from, qint64 to) const;

    const QString m_folder;
    const KoChunkFamily m_family;
    KoFileWriter m_writer;
    QTimer m_regroup_timer;
    Clock m_clock;
    QPointer<QObject> m_chart;
    QPointer<QtCharts::QAbstractAxis> m_x_axis;
    QPointer<QtCharts::QAbstractAxis> m_y_axis;
    std::map<int, KoChunkBase*> m_chunks;
    // The chunks that draw series, as regroup() chose them: a window move cuts only
    // these, not the thousands they may draw for.
    std::vector<KoChunkBase*> m_drawing;
    // Chunks came or went, one loaded or the current one changed since regroup() ran.
    bool m_regroup_needed = true;
    // Counts the chunks dropped and the changes of the listing other than a time added
    // with its chunk: while it stands, every listed time in [m_present_from,
    // m_present_to] still has its chunk.
    quint64 m_listing_changes = 0;
    quint64 m_present_changes = ~quint64(0);
    int m_present_from = 0;
    int m_present_to = -1;
    KoChunkBase* m_current = nullptr;
    std::vector<int> m_available;
    // Last sample times of chunks seen loaded: the chunk before the load margin is
    // loaded again only while it may still reach into the window.
    std::map<int, qint64> m_known_ends;
    int m_show_from = 0;
    int m_show_to = 0;
    // A window cut to whose axis has not moved yet.
    bool m_window_pending = false;
    // Seconds per column of thinned points for the shown window; 0 unknown.
    double m_column_seconds = 0;
    bool m_saving = false;
    qint64 m_last_save_time = 0;
};
