/*
 * Runs one export at a time on a worker thread and reports the end through a signal. export_span()
 * checks the request, marks the service busy and starts the thread, which writes the CSV and then
 * the GPX. The worker posts finish() back to the thread this object lives in, and busy is cleared
 * there.
 */
#include "export/ko_export_service.h"

#include "export/ko_exporter.h"

#include <QDateTime>
#include <QDir>
#include <QMetaObject>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

// Writes one file whole or not at all; an error text, empty for success.
QString write_one(KoExporter& exporter, bool gpx, qint64 from, qint64 to, const QString& path)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return out.errorString();
    const QString error = gpx ? exporter.write_gpx(from, to, &out) : exporter.write_csv(from, to, &out);
    if (!error.isEmpty()) {
        out.cancelWriting();
        return error;
    }
    return out.commit() ? QString() : out.errorString();
}

} // namespace

KoExportService::KoExportService(const QString& data_folder, QObject* parent)
    : QObject(parent)
    , m_data_folder(data_folder)
{
}

KoExportService::~KoExportService()
{
    // Destroying a joinable std::thread ends the program, and the worker still uses this object,
    // so destruction waits for a running export.
    if (m_worker.joinable())
        m_worker.join();
}

QString KoExportService::exports_folder() const
{
    return m_data_folder + QStringLiteral("/exports");
}

QString KoExportService::name_for(double start, int tow_number) const
{
    // The stamp has no colons, which Windows forbids in file names: tow 3 starting at 1700000000
    // gives "tow-3-20231114-221320".
    const QString stamp = QDateTime::fromSecsSinceEpoch(qint64(start), Qt::UTC).toString(QStringLiteral("yyyyMMdd-HHmmss"));
    return tow_number > 0 ? QStringLiteral("tow-%1-%2").arg(tow_number).arg(stamp) : QStringLiteral("recording-") + stamp;
}

bool KoExportService::export_span(double from, double to, const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_.-]*$"));
    // Written as !(from <= to) so that a NaN at either end is refused too.
    if (m_busy || !plain.match(name).hasMatch() || name.contains(QLatin1String("..")) || !(from <= to))
        return false;
    // The previous worker has posted its result but is still joinable, and assigning over a
    // joinable std::thread would end the program.
    if (m_worker.joinable())
        m_worker.join();
    m_busy = true;
    emit busyChanged();
    const QString folder = exports_folder();
    const QString data_folder = m_data_folder;
    m_worker = std::thread([this, folder, data_folder, name, from = qint64(from), to = qint64(to)] {
        QString error;
        if (!QDir().mkpath(folder))
            error = tr("the folder %1 cannot be made").arg(QDir::toNativeSeparators(folder));
        KoExporter exporter(data_folder);
        for (bool gpx : {false, true}) {
            // The first error ends the loop, so a failed folder or CSV also skips the GPX.
            if (!error.isEmpty())
                break;
            error = write_one(exporter, gpx, from, to, folder + QLatin1Char('/') + name + (gpx ? ".gpx" : ".csv"));
        }
        const bool ok = error.isEmpty();
        const QString message = ok ? tr("Written to %1: %2.csv and %2.gpx").arg(QDir::toNativeSeparators(folder), name)
                                   : tr("Export failed: %1").arg(error);
        QMetaObject::invokeMethod(this, [this, ok, message] { finish(ok, message); }, Qt::QueuedConnection);
    });
    return true;
}

void KoExportService::finish(bool ok, const QString& message)
{
    m_busy = false;
    emit busyChanged();
    emit sg_finished(ok, message);
}
