#!/usr/bin/env bash
# Installs what the monitor needs, builds a release build and starts it.
#   ./run.sh              start the instrument simulator and the monitor wired to it, in a
#                         window, with an application-data folder of its own under build/
#   ./run.sh --live       start the monitor alone, with the user's own settings and instruments
#   ./run.sh --offscreen  either of the above headless (a smoke test; ends on Ctrl+C or SIGTERM)
# Other arguments ("dev", "panel") are passed to the monitor; KO_SIM_OPTIONS adds options
# of the simulator, e.g. KO_SIM_OPTIONS="--meter-faults hookup:600" ./run.sh
set -euo pipefail
cd "$(dirname "$0")"

offscreen=0
live=0
args=()
for arg in "$@"; do
    case "$arg" in
        --offscreen) offscreen=1 ;;
        --live) live=1 ;;
        *) args+=("$arg") ;;
    esac
done

if [ "$offscreen" -eq 1 ]; then
    export QT_QPA_PLATFORM=offscreen
    export QT_QUICK_BACKEND=software
elif [ -z "${QT_QPA_PLATFORM:-}" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
    echo "Start it from a desktop session, or run ./run.sh --offscreen to start it headless." >&2
    exit 1
fi

source scripts/packages.sh
ko_install_packages "${KO_RUN_PACKAGES[@]}"

build_dir=build
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKO_BUILD_TESTS=OFF -DKO_BUILD_BENCH=OFF
cmake --build "$build_dir"

monitor="$build_dir/app/warp-monitor"
if [ "$live" -eq 1 ]; then
    echo "Starting the monitor: $monitor ${args[*]:-}"
    exec "$monitor" "${args[@]}"
fi

# The simulated instruments and where the monitor finds them. The monitor keeps its
# settings, log and recordings under $sim_data, never in the user's own folder.
sim_data="$build_dir/sim-appdata"
settings="$sim_data/warp-monitor/settings.json"
sim_log="$sim_data/instrument-sim.log"

# Whether a local TCP port is listened on or a UDP port bound, from the kernel's tables
# (no tool needed): the fixed ports may be taken by another program or another run.
port_in_use() {
    local hex
    hex=$(printf '%04X' "$1")
    awk -v port=":$hex" '
        FNR > 1 && substr($2, length($2) - 4) == port && (FILENAME ~ /udp/ || $4 == "0A") { found = 1 }
        END { exit !found }' /proc/net/tcp /proc/net/tcp6 /proc/net/udp /proc/net/udp6 2>/dev/null
}
chosen_ports=" "
# The fixed port if it is free, otherwise the next free one not chosen already.
choose_port() {
    local port=$1
    while port_in_use "$port" || [[ "$chosen_ports" == *" $port "* ]]; do
        port=$((port + 1))
    done
    if [ "$port" -ne "$1" ] && port_in_use "$1"; then
        echo "Port $1 is taken by another program; using $port instead" >&2
    elif [ "$port" -ne "$1" ]; then
        echo "Port $1 went to another link of this run; using $port instead" >&2
    fi
    echo "$port"
}
meter_port=$(choose_port 11002)      # the simulator's TCP server; the monitor's tension port connects to it
chosen_ports+="$meter_port "
nmea_in_port=$(choose_port 11001)    # the monitor's UDP input; the simulator sends there
chosen_ports+="$nmea_in_port "
nmea_sim_port=$(choose_port 11003)   # the simulator's own UDP port
chosen_ports+="$nmea_sim_port "
nmea_out_port=$(choose_port 61001)   # the monitor's TCP server for its NMEA output

tension_entry="[\"TcpPort\", \"127.0.0.1\", \"$meter_port\"]"
nmea_in_entry="[\"UdpPort\", \"127.0.0.1\", \"$nmea_sim_port\", \"$nmea_in_port\"]"
nmea_out_entry="[\"TcpServerPort\", \"$nmea_out_port\"]"

mkdir -p "$(dirname "$settings")"
if [ ! -f "$settings" ]; then
    cat > "$settings" <<JSON
{
    "demo_mode": false,
    "tension_device_mgr_port": ["tension_device_mgr_port_1"],
    "tension_device_mgr_port_terminal_data_end": "",
    "tension_device_mgr_port_1": $tension_entry,
    "nmea_mgr_in": ["nmea_mgr_in_1"],
    "nmea_mgr_in_terminal_data_end": "\n",
    "nmea_mgr_in_1": $nmea_in_entry,
    "nmea_mgr_out": ["nmea_mgr_out_1"],
    "nmea_mgr_out_terminal_data_end": "",
    "nmea_mgr_out_1": $nmea_out_entry,
    "output_enable": true
}
JSON
    echo "Wrote the simulator's settings: $settings"
else
    # The monitor rewrites the file in its own layout (one list item a line): point the
    # three ports at this run's ports in either layout.
    set_port_entry() {
        local key=$1 entry=$2
        sed -i -e "s/^\( *\)\"$key\": \[.*\]/\1\"$key\": $entry/" \
               -e "/^ *\"$key\": \[\$/,/^ *\]/{/^ *\"$key\": \[\$/!d;s/^\( *\).*/\1\"$key\": $entry,/}" "$settings"
    }
    set_port_entry tension_device_mgr_port_1 "$tension_entry"
    set_port_entry nmea_mgr_in_1 "$nmea_in_entry"
    set_port_entry nmea_mgr_out_1 "$nmea_out_entry"
fi
echo "Simulator ports: tension meter TCP $meter_port, NMEA UDP $nmea_sim_port -> $nmea_in_port; monitor's NMEA output TCP $nmea_out_port"

sim_pid=""
monitor_pid=""
stop_monitor() {
    if [ -z "$monitor_pid" ]; then
        exit 143
    fi
    kill -TERM "$monitor_pid" 2>/dev/null || true
}
stop_simulator() {
    if [ -n "$sim_pid" ]; then
        kill -TERM "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
    fi
}
trap stop_monitor INT TERM
trap stop_simulator EXIT

"$build_dir/tools/instrument-sim/instrument-sim" \
    --meter-link "tcp-server:$meter_port" \
    --nmea-link "udp:$nmea_sim_port:127.0.0.1:$nmea_in_port" ${KO_SIM_OPTIONS:-} >"$sim_log" 2>&1 &
sim_pid=$!
# Wait until the simulator listens, or say why it could not.
for _ in $(seq 100); do
    grep -q '^ready$' "$sim_log" 2>/dev/null && break
    if ! kill -0 "$sim_pid" 2>/dev/null; then
        echo "The instrument simulator did not start:" >&2
        cat "$sim_log" >&2
        exit 1
    fi
    sleep 0.1
done
echo "Instrument simulator running (pid $sim_pid), its output in $sim_log"

echo "Starting the monitor: $monitor ${args[*]:-} (application data in $sim_data/warp-monitor)"
XDG_DATA_HOME="$PWD/$sim_data" "$monitor" "${args[@]}" &
monitor_pid=$!
# A signal to this script interrupts wait; the trap passes it on, and the loop waits
# until the monitor has shut down properly.
status=0
while kill -0 "$monitor_pid" 2>/dev/null; do
    status=0
    wait "$monitor_pid" || status=$?
done
exit "$status"
