// Plays scripted tows through the hook-up warning, with no wall clock, and prints how
// often it warns in ordinary towing, how soon it finds a hook-up, and the tension at that
// moment against the tension at which a limit of 1.5 × the tow's median would have fired.
//
//   bench_hookup [ordinary tows] [hook-ups] [seed]     (defaults 200 200 1)
//
// With KO_BENCH_VERBOSE set, every false warning is told on stderr with its second, warp,
// length, tension and rise, to see which part of a tow set it off.
//
// Every tow is made of phases: shooting (the warps paid out while the tension builds
// up), towing with a swell (0.2–0.8 t amplitude, 6–12 s period, in wave groups), sensor
// noise and slow changes of the bottom, turns at reduced speed, and hauling back (the
// warps hauled in, the tension up, the vessel slowing). A hook-up starts during towing on
// either warp, the tension climbing 0.05–0.5 t/s while the vessel loses way; half of them
// are played without a speed over ground.

#include "tension/hookup_detector.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kStepMs = 1000;  // the meter's default period

struct Reading {
    int64_t time_ms;
    double tension[2];
    double length[2];
    std::optional<double> sog;
};

struct Tow {
    std::vector<Reading> readings;
    int hooked_side = -1;       // -1: an ordinary tow
    int64_t hook_start_ms = -1;
    double rise_rate = 0;       // t/s
    double median_tension[2]{};
};

class TowScript {
public:
    explicit TowScript(uint32_t seed) : m_rng(seed) {}

    Tow make(bool hook_up, bool with_speed)
    {
        Tow tow;
        const double tow_speed = uniform(3.0, 4.2);
        const double base_tension = uniform(2.0, 5.0);
        const double share = uniform(0.9, 1.1);  // the two warps are never quite equal
        const double amplitude = uniform(0.2, 0.8);
        const double period = uniform(6.0, 12.0);
        const double noise = uniform(0.02, 0.08);
        const double length = uniform(500, 1500);
        const int shoot_s = int(length / uniform(1.0, 2.0));
        const int tow_s = hook_up ? int(uniform(1200, 2400)) : 7200 - shoot_s - 900;
        const int hook_at = hook_up ? shoot_s + int(uniform(300, tow_s - 200)) : -1;
        tow.hooked_side = hook_up ? int(m_rng() % 2) : -1;
        tow.rise_rate = hook_up ? std::exp(uniform(std::log(0.05), std::log(0.5))) : 0;
        tow.hook_start_ms = int64_t(hook_at) * 1000;

        // Turns at reduced speed: start second, length; none in the last minutes of a tow.
        std::vector<std::pair<int, int>> turns;
        for (int i = 0, n = int(m_rng() % 3); i < n; ++i)
            turns.push_back({shoot_s + int(uniform(120, std::max(121, tow_s - 600))), int(uniform(180, 420))});
        const double turn_speed = tow_speed - uniform(0.5, 1.2);
        const double outer_gain = uniform(0.1, 0.25);
        const double group_period = uniform(60, 140);
        const double bottom_period = uniform(400, 900);
        const double bottom_swing = uniform(0.0, 0.4);
        const int end_s = hook_up ? hook_at + 120 : shoot_s + tow_s + 900;
        const int haul_s = shoot_s + tow_s;
        std::normal_distribution<double> gauss(0.0, 1.0);

        double speed = tow_speed;
        double hook_extra = 0;
        double held[2] = {0, 0};
        std::vector<double> towing[2];
        for (int s = 0; s < end_s; ++s) {
            Reading r{};
            r.time_ms = int64_t(s) * kStepMs;
            double warp_length;
            double wanted_speed = tow_speed;
            double speed_factor;
            if (s < shoot_s) {
                // Shooting: paid out, tension growing with the length as the doors spread.
                warp_length = length * s / shoot_s;
                speed_factor = 0.4 + 0.6 * s / shoot_s;
            } else if (s >= haul_s) {
                // Hauling back: hauled in at 1–2 m/s, the tension up by a third, way lost.
                warp_length = std::max(0.0, length - (s - haul_s) * length / 700.0);
                wanted_speed = 1.5;
                speed_factor = 1.35 * std::min(1.0, (s - haul_s) / 60.0) + (1 - std::min(1.0, (s - haul_s) / 60.0));
                speed_factor *= 0.2 + 0.8 * warp_length / length;
            } else {
                warp_length = length;
                speed_factor = 1;
            }
            for (const auto& [start, span] : turns)
                if (s >= start && s < start + span)
                    wanted_speed = turn_speed;
            // The vessel answers the engine within a minute or so.
            speed += (wanted_speed - speed) / 45.0;
            if (hook_up && s >= hook_at) {
                speed = std::max(0.3, speed - uniform(0.02, 0.08) * (0.5 + tow.rise_rate / 0.2));
                if (hook_extra < 4.0)
                    hook_extra += tow.rise_rate;
            }
            const double drag = (speed / tow_speed) * (speed / tow_speed);
            const double group = 1 + 0.3 * std::sin(2 * kPi * s / group_period);
            const double swell = amplitude * group * std::sin(2 * kPi * s / period);
            const double bottom = bottom_swing * std::sin(2 * kPi * s / bottom_period);
            // In a turn the outer warp (here the port warp) pulls harder, the inner one less,
            // both changing over half a minute.
            double in_turn = 0;
            for (const auto& [start, span] : turns)
                if (s >= start && s < start + span + 30)
                    in_turn = std::min({1.0, (s - start) / 30.0, (start + span + 30 - s) / 30.0});
            for (int side = 0; side < 2; ++side) {
                double t = base_tension * (side ? share : 1) * speed_factor * (s < shoot_s ? 1 : drag) + bottom;
                t *= 1 + in_turn * (side == 0 ? outer_gain : -0.1);
                // Once caught, the gear no longer moves through the water: the warps hold what
                // they pulled at that moment plus what the engine and the vessel's way add.
                if (hook_up && s == hook_at)
                    held[side] = t;
                if (hook_up && s > hook_at)
                    t = held[side];
                t += swell * (side ? 0.9 : 1.0) + noise * gauss(m_rng);
                if (hook_up && s >= hook_at)
                    t += side == tow.hooked_side ? hook_extra : 0.2 * hook_extra;
                r.tension[side] = std::max(0.0, t);
                r.length[side] = std::floor(warp_length);
                if (s >= shoot_s && s < haul_s && (!hook_up || s < hook_at))
                    towing[side].push_back(r.tension[side]);
            }
            if (with_speed)
                r.sog = std::max(0.0, speed + 0.08 * std::sin(2 * kPi * s / period + 1) + 0.04 * gauss(m_rng));
            tow.readings.push_back(r);
        }
        for (int side = 0; side < 2; ++side) {
            std::vector<double>& v = towing[side];
            std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
            tow.median_tension[side] = v[v.size() / 2];
        }
        return tow;
    }

private:
    double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(m_rng); }
    std::mt19937 m_rng;
};

