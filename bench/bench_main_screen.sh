#!/usr/bin/env bash
# The main screen's cost under Xvfb on two cores, the monitor fed by the instrument
# simulator as ./run.sh wires them, against a floor measured in the same run on the same
# renderer and cores: bench_floor_scene, a 300 x 300 rectangle rotating in a 1280 x 1024
# window. Floor and monitor take turns (the monitor stopped while the floor runs), pair
# after pair, first while live data move every instrument, then while the data stand
# still (the simulator paused, the meter lost). For each run it prints the CPU in % of
# one core, the frames a second and the CPU per frame; then the medians of the pairs,
# each with its ratio to the floor, and the monitor's render times (median, p95).
# Asserts nothing.
#   bench/bench_main_screen.sh [build folder, default build] [seconds per run, default 20]
# KO_BENCH_CPUS names the two cores both programs are pinned to (taskset list, default
# 0,1), so that runs sharing a machine can keep to cores of their own. KO_BENCH_ROUNDS is
# the number of floor/monitor pairs per phase (default 3). KO_BENCH_BACKEND is the
# renderer: "software" (default), "opengl" (Qt Quick's OpenGL renderer forced, here
# Mesa's llvmpipe) or "auto" (no choice in the environment: the monitor picks one at
# start, as for a new user, and the floor gets Qt's default).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
seconds=${2:-20}
cpus=${KO_BENCH_CPUS:-0,1}
rounds=${KO_BENCH_ROUNDS:-3}
case "${KO_BENCH_BACKEND:-software}" in
software) backend=(QT_QUICK_BACKEND=software) ;;
opengl) backend=(QT_QUICK_BACKEND=opengl) ;;  # not a plugin's name: Qt keeps its OpenGL default
auto) backend=(-u QT_QUICK_BACKEND -u QMLSCENE_DEVICE) ;;
*) echo "KO_BENCH_BACKEND is software, opengl or auto" >&2; exit 2 ;;
esac
monitor="$build_dir/app/warp-monitor"
sim="$build_dir/tools/instrument-sim/instrument-sim"
floor="$build_dir/bench/bench_floor_scene"
for program in "$monitor" "$sim" "$floor"; do
    [ -x "$program" ] || { echo "$program is missing: build the folder with KO_BUILD_BENCH on" >&2; exit 2; }
done
work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -CONT "$pid" 2>/dev/null || true; kill -TERM "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

