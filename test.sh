#!/usr/bin/env bash
# Installs what the tests need, builds the sanitizer test build and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
ko_install_packages "${KO_RUN_PACKAGES[@]}" "${KO_TEST_PACKAGES[@]}"
ko_ensure_comma_decimal_locale

build_dir=build-test
cmake -S . -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DKO_SANITIZE=ON \
    -DKO_WARNINGS_AS_ERRORS=ON \
    -DKO_BUILD_FUZZ=ON
cmake --build "$build_dir"

export QT_QPA_PLATFORM=offscreen
export QT_QUICK_BACKEND=software
cd "$build_dir"
ctest --output-on-failure -j "$(nproc)" "$@"
