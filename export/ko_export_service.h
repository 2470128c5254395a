#pragma once
// The play dialog's Export button: writes a span of the recordings as CSV and GPX into
// the "exports" folder of the data folder on a thread of its own, and says where.
// Published to QML as `export_service`. GUI thread only; the work runs on its worker.

#include <QObject>
#include <QString>

#include <atomic>
#include <thread>

class KoExportService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool busy READ is_busy NOTIFY busyChanged)
public:
    explicit KoExportService(const QString& data_folder, QObject* parent = nullptr);
    // Waits for an export still running: its files are finished or not written at all.
    ~KoExportService() override;

    bool is_busy() const { return m_busy; }
    QString exports_folder() const;

public slots:
    // Writes name + ".csv" and name + ".gpx" for [from, to]; false (nothing started) while
    // an export runs or the name is not a plain file name. sg_finished tells the outcome.
    bool export_span(double from, double to, const QString& name);
    // A file name for a span: "tow-N-YYYYMMDD-HHMMSS" (N > 0) or "recording-YYYYMMDD-HHMMSS",
    // UTC start time.
    QString name_for(double start, int tow_number) const;

signals:
    void busyChanged();
    // message: for the operator, translated; the folder written to, or what failed.
    void sg_finished(bool ok, const QString& message);

private:
    void finish(bool ok, const QString& message);

    const QString m_data_folder;
    bool m_busy = false;
    std::thread m_worker;
};
