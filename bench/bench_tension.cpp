// Cost of one tension meter reading on the GUI thread: a JSON-stream buffer through
// sl_rx_ko_data and the processing, an answer line through sl_rx_vendel_data, and a
// block of garbage from a miswired port.

#include "settings/ko_settings.h"
#include "tension/tension_device.h"
#include "tests/support/app_data_folder.h"

#include <QCoreApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

// A running device whose poll timer does not tick by itself.
struct StartedDevice {
    StartedDevice()
    {
        device.findChild<QTimer*>(QStringLiteral("tension_poll_timer"))->blockSignals(true);
        device.sl_start();
    }
    TensionDevice device;
};

void json_stream_reading(benchmark::State& state)
{
    StartedDevice started;
    const QByteArray buffer = R"({"pwrR":41943,"LenR":1200,"pwrL":38000,"LenL":1180})";
    for (auto _ : state)
        started.device.sl_rx_ko_data(buffer, uint(buffer.size()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(json_stream_reading);

void line_protocol_reading(benchmark::State& state)
{
    StartedDevice started;
    const QByteArray line = "A3D7 9470 04B0 049C\r\r ";
    for (auto _ : state)
        started.device.sl_rx_vendel_data(line);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(line_protocol_reading);

void garbage_block(benchmark::State& state)
{
    StartedDevice started;
    QByteArray block(int(state.range(0)), '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char((i * 131 + 7) % 251);
    for (auto _ : state)
        started.device.sl_rx_ko_data(block, uint(block.size()));
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * block.size());
}
BENCHMARK(garbage_block)->Arg(64)->Arg(4096)->Arg(99999);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const ko_test::AppDataFolder app_data;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