nmea_in=$((20000 + RANDOM % 20000))
"$sim" --meter-link tcp-server:0 --nmea-link "udp:0:127.0.0.1:$nmea_in" >"$work/sim.log" 2>&1 &
sim_pid=$!
pids+=($sim_pid)
for _ in $(seq 100); do grep -q '^ready$' "$work/sim.log" && break; sleep 0.1; done
meter_port=$(sed -n 's/^meter: TCP server on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/sim.log")
sim_udp=$(sed -n 's/^nmea: UDP 127\.0\.0\.1:\([0-9]*\) to.*/\1/p' "$work/sim.log")

mkdir -p "$work/data/warp-monitor"
cat >"$work/data/warp-monitor/settings.json" <<JSON
{
    "demo_mode": false, "fullscreen": 2, "x": 0, "y": 0, "width": 1280, "height": 1024,
    "tension_device_mgr_port": ["tension_device_mgr_port_1"],
    "tension_device_mgr_port_terminal_data_end": "",
    "tension_device_mgr_port_1": ["TcpPort", "127.0.0.1", "$meter_port"],
    "nmea_mgr_in": ["nmea_mgr_in_1"],
    "nmea_mgr_in_terminal_data_end": "\n",
    "nmea_mgr_in_1": ["UdpPort", "127.0.0.1", "$sim_udp", "$nmea_in"],
    "max_tension_alarm": true, "max_tension_alarm_val": 3
}
JSON

# The render loop writes a line per frame with its timing; "panel" keeps the monitor's
# messages on Qt's own output, where those lines arrive.
timing=(QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true")
env "${backend[@]}" "${timing[@]}" DISPLAY=$display XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=xcb \
    taskset -c "$cpus" "$monitor" panel >"$work/monitor.out" 2>&1 &
monitor_pid=$!
pids+=($monitor_pid)

hz=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
frame_lines() { grep -c 'Frame rendered' "$1" || true; }
# Measures process $1, whose render loop writes to $2, for $seconds: prints
# "<cpu % of one core> <frames a second> <cpu ms per frame> <frame lines before> <after>".
measure() {
    local ticks_before ticks_after lines_before lines_after
    lines_before=$(frame_lines "$2")
    ticks_before=$(cpu_ticks "$1")
    sleep "$seconds"
    ticks_after=$(cpu_ticks "$1")
    lines_after=$(frame_lines "$2")
    awk -v d=$((ticks_after - ticks_before)) -v f=$((lines_after - lines_before)) -v hz="$hz" -v s="$seconds" \
        -v from="$lines_before" -v to="$lines_after" \
        'BEGIN { cpu_ms = 1000 * d / hz
                 printf "%.2f %.2f %s %d %d\n", 100 * cpu_ms / 1000 / s, f / s, (f > 0 ? sprintf("%.2f", cpu_ms / f) : "-"), from, to }'
}
# One run of the floor with the monitor held: prints what measure prints.
floor_run() {
    local floor_pid figures
    kill -STOP "$monitor_pid"
    env "${backend[@]}" "${timing[@]}" DISPLAY=$display QT_QPA_PLATFORM=xcb \
        taskset -c "$cpus" "$floor" >"$work/floor.out" 2>&1 &
    floor_pid=$!
    sleep 3  # start-up and the first frames
    figures=$(measure "$floor_pid" "$work/floor.out")
    kill -TERM "$floor_pid"
    wait "$floor_pid" 2>/dev/null || true
    kill -CONT "$monitor_pid"
    echo "$figures"
}
render_figures() {  # the render times of the monitor's frame lines $1+1 .. $2
    grep 'Frame rendered' "$work/monitor.out" | sed -n "$(( $1 + 1 )),$2p" \
        | sed -n 's/.* in \([0-9.]*\)ms.*/\1/p' | sort -n \
        | awk '{ v[NR] = $1 } END { if (NR == 0) { print "no frames"; exit }
                 p = int(NR * 0.95 + 0.5); if (p < 1) p = 1
                 printf "%d frames, median %.2f ms, p95 %.2f ms", NR, v[int((NR + 1) / 2)], v[p] }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b + 0 > 0 && a != "-") printf "%.2f", a / b; else printf "-" }'; }

# Pairs of one phase named $1: floor, then the monitor; then the medians with their ratios.
phase() {
    local name=$1 round f_cpu f_fps f_ms m_cpu m_fps m_ms from to
    : >"$work/$name.pairs"
    for round in $(seq "$rounds"); do
        read -r f_cpu f_fps f_ms _ _ < <(floor_run)
        sleep 5  # the monitor catches up on what came while it was held, and draws it
        read -r m_cpu m_fps m_ms from to < <(measure "$monitor_pid" "$work/monitor.out")
        echo "$f_cpu $f_fps $f_ms $m_cpu $m_fps $m_ms $(ratio "$m_cpu" "$f_cpu") $(ratio "$m_ms" "$f_ms")" >>"$work/$name.pairs"
        printf '%-6s pair %d: floor %6s %% %6s fps %5s ms/frame | monitor %6s %% %6s fps %5s ms/frame | CPU %sx the floor; render %s\n' \
            "$name" "$round" "$f_cpu" "$f_fps" "$f_ms" "$m_cpu" "$m_fps" "$m_ms" "$(ratio "$m_cpu" "$f_cpu")" \
            "$(render_figures "$from" "$to")"
    done
    column_median() { awk -v c="$1" '{ print $c }' "$work/$name.pairs" | grep -v '^-$' | median; }
    printf '%-6s median of %d pairs: monitor %s %% of a core, %s fps, %s ms CPU/frame; floor %s %%, %s fps, %s ms/frame; ratio to the floor: CPU %sx, per frame %sx\n' \
        "$name" "$rounds" "$(column_median 4)" "$(column_median 5)" "$(column_median 6)" \
        "$(column_median 1)" "$(column_median 2)" "$(column_median 3)" "$(column_median 7)" "$(column_median 8)"
}

echo "renderer ${KO_BENCH_BACKEND:-software}, cores $cpus, $seconds s a run, $rounds pairs a phase"
sleep 15  # start-up, the first readings, the warps paying out
phase live
kill -STOP "$sim_pid"
sleep 12  # the last animations end; the meter times out
phase still
echo "renderer: $(grep -m1 'RendererChoice::apply' "$work/monitor.out" || echo "${KO_BENCH_BACKEND:-software}")"
