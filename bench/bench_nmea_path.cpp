// Cost per NMEA line of the reader and of the whole input path against a floor measured
// in the same run: a plain loop that folds the XOR checksum and splits the fields at
// commas into a fixed array. Input: the real captures (when present) and a synthetic
// marine mix from several talkers, all held in memory.
//
// On a shared machine pin it to one core: taskset -c 5 bench_nmea_path. It repeats every
// benchmark 9 times, interleaved, and reports the quickest and the median run. With
// --count-passes it runs fixed passes for the instruction count of
// count_nmea_instructions.sh instead.

#include "nmea/serial_model.h"
#include "records/ty_s_nmea_sentence.h"
#include "ports/port_manager.h"
#include "settings/ko_settings.h"
#include "tests/support/app_data_folder.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string with_checksum(const std::string& body)
{
    unsigned checksum = 0;
    for (const char c : body)
        checksum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X", checksum);
    return "$" + body + tail;
}

std::vector<std::string> synthetic_mix()
{
    const std::vector<std::string> bodies = {
        "GPRMC,094737,A,5251.0093,N,00518.8170,E,5.6,230.5,200818,1.4,E,A",
        "GNRMC,120213.000,A,5957.0062,N,01100.6429,E,0.00,0.00,310722,,,D,V",
        "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
        "GNGGA,043539.00,4333.190206,N,00127.618380,E,1,12,0.8,150.2,M,49.5,M,,",
        "GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A",
        "IIVHW,231.3,T,229.9,M,6.6,N,12.3,K",
        "VWVHW,233.2,T,231.8,M,6.4,N,11.9,K",
        "HEHDT,93.6,T",
        "GPHDT,94.1,T",
        "SDDBT,7.7,f,2.3,M,1.3,F",
        "IIDBT,,f,120.5,M,,F",
        "SDDBS,,f,31.5,M,,F",
        "IIDBS,,f,118.5,M,,F",
        "IIHFB,25.5,M,7.5,M",
        "TSHFB,24.5,M,8.5,M",
        "IITPT,1500,M,45,P,118.5,M",
        "MPMSD,1,HR,1,OPN,2,24.0,M",
        "MPMSD,1,SD,1,XST,2,95.5,M",
        "MPMSD,1,PD,1,DPT,2,85.5,M",
        "MPMSD,1,SD,1,DPT,2,86.5,M",
    };
    std::vector<std::string> lines;
    for (const std::string& body : bodies)
        lines.push_back(with_checksum(body));
    return lines;
}

// The lines as the input port hands them over: split at line feeds, bytes outside
// 0x20-0x7E dropped.
std::vector<std::string> capture_lines()
{
    std::vector<std::string> lines;
    const QDir folder(QString::fromUtf8(KO_NMEA_CAPTURES_DIR));
    for (const QString& name : folder.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            std::string line;
            for (const char c : raw) {
                if (c >= 0x20 && c <= 0x7E)
                    line.push_back(c);
            }
            if (!line.empty() && line.front() != '#')
                lines.push_back(line);
        }
    }
    return lines;
}

const std::vector<std::string>& input_lines()
{
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> all = capture_lines();
        const std::vector<std::string> mix = synthetic_mix();
        // The mix weighs as much as the captures, so marine sentences are well represented.
        const std::size_t rounds = std::max<std::size_t>(1, all.size() / mix.size());
        for (std::size_t i = 0; i < rounds; ++i)
            all.insert(all.end(), mix.begin(), mix.end());
        return all;
    }();
    return lines;
}

struct FloorFields {
    const char* begin[96];
    unsigned short length[96];
    int count;
};

int floor_hex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

bool floor_split(const std::string& line, FloorFields& out)
{
    const char* p = line.data();
    const char* const end = p + line.size();
    while (p < end && *p != '$' && *p != '!' && *p != '@')
        ++p;
    if (p == end)
        return false;
    ++p;
    unsigned checksum = 0;
    out.count = 0;
    const char* field = p;
    for (; p < end && *p != '*'; ++p) {
        checksum ^= static_cast<unsigned char>(*p);
        if (*p == ',' && out.count < 96) {
            out.begin[out.count] = field;
            out.length[out.count++] = static_cast<unsigned short>(p - field);
            field = p + 1;
        }
    }
    if (out.count < 96) {
        out.begin[out.count] = field;
        out.length[out.count++] = static_cast<unsigned short>(p - field);
    }
    if (end - p < 3)
        return true;
    const int high = floor_hex(p[1]);
    const int low = floor_hex(p[2]);
    return high >= 0 && low >= 0 && static_cast<unsigned>(high * 16 + low) == checksum;
}

// One pass over all lines for each of the three measurements. The benchmarks and the
// instruction count run the very same code; noinline keeps each pass a function of its
// own, which callgrind can count by name.
__attribute__((noinline)) void floor_pass(FloorFields& fields)
{
    for (const std::string& line : input_lines()) {
        benchmark::DoNotOptimize(floor_split(line, fields));
        benchmark::DoNotOptimize(fields);
    }
}