struct Percentiles {
    double median = 0, worst = 0;
};

Percentiles percentiles(std::vector<double> v)
{
    if (v.empty())
        return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.back()};
}

struct Outcome {
    int false_warnings = 0;
    int limit_false = 0;  // crossings of 1.5 × the median in ordinary towing
    double towing_hours = 0;
    std::vector<double> latency_fast;   // s, rises of 0.1 t/s and more
    std::vector<double> latency_slow;   // s, slower rises
    int missed = 0;
    int before_limit = 0;
    int hookups = 0;
    int gentle = 0;               // rises under 0.2 t/s
    int gentle_before_limit = 0;
    std::vector<double> margin_to_limit;  // t: tension at the limit minus tension at detection
};

// Plays one tow through a detector per warp and adds what it did to `out`.
void play(const Tow& tow, HookupDetector::Sensitivity sensitivity, Outcome& out, double& seconds_in_detector,
          long& readings)
{
    HookupDetector detectors[2] = {HookupDetector(sensitivity), HookupDetector(sensitivity)};
    int64_t raised_at[2] = {-1, -1};
    double tension_at_raise[2] = {0, 0};
    bool was_raised[2] = {false, false};
    int rises[2] = {0, 0};
    const auto start = std::chrono::steady_clock::now();
    for (const Reading& r : tow.readings) {
        for (int side = 0; side < 2; ++side) {
            const bool raised = detectors[side].add_reading(r.time_ms, r.tension[side], r.length[side], r.sog);
            if (raised && !was_raised[side]) {
                ++rises[side];
                if (std::getenv("KO_BENCH_VERBOSE") && (tow.hooked_side < 0 || r.time_ms < tow.hook_start_ms))
                    std::fprintf(stderr, "false (%s): side %d at %llds of %zus, length %.0f, tension %.2f, rise %.2f\n",
                                 r.sog ? "speed" : "no speed", side,
                                 (long long)(r.time_ms / 1000), tow.readings.size(), r.length[side], r.tension[side],
                                 detectors[side].rise_t());
                if (raised_at[side] < 0) {
                    raised_at[side] = r.time_ms;
                    tension_at_raise[side] = r.tension[side];
                }
            }
            was_raised[side] = raised;
        }
    }
    seconds_in_detector += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    readings += long(tow.readings.size()) * 2;

    if (tow.hooked_side < 0) {
        out.false_warnings += rises[0] + rises[1];
        for (int side = 0; side < 2; ++side) {
            bool over = false;
            for (const Reading& r : tow.readings) {
                const bool now_over = r.tension[side] > 1.5 * tow.median_tension[side];
                out.limit_false += now_over && !over;
                over = now_over;
            }
        }
        out.towing_hours += double(tow.readings.size()) * kStepMs / 3600000.0;
        return;
    }
    const int side = tow.hooked_side;
    ++out.hookups;
    // Any warning before the hook-up, on either warp, is false.
    for (int other = 0; other < 2; ++other)
        if (raised_at[other] >= 0 && raised_at[other] < tow.hook_start_ms)
            ++out.false_warnings;
    out.towing_hours += double(tow.hook_start_ms) / 3600000.0;
    if (raised_at[side] < tow.hook_start_ms) {
        ++out.missed;
        return;
    }
    const double latency = double(raised_at[side] - tow.hook_start_ms) / 1000.0;
    (tow.rise_rate >= 0.1 ? out.latency_fast : out.latency_slow).push_back(latency);
    const double limit = 1.5 * tow.median_tension[side];
    int64_t limit_at = -1;
    for (const Reading& r : tow.readings)
        if (r.time_ms >= tow.hook_start_ms && r.tension[side] > limit) {
            limit_at = r.time_ms;
            break;
        }
    const bool before = limit_at < 0 || raised_at[side] < limit_at;
    out.before_limit += before;
    if (tow.rise_rate < 0.2) {
        ++out.gentle;
        out.gentle_before_limit += before;
    }
    out.margin_to_limit.push_back(limit - tension_at_raise[side]);
}

