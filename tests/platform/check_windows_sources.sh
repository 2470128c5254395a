#!/bin/sh
# The Windows build as far as this machine can take it: there is no Windows Qt here, so
# every production source is compiled for syntax by the MinGW-w64 cross compiler against
# the Qt headers, warnings as errors, and the Windows side of the platform layer is
# compiled in full and must define the same platform functions as the Linux side that the
# tests run. This keeps the Windows build from drifting out of step.
# Usage: check_windows_sources.sh <cross g++ or "missing"> <source dir> <Linux platform library> <Qt include dirs...>
set -eu
cxx=$1
source_dir=$2
linux_library=$3
shift 3

if [ "$cxx" = missing ] || ! command -v "$cxx" >/dev/null 2>&1; then
    echo "no MinGW-w64 cross compiler (Debian package g++-mingw-w64-x86-64-posix): not checked"
    exit 77
fi
nm_windows=${cxx%g++*}nm

includes=""
for dir in "$@"; do
    includes="$includes -isystem $dir"
done

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

flags="-std=c++17 -Wall -Wextra -Wmissing-declarations -Werror -DUNICODE -D_UNICODE -DQT_MESSAGELOGCONTEXT -DQT_NO_DEBUG"
flags="$flags -DKO_PROJECT_VERSION=\"0.0.0.0\""

# Every source of the program and of the tools that ship or run beside it; the Linux
# sides of the platform layer have their Windows counterparts. Four compilers at a time.
(cd "$source_dir" && find app platform settings records ports tension nmea demo data export ui qml tools \
     -name '*.cpp' ! -name '*_linux.cpp' | sort) >"$out/sources"
checked=$(wc -l <"$out/sources")
mkdir "$out/failed"
export cxx flags source_dir includes out
xargs -P 4 -I{} sh -c '
    log="$out/failed/$(echo "{}" | tr / _)"
    # shellcheck disable=SC2086 # one word per option
    "$cxx" $flags -fsyntax-only -I "$source_dir" $includes "$source_dir/{}" >"$log" 2>&1 && rm -f "$log"
    exit 0' <"$out/sources"
failed=$(ls "$out/failed" | wc -l)
if [ "$failed" -ne 0 ]; then
    for log in "$out"/failed/*; do
        echo "$(basename "$log") does not compile for Windows:"
        cat "$log"
    done
    echo "$failed of $checked sources do not compile for Windows"
    exit 1
fi

# shellcheck disable=SC2086 # one word per option
"$cxx" $flags -c -o "$out/platform_windows.o" -I "$source_dir" $includes "$source_dir/platform/platform_windows.cpp"

# The free functions of the namespace, by name.
functions() {
    sed -n 's/^[0-9a-f]* T \(platform::[a-z_0-9]*\)(.*/\1/p' | sort -u
}
"$nm_windows" -g --defined-only -C "$out/platform_windows.o" | functions >"$out/windows"
nm -g --defined-only -C "$linux_library" | functions >"$out/linux"
if ! diff -u "$out/linux" "$out/windows"; then
    echo "platform_windows.cpp and platform_linux.cpp define different functions (- Linux, + Windows)"
    exit 1
fi
echo "$checked sources compile for Windows; platform_windows.cpp defines: $(tr '\n' ' ' <"$out/windows")"
