// Parsing a full tension file against reading its bytes (goal: parse <= 3x readAll).

#include "data/data_file_codec.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Times reading a tension file from disk, decoding it from memory and encoding it again. One
// builder supplies the same 3600 samples to all three benchmarks, so their times can be compared.
QByteArray full_tension_file()
{
    QVector<KoTensionSample> samples;
    for (int i = 0; i < 3600; ++i) {
        KoTensionSample s;
        // Samples lie 3 s apart: the last, i = 3599, is at 1600010797, so the file spans three
        // hours.
        s.time = 1600000000 + 3 * i;
        s.tension = {true, 0, 0.5f + i, 0.25f + i, 2000 + i, 1000 + i, int16_t(400 + i), int16_t(300 + i)};
        s.position = {true, 0, 5530.5 + i, -2010.25 - i};
        s.speed = {true, 0, 4.0f};
        s.course = {true, 0, 90.0f};
        samples.append(s);
    }
    return data_file_codec::encode_tension(samples);
}

struct FileOnDisk {
    QTemporaryDir dir;
    // Must stay declared after dir, whose path its initialiser reads: members are initialised in
    // declaration order.
    QString path = dir.path() + "/1600000000.ndat";
    FileOnDisk()
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(full_tension_file());
    }
};

FileOnDisk& file_on_disk()
{
    // Created on the first call and shared by later ones; its destruction at program exit removes
    // the folder.
    static FileOnDisk instance;
    return instance;
}

void BM_read_all(benchmark::State& state)
{
    for (auto _ : state) {
        // Opening and closing the file are timed along with the read.
        QFile file(file_on_disk().path);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
    }
}
BENCHMARK(BM_read_all);

void BM_parse(benchmark::State& state)
{
    const QByteArray bytes = full_tension_file();
    QVector<KoTensionSample> samples;
    for (auto _ : state) {
        data_file_codec::decode_tension(bytes, &samples);
        benchmark::DoNotOptimize(samples.data());
    }
    // Total bytes over all iterations, from which the library derives a throughput.
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_parse);

void BM_encode(benchmark::State& state)
{
    QVector<KoTensionSample> samples;
    // Decoded before the loop, so only encoding is timed.
    data_file_codec::decode_tension(full_tension_file(), &samples);
    for (auto _ : state)
        benchmark::DoNotOptimize(data_file_codec::encode_tension(samples));
}
BENCHMARK(BM_encode);

} // namespace

BENCHMARK_MAIN();
