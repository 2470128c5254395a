// Start-up and shutdown cost of the settings store over a settings.json of many keys: the
// port sets and the keys a user's file collects over years all pass through one load.

#include "settings/ko_settings.h"
#include "tests/support/app_data_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void write_settings_file(int keys)
{
    QJsonObject object;
    for (int i = 0; i < keys; ++i)
        object.insert(QStringLiteral("key_%1").arg(i), i % 3 == 0 ? QJsonValue(i) : QJsonValue(QStringLiteral("value %1").arg(i)));
    const QString path = KoSettings::user_file_path();
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(QJsonDocument(object).toJson());
}

void load_settings_file(benchmark::State& state)
{
    const int keys = int(state.range(0));
    write_settings_file(keys);
    for (auto _ : state) {
        auto store = std::make_unique<KoSettings>();
        benchmark::DoNotOptimize(store->map());
        // The destructor saves: not part of the start-up.
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(load_settings_file)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The save at shutdown writes the same keys back.
void save_settings_file(benchmark::State& state)
{
    const int keys = int(state.range(0));
    write_settings_file(keys);
    KoSettings store;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.save_settings());
    state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(save_settings_file)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const ko_test::AppDataFolder app_data(ko_test::AppDataFolder::Store::none);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
