/*
 * Turns a window grab into a uniquely named PNG on disk and looks after the files afterwards. A
 * capture runs on the GUI thread as far as save_image(), which settles the folders and the time
 * there and queues a job. The job writes the picture, tries the fallback folder if the first
 * attempt gave no path, and posts the outcome back to report(), which emits the signal. Listing
 * and removal work on the same two folders, compared by canonical path.
 */
#include "settings/screenshots.h"

#include "settings/ko_settings.h"
#include "settings/settings_keys.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QQuickWindow>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace {

// Enough for any burst an operator can press; past it the capture counts as failed.
constexpr int max_names_per_second = 1000;

// Runs on the writer thread. The one writer thread makes the free-name search race-free;
// QSaveFile keeps a half-written picture from ever carrying the final name.
QString write_new_png(const QImage& image, const QString& folder, const QDateTime& time)
{
    // An empty result stands for every kind of failure here, and save_image() answers it by trying
    // the fallback folder.
    if (!QDir().mkpath(folder))
        return {};
    // The first capture of a second gets the bare name, the next one ends in _2, and so on up to
    // _1000.
    for (int suffix = 1; suffix <= max_names_per_second; ++suffix) {
        const QString path = folder + QLatin1Char('/') + Screenshots::file_name(time, suffix);
        if (QFileInfo::exists(path))
            continue;
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        if (!image.save(&file, "PNG")) {
            file.cancelWriting();
            return {};
        }
        return file.commit() ? path : QString();
    }
    return {};
}

QDateTime file_time(const QFileInfo& info)
{
    // Not every file system records a birth time; the modification time then takes its place.
    const QDateTime born = info.birthTime();
    return born.isValid() ? born : info.lastModified();
}

// Empty for a folder that does not exist, so callers test for that before comparing.
QString canonical_folder(const QString& folder)
{
    return QDir(folder).canonicalPath();
}

} // namespace

Screenshots::Screenshots(QObject* parent)
    : QObject(parent)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    // With one thread the jobs also queue up, so a burst is written in the order it was taken.
    m_writer.setMaxThreadCount(1);
}

Screenshots::~Screenshots()
{
    // Jobs post their result to this object, so they are drained while it is still whole. A report
    // queued during this wait is dropped with the object: the picture is on disk, but sg_saved is
    // not emitted for it.
    m_writer.waitForDone();
}

QString Screenshots::folder()
{
    const QString configured = settings_value(settings_key::path_save).toString();
    if (configured.isEmpty())
        return QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    return QDir::fromNativeSeparators(configured);
}

QString Screenshots::fallback_folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/screenshots");
}

QString Screenshots::file_name(const QDateTime& time, int suffix)
{
    QString name = time.toString(QStringLiteral("hh_mm_ss__dd_MM_yyyy"));
    if (suffix > 1)
        name += QLatin1Char('_') + QString::number(suffix);
    return name + QStringLiteral(".png");
}

bool Screenshots::capture(QQuickWindow* window)
{
    const QImage image = window ? window->grabWindow() : QImage();
    if (image.isNull()) {
        qWarning() << "KoSettings.do_screenshot: Image is null";
        emit sg_failed(tr("Screenshot not taken: the window gave no image"));
        return false;
    }
    save_image(image);
    // True means only that the image was handed over; a failed write still arrives later as
    // sg_failed.
    return true;
}

void Screenshots::save_image(const QImage& image)
{
    // The settings store and m_clock are read here, on the GUI thread; the job works on copies and
    // touches neither.
    const QString wanted = folder();
    const QString fallback = fallback_folder();
    const QDateTime time = m_clock();
    m_writer.start([this, image, wanted, fallback, time] {
        QString path = write_new_png(image, wanted, time);
        const bool fell_back = path.isEmpty() && wanted != fallback;
        if (fell_back)
            path = write_new_png(image, fallback, time);
        const bool ok = !path.isEmpty();
        QMetaObject::invokeMethod(
            this, [this, ok, path, fell_back, wanted] { report(ok, path, fell_back, wanted); },
            Qt::QueuedConnection);
    });
}

void Screenshots::report(bool ok, const QString& path, bool fell_back, const QString& wanted_folder)
{
    if (!ok) {
        qWarning() << "Screenshots.save_image: снимок не сохранён, папка недоступна для записи:" << wanted_folder;
        emit sg_failed(tr("Screenshot not saved: cannot write to %1").arg(QDir::toNativeSeparators(wanted_folder)));
        return;
    }
    if (fell_back) {
        qWarning() << "Screenshots.save_image: папка снимков недоступна для записи:" << wanted_folder
                   << "снимок сохранён в" << path;
    }
    emit sg_saved(path);
}

QStringList Screenshots::list() const
{
    QStringList seen_folders;
    QFileInfoList pictures;
    for (const QString& candidate : {folder(), fallback_folder()}) {
        const QString canonical = canonical_folder(candidate);
        // A missing folder has no canonical path, and two spellings of one folder share it, so no
        // picture is listed twice.
        if (canonical.isEmpty() || seen_folders.contains(canonical))
            continue;
        seen_folders << canonical;
        // Names begin with the hour, so name order is not age order: 09_ of today precedes 23_ of
        // yesterday. It only settles ties in the stable sort below.
        const QFileInfoList entries =
            QDir(candidate).entryInfoList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
        for (const QFileInfo& entry : entries) {
            if (entry.isWritable())
                pictures << entry;
        }
    }
    // Pictures taken within the same millisecond share a birth time: their modification
    // times then decide.
    std::stable_sort(pictures.begin(), pictures.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return std::make_pair(file_time(a), a.lastModified()) < std::make_pair(file_time(b), b.lastModified());
    });
    QStringList paths;
    for (const QFileInfo& picture : pictures)
        paths << picture.absoluteFilePath();
    return paths;
}

bool Screenshots::remove(const QString& path) const
{
    // QML may hand over a file URL, whose escapes such as %20 must be decoded first.
    const QString local = path.startsWith(QStringLiteral("file:")) ? QUrl(path).toLocalFile() : path;
    const QFileInfo info(local);
    if (local.isEmpty() || info.suffix().compare(QStringLiteral("png"), Qt::CaseInsensitive) != 0
        || !info.isFile())
        return false;
    const QString parent = canonical_folder(info.absolutePath());
    // The canonical parent resolves ".." and links before the comparison. The empty test matters
    // because a missing folder also yields an empty string and would otherwise match.
    const bool inside = !parent.isEmpty()
        && (parent == canonical_folder(folder()) || parent == canonical_folder(fallback_folder()));
    return inside && QFile::remove(info.absoluteFilePath());
}

void Screenshots::open_folder() const
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder()));
}

// The clock must be callable: save_image() invokes it for each picture without a test.
void Screenshots::set_clock(Clock clock)
{
    m_clock = std::move(clock);
}
