#!/usr/bin/env bash
# Runs one command against a private Xvfb server, for tests that need real window contents
# (a window grab). Xvfb picks a free display itself, so such tests may run in parallel.
# Usage: xvfb_run.sh <width>x<height> <command> [arguments...]
set -euo pipefail
geometry=$1
shift
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "${geometry}x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
if ! read -r -t 30 display <"$work/display"; then
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@"
