#pragma once
// Screenshot files: captures a window to a PNG written on a worker thread, lists, removes
// and opens the pictures of the screenshots folder. Every public function is for the GUI
// thread; the results of a capture come back there by sg_saved or sg_failed.

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QStringList>
#include <QThreadPool>

#include <functional>

class QQuickWindow;

class Screenshots : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    explicit Screenshots(QObject* parent = nullptr);
    // Waits for a PNG still being written, so that no taken picture is lost at shutdown.
    ~Screenshots() override;

    // The folder named by the setting path_save, or "screenshots" beside the program.
    static QString folder();
    // Where pictures go when the screenshots folder cannot be written.
    static QString fallback_folder();
    // "hh_mm_ss__dd_MM_yyyy" of the local time; the suffix tells captures of one second apart.
    static QString file_name(const QDateTime& time, int suffix = 1);

    // Grabs the window and hands the image to the writer; false when nothing was grabbed
    // (sg_failed has then been emitted).
    bool capture(QQuickWindow* window);
    // Writes an image as a new screenshot, off the GUI thread.
    void save_image(const QImage& image);
    // Full paths of the pictures in both folders, oldest first.
    QStringList list() const;
    // Deletes the file only when it is a ".png" directly inside one of the two folders.
    bool remove(const QString& path) const;
    void open_folder() const;

    void set_clock(Clock clock);

signals:
    void sg_saved(QString _str_path);
    void sg_failed(QString _str_reason);

private:
    void report(bool ok, const QString& path, bool fell_back, const QString& wanted_folder);

    QThreadPool m_writer;
    Clock m_clock;
};