__attribute__((noinline)) void reader_pass(ty_s_nmea_sentence<std::string>& sentence)
{
    for (const std::string& line : input_lines()) {
        benchmark::DoNotOptimize(sentence.parse(line));
        benchmark::ClobberMemory();
    }
}

__attribute__((noinline)) void whole_path_pass(PortManager* input, const QList<QByteArray>& lines)
{
    for (const QByteArray& line : lines)
        emit input->sg_readed(line);
}

// The input path as the program runs it: the input manager's line signal into the
// serial model, with the default filters of a fresh settings store.
class WholePathRig {
public:
    WholePathRig()
    {
        m_model = std::make_unique<SerialModel>();
        for (const std::string& line : input_lines())
            m_lines.append(QByteArray(line.data(), static_cast<int>(line.size())));
    }
    void pass() { whole_path_pass(m_model->get_nmea_mgr_in(), m_lines); }

private:
    ko_test::AppDataFolder m_app_data;
    std::unique_ptr<SerialModel> m_model;
    QList<QByteArray> m_lines;
};

void BM_floor_checksum_and_split(benchmark::State& state)
{
    FloorFields fields;
    for (auto _ : state)
        floor_pass(fields);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * input_lines().size()));
}

void BM_reader(benchmark::State& state)
{
    ty_s_nmea_sentence<std::string> sentence;
    for (auto _ : state)
        reader_pass(sentence);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * input_lines().size()));
}

void BM_whole_input_path(benchmark::State& state)
{
    WholePathRig rig;
    for (auto _ : state)
        rig.pass();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * input_lines().size()));
}

// Prints each benchmark as usual and afterwards the time per line, the quickest and the
// median of the repetitions, with their ratios to the floor's.
class PerLineReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            const double ns = run.GetAdjustedCPUTime() / static_cast<double>(input_lines().size());
            m_ns_per_line[run.run_name.function_name].push_back(ns);
        }
    }

    void print_summary() const
    {
        std::printf("\n%zu lines per pass; ns per line, min and median of the repetitions\n",
                    input_lines().size());
        const auto floor = m_ns_per_line.find("BM_floor_checksum_and_split");
        for (const auto& [name, samples] : m_ns_per_line) {
            const double min = quickest(samples);
            const double med = median(samples);
            std::printf("%-30s min %7.1f  median %7.1f", name.c_str(), min, med);
            if (floor != m_ns_per_line.end())
                std::printf("   %5.2fx / %5.2fx the floor", min / quickest(floor->second),
                            med / median(floor->second));
            std::printf("\n");
        }
    }

private:
    static double quickest(std::vector<double> samples)
    {
        return *std::min_element(samples.begin(), samples.end());
    }
    static double median(std::vector<double> samples)
    {
        std::sort(samples.begin(), samples.end());
        const std::size_t middle = samples.size() / 2;
        return samples.size() % 2 == 1 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
    }

    std::map<std::string, std::vector<double>> m_ns_per_line;
};

// For callgrind (bench/count_nmea_instructions.sh): one warm-up pass of each, then the
// counted passes, each in a function of its own.
constexpr int counted_passes = 4;

__attribute__((noinline)) void counted_floor_passes(FloorFields& fields)
{
    for (int i = 0; i < counted_passes; ++i)
        floor_pass(fields);
}

__attribute__((noinline)) void counted_reader_passes(ty_s_nmea_sentence<std::string>& sentence)
{
    for (int i = 0; i < counted_passes; ++i)
        reader_pass(sentence);
}

__attribute__((noinline)) void counted_whole_path_passes(WholePathRig& rig)
{
    for (int i = 0; i < counted_passes; ++i)
        rig.pass();
}

void run_counted_passes()
{
    FloorFields fields;
    ty_s_nmea_sentence<std::string> sentence;
    WholePathRig rig;
    floor_pass(fields);
    reader_pass(sentence);
    rig.pass();
    counted_floor_passes(fields);
    counted_reader_passes(sentence);
    counted_whole_path_passes(rig);
    std::printf("%zu lines per pass, %d counted passes\n", input_lines().size(), counted_passes);
}

bool has_argument(int argc, char** argv, const char* prefix)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0)
            return true;
    }
    return false;
}

} // namespace

BENCHMARK(BM_floor_checksum_and_split);
BENCHMARK(BM_reader);
BENCHMARK(BM_whole_input_path);

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (has_argument(argc, argv, "--count-passes")) {
        run_counted_passes();
        return 0;
    }
    // A shared machine disturbs single runs: repeat, interleaved, unless told otherwise.
    std::vector<char*> arguments(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=9";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    if (!has_argument(argc, argv, "--benchmark_repetitions"))
        arguments.push_back(repetitions);
    if (!has_argument(argc, argv, "--benchmark_enable_random_interleaving"))
        arguments.push_back(interleaving);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    PerLineReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_summary();
    benchmark::Shutdown();
    return 0;
}
