#!/usr/bin/env bash
# Installs what the monitor needs, builds a release build and starts it.
#   ./run.sh              start the monitor in a window
#   ./run.sh --offscreen  start it headless (a smoke test; ends on Ctrl+C or SIGTERM)
# Other arguments ("dev", "panel") are passed to the monitor.
set -euo pipefail
cd "$(dirname "$0")"

offscreen=0
args=()
for arg in "$@"; do
    case "$arg" in
        --offscreen) offscreen=1 ;;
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

echo "Starting the monitor: $build_dir/app/warp-monitor ${args[*]:-}"
exec "$build_dir/app/warp-monitor" "${args[@]}"
