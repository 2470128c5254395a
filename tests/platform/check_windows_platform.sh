#!/bin/sh
# Compiles the Windows side of the platform layer with the MinGW-w64 cross compiler
# against the Qt headers, warnings as errors, and checks that it defines the same
# platform functions as the Linux side that the tests run: there is no Windows Qt here
# to build the whole program, so this keeps that file from drifting out of step.
# Usage: check_windows_platform.sh <cross g++ or "missing"> <source dir> <Linux platform library> <Qt include dirs...>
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

# shellcheck disable=SC2086 # one word per include option
"$cxx" -std=c++17 -c -o "$out/platform_windows.o" \
    -Wall -Wextra -Wmissing-declarations -Werror \
    -DUNICODE -D_UNICODE -DQT_MESSAGELOGCONTEXT -DQT_NO_DEBUG \
    -I "$source_dir" $includes "$source_dir/platform/platform_windows.cpp"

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
echo "platform_windows.cpp compiles for Windows and defines: $(tr '\n' ' ' <"$out/windows")"
