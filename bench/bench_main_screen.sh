#!/usr/bin/env bash
# The main screen's cost under Xvfb with the software renderer on two cores, the monitor
# fed by the instrument simulator as ./run.sh wires them. Prints the render times of the
# scene graph (median, p95) and the whole process's CPU while live data move every
# instrument, then while the data stand still (the simulator paused). Asserts nothing.
#   bench/bench_main_screen.sh [build folder, default build] [seconds per phase, default 30]
# KO_BENCH_CPUS names the two cores the monitor is pinned to (taskset list, default 0,1),
# so that runs sharing a machine can keep to cores of their own. KO_BENCH_BACKEND is the
# renderer: "software" (default), "opengl" (Qt Quick's OpenGL renderer forced, here
# Mesa's llvmpipe) or "auto" (no choice in the environment: the monitor picks one at
# start, as for a new user).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
seconds=${2:-30}
cpus=${KO_BENCH_CPUS:-0,1}
case "${KO_BENCH_BACKEND:-software}" in
software) backend=(QT_QUICK_BACKEND=software) ;;
opengl) backend=(QT_QUICK_BACKEND=opengl) ;;  # not a plugin's name: Qt keeps its OpenGL default
auto) backend=(-u QT_QUICK_BACKEND -u QMLSCENE_DEVICE) ;;
*) echo "KO_BENCH_BACKEND is software, opengl or auto" >&2; exit 2 ;;
esac
monitor="$build_dir/app/warp-monitor"
sim="$build_dir/tools/instrument-sim/instrument-sim"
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

# "panel" keeps Qt's own message output, where the render loop writes its timing.
env "${backend[@]}" DISPLAY=$display XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=xcb \
    QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true" \
    taskset -c "$cpus" "$monitor" panel >"$work/monitor.out" 2>&1 &
monitor_pid=$!
pids+=($monitor_pid)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$monitor_pid/stat"; }
measure() {  # prints "<cpu % of one core> <render lines before> <render lines after>"
    local before after lines_before lines_after hz
    hz=$(getconf CLK_TCK)
    lines_before=$(grep -c 'Frame rendered' "$work/monitor.out" || true)
    before=$(cpu_ticks)
    sleep "$seconds"
    after=$(cpu_ticks)
    lines_after=$(grep -c 'Frame rendered' "$work/monitor.out" || true)
    echo "$(awk -v d=$((after - before)) -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * d / hz / s }') $lines_before $lines_after"
}
render_figures() {  # the render times of frame lines $1+1 .. $2
    grep 'Frame rendered' "$work/monitor.out" | sed -n "$(( $1 + 1 )),$2p" \
        | sed -n 's/.* in \([0-9.]*\)ms.*/\1/p' | sort -n \
        | awk '{ v[NR] = $1 } END { if (NR == 0) { print "no frames"; exit }
                 p = int(NR * 0.95 + 0.5); if (p < 1) p = 1
                 printf "%d frames, median %.2f ms, p95 %.2f ms, max %.2f ms", NR, v[int((NR + 1) / 2)], v[p], v[NR] }'
}

sleep 15  # start-up, the first readings, the warps paying out
read -r live_cpu live_from live_to < <(measure)
echo "live data:  CPU $live_cpu % of one core; render $(render_figures "$live_from" "$live_to")"
kill -STOP "$sim_pid"
sleep 12  # the last animations end; the meter times out
read -r still_cpu still_from still_to < <(measure)
echo "still data: CPU $still_cpu % of one core; render $(render_figures "$still_from" "$still_to")"
echo "renderer: $(grep -m1 'RendererChoice::apply' "$work/monitor.out" || echo "${KO_BENCH_BACKEND:-software}")"