const char* name(HookupDetector::Sensitivity s)
{
    switch (s) {
    case HookupDetector::Sensitivity::Low:
        return "low";
    case HookupDetector::Sensitivity::High:
        return "high";
    case HookupDetector::Sensitivity::Normal:
        break;
    }
    return "normal";
}

}  // namespace

int main(int argc, char** argv)
{
    const int ordinary = argc > 1 ? std::atoi(argv[1]) : 200;
    const int hookups = argc > 2 ? std::atoi(argv[2]) : 200;
    const uint32_t seed = argc > 3 ? uint32_t(std::atoi(argv[3])) : 1;

    std::printf("%-7s %-6s %6s %10s %11s %11s %11s %11s %7s %12s %14s %13s %16s\n", "step", "speed", "tows", "false/100h",
                "lat>=.1 med", "lat>=.1 max", "lat<.1 med", "lat<.1 max", "missed", "before limit",
                "<.2 t/s before", "t below limit", "limit false/100h");
    for (auto sensitivity : {HookupDetector::Sensitivity::Low, HookupDetector::Sensitivity::Normal,
                             HookupDetector::Sensitivity::High}) {
        double detector_seconds = 0;
        long readings = 0;
        for (bool with_speed : {true, false}) {
            TowScript script(seed);
            Outcome out;
            for (int i = 0; i < ordinary / 2; ++i)
                play(script.make(false, with_speed), sensitivity, out, detector_seconds, readings);
            for (int i = 0; i < hookups / 2; ++i)
                play(script.make(true, with_speed), sensitivity, out, detector_seconds, readings);
            const Percentiles fast = percentiles(out.latency_fast);
            const Percentiles slow = percentiles(out.latency_slow);
            const Percentiles margin = percentiles(out.margin_to_limit);
            std::printf("%-7s %-6s %6d %10.2f %10.0fs %10.0fs %10.0fs %10.0fs %7d %7d/%-4d %9d/%-4d %11.2f t %16.2f\n",
                        name(sensitivity),
                        with_speed ? "yes" : "no", ordinary / 2 + hookups / 2,
                        out.towing_hours > 0 ? 100.0 * out.false_warnings / out.towing_hours : 0.0, fast.median,
                        fast.worst, slow.median, slow.worst, out.missed, out.before_limit, out.hookups,
                        out.gentle_before_limit, out.gentle, margin.median,
                        out.towing_hours > 0 ? 100.0 * out.limit_false / out.towing_hours : 0.0);
        }
        std::printf("%-7s cost %.2f us per reading\n", name(sensitivity), 1e6 * detector_seconds / double(readings));
    }
    return 0;
}
