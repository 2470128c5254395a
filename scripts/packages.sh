# Sourced by run.sh and test.sh: installs the Debian packages a command needs.

# What the monitor needs to build and run.
KO_RUN_PACKAGES=(
    cmake ninja-build g++ pkg-config
    qtbase5-dev qtbase5-dev-tools qtdeclarative5-dev qttools5-dev qttools5-dev-tools
    libqt5serialport5-dev libqt5charts5-dev qtmultimedia5-dev qtquickcontrols2-5-dev
    qml-module-qtquick2 qml-module-qtquick-window2 qml-module-qtquick-layouts
    qml-module-qtquick-controls qml-module-qtquick-controls2 qml-module-qtquick-extras
    qml-module-qtquick-dialogs qml-module-qtqml-models2 qml-module-qtcharts
    qml-module-qtmultimedia qml-module-qtgraphicaleffects
    fonts-dseg
)

# What the tests add: the sanitizer and fuzzer runtime of clang, Qt Quick Test,
# Google Benchmark, the locales for the comma-decimal tests, the MinGW-w64 cross
# compiler that checks the Windows side of the platform layer, the X server that the
# screen pictures are rendered on, and Qt Charts' examples (the chart benchmark's floor).
KO_TEST_PACKAGES=(
    clang libclang-rt-14-dev qml-module-qttest libbenchmark-dev locales
    g++-mingw-w64-x86-64-posix xvfb xauth qtcharts5-examples
)

ko_install_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Installing missing Debian packages: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "These packages are missing and installing them needs root: run as root or install sudo." >&2
            return 1
        fi
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# The number tests run under a locale that writes decimals with a comma, as the monitor
# does on a Russian Windows; a minimal Debian has only C and POSIX.
ko_ensure_comma_decimal_locale() {
    if locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
        return 0
    fi
    echo "Generating the ru_RU.UTF-8 locale for the comma-decimal tests"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    "${sudo[@]}" localedef -i ru_RU -c -f UTF-8 ru_RU.UTF-8
}
