#!/bin/sh
# The monitor as an installation gives it: "install" installs the build into a prefix,
# "package" makes the Debian package with CPack and extracts it (dpkg-deb -x). Either
# way the installed tree is checked and its monitor started headless from bin/: it must
# start, find its alarm sounds beside itself, and end on SIGTERM with its settings saved.
# The package is checked by lintian, which must report no error.
# Usage: check_installation.sh install|package <build dir> <source dir>
set -eu
mode=$1
build_dir=$2
source_dir=$3

work=$(mktemp -d)
monitor_pid=""
cleanup() {
    if [ -n "$monitor_pid" ]; then
        kill -KILL "$monitor_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

case "$mode" in
install)
    root="$work/prefix"
    cmake --install "$build_dir" --prefix "$root" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; }
    ;;
package)
    for tool in cpack dpkg-deb dpkg-shlibdeps file; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "no $tool (Debian packages cmake, dpkg-dev, file): not checked"
            exit 77
        fi
    done
    (cd "$work" && cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work/package") >"$work/cpack.log" 2>&1 \
        || { cat "$work/cpack.log"; fail "cpack -G DEB"; }
    deb=$(ls "$work"/package/*.deb)
    dpkg-deb -x "$deb" "$work/extracted"
    root="$work/extracted/usr"
    # Its dependencies: every run-time package of scripts/packages.sh.
    depends=$(dpkg-deb -f "$deb" Depends)
    runtime=$(sed -n '/^KO_RUNTIME_PACKAGES=(/,/^)/p' "$source_dir/scripts/packages.sh" | sed '1d;$d')
    for package in $runtime; do
        printf '%s' "$depends" | grep -q "\(^\|, \)$package\(,\|$\)" || fail "the package does not depend on $package: $depends"
    done
    printf '%s' "$depends" | grep -q 'libqt5charts5' || fail "no shared library dependencies: $depends"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac

# The tree.
for file in bin/warp-monitor lib/warp-monitor/warp-monitor bin/warp-export lib/warp-monitor/warp-export \
            share/applications/warp-monitor.desktop share/icons/hicolor/256x256/apps/warp-monitor.png \
            share/doc/warp-monitor/LICENSE share/doc/warp-monitor/NOTICES share/doc/warp-monitor/DSEG-LICENSE.txt \
            share/doc/warp-monitor/ssettings.json share/doc/warp-monitor/ssettings.txt; do
    [ -e "$root/$file" ] || fail "missing $file"
done
for n in 1 2 3 4 5 6; do
    [ -s "$root/lib/warp-monitor/alarm/alarm$n.wav" ] || fail "missing alarm/alarm$n.wav"
done
for program in warp-monitor warp-export; do
    [ -L "$root/bin/$program" ] || fail "bin/$program is not a link"
    case "$(readlink "$root/bin/$program")" in
    /*) fail "bin/$program links to an absolute path" ;;
    esac
done
ASAN_OPTIONS=detect_leaks=0 "$root/bin/warp-export" --help >/dev/null 2>&1 || fail "the installed warp-export does not run"
grep -q '"demo_mode"' "$root/share/doc/warp-monitor/ssettings.json" || fail "the example ssettings.json has no keys"

# The installed monitor, started as a user would, through bin/.
home="$work/home"
log="$home/warp-monitor/log.txt"
mkdir -p "$home"
XDG_DATA_HOME="$home" QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software ASAN_OPTIONS=detect_leaks=0 \
    "$root/bin/warp-monitor" >"$work/monitor.out" 2>&1 &
monitor_pid=$!
started=0
for _ in $(seq 600); do
    if grep -q 'RendererChoice::apply' "$log" 2>/dev/null; then
        started=1
        break
    fi
    kill -0 "$monitor_pid" 2>/dev/null || break
    sleep 0.1
done
[ "$started" -eq 1 ] || { cat "$work/monitor.out" "$log" 2>/dev/null; fail "the installed monitor did not start"; }
# A few seconds of running, then the system's request to end.
sleep 3
kill -0 "$monitor_pid" 2>/dev/null || { cat "$work/monitor.out" "$log"; fail "the installed monitor ended by itself"; }
# The sound check at start names a missing folder or file (no audio device is no fault
# of the installation).
if grep -q 'AlarmSoundCheck.run: нет папки звуков тревоги\|AlarmSoundCheck.run: нет звукового файла' "$log"; then
    cat "$log"
    fail "the installed monitor does not find its sounds"
fi
kill -TERM "$monitor_pid"
status=0
wait "$monitor_pid" || status=$?
monitor_pid=""
[ "$status" -eq 0 ] || { cat "$work/monitor.out" "$log"; fail "the monitor ended with $status on SIGTERM"; }
[ -s "$home/warp-monitor/settings.json" ] || fail "no settings.json saved"
grep -q '"demo_mode"' "$home/warp-monitor/settings.json" || fail "settings.json holds no settings"

if [ "$mode" = package ]; then
    if command -v lintian >/dev/null 2>&1; then
        lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 \
            || { cat "$work/lintian.log"; fail "lintian reports errors"; }
        cat "$work/lintian.log"
    else
        echo "no lintian (Debian package lintian): the package's conformance is not checked"
    fi
fi
echo "the $mode tree holds the monitor, its sounds, link, desktop file, icon and documents, and runs"
