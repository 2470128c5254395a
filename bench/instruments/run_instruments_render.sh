#!/usr/bin/env bash
# Runs the instrument screen benchmark as the figures are quoted: a virtual X server,
# the software renderer, two cores. Usage: run_instruments_render.sh <build dir> [seconds]
set -euo pipefail
build_dir=${1:?build dir}
seconds=${2:-20}
export QT_QPA_PLATFORM=xcb
export QT_QUICK_BACKEND=software
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
exec xvfb-run -a -s "-screen 0 1280x1024x24" \
    taskset -c 0,1 "$build_dir/bench/bench_instruments_render" "$seconds"
