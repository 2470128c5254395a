// Timing tool of warp-export's exporter: writes days of recordings at a 1 s update period
// (the three file families, with the recorder's codec), then exports spans of 1 h, 24 h
// and 72 h as CSV and GPX to /dev/null and prints the time, the rows and the peak resident
// memory after each. The peak must not grow with the span: one file at a time is held.
// Run it on one core: taskset -c 2 ./bench/bench_export

#include "bench/bench_support.h"
#include "data/data_file_codec.h"
#include "export/ko_exporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr qint64 k_t0 = 1700000000;
constexpr int k_chunk_samples = 3600;

long peak_resident_kib()
{
    return bench::status_kib("VmHWM: %ld kB");
}

bool write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Hours of recording from k_t0, one sample per second in every family, every value moving.
bool record(const QString& folder, int hours)
{
    QDir().mkpath(folder + "/ropes_trawl");
    QDir().mkpath(folder + "/depth_trawl");
    for (int chunk = 0; chunk < hours; ++chunk) {
        const qint64 start = k_t0 + qint64(chunk) * k_chunk_samples;
        QVector<KoTensionSample> tension;
        QVector<KoTrawlSample> trawl;
        QVector<KoDepthSample> depth;
        for (int i = 0; i < k_chunk_samples; ++i) {
            const int32_t t = int32_t(start + i);
            KoTensionSample s;
            s.time = t;
            s.tension = {true, 0, 0.5f + i % 7, -0.25f, 9000 + i, 8000 + i, int16_t(800 + i % 50), int16_t(805)};
            s.position = {true, 0, 5443.1234 + i * 1e-4, -2030.456 - i * 1e-4};
            s.speed = {true, 0, 3.5f + (i % 10) * 0.1f};
            s.course = {true, 0, 123.4f};
            tension.append(s);
            trawl.append({t, true, 0, 30.5f + i % 5, 8.25f, 20.0f, 25.0f, 25.5f});
            depth.append({t, true, 0, 80.75f + i % 3});
        }
        const QString name = QString::number(start);
        if (!write_file(folder + "/" + name + ".ndat", data_file_codec::encode_tension(tension))
            || !write_file(folder + "/ropes_trawl/" + name + ".ntwr", data_file_codec::encode_trawl(trawl))
            || !write_file(folder + "/depth_trawl/" + name + ".ndpt", data_file_codec::encode_depth(depth)))
            return false;
    }
    return true;
}

void time_export(const QString& folder, int hours, bool gpx)
{
    KoExporter exporter(folder);
    QFile sink(QStringLiteral("/dev/null"));
    sink.open(QIODevice::WriteOnly);
    const qint64 to = k_t0 + qint64(hours) * 3600 - 1;
    const double cpu_before = bench::process_cpu_seconds();
    QElapsedTimer wall;
    wall.start();
    const QString error = gpx ? exporter.write_gpx(k_t0, to, &sink) : exporter.write_csv(k_t0, to, &sink);
    const double seconds = wall.nsecsElapsed() / 1e9;
    const double cpu = bench::process_cpu_seconds() - cpu_before;
    std::printf("%-3s %3d h: %8lld rows  %7.3f s wall  %7.3f s cpu  %9.0f rows/s  files open at most %d  "
                "peak resident %ld KiB%s%s\n",
                gpx ? "gpx" : "csv", hours, static_cast<long long>(exporter.rows_written()), seconds, cpu,
                exporter.rows_written() / seconds, exporter.most_files_open(), peak_resident_kib(),
                error.isEmpty() ? "" : "  error: ", qPrintable(error));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    std::printf("recording 72 h at one sample per second...\n");
    if (!dir.isValid() || !record(dir.path(), 72)) {
        std::fprintf(stderr, "could not write the recordings\n");
        return 1;
    }
    std::printf("peak resident before exporting %ld KiB\n", peak_resident_kib());
    for (int hours : {1, 24, 72})
        time_export(dir.path(), hours, false);
    for (int hours : {1, 24, 72})
        time_export(dir.path(), hours, true);
    return 0;
}
