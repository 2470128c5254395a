# Sourced by run.sh and test.sh: installs the Debian packages a command needs.

# What the monitor needs to build.
KO_BUILD_PACKAGES=(
    cmake ninja-build g++ pkg-config
    qtbase5-dev qtbase5-dev-tools qtdeclarative5-dev qttools5-dev qttools5-dev-tools
    libqt5serialport5-dev libqt5charts5-dev qtmultimedia5-dev qtquickcontrols2-5-dev
)

# What the built monitor needs to run besides the shared libraries it links: the QML
# modules its screens import and Qt's own Russian texts. The Debian package depends on
# these (and on the libraries dpkg-shlibdeps finds).
KO_RUNTIME_PACKAGES=(
    qml-module-qtquick2 qml-module-qtquick-window2 qml-module-qtquick-layouts
    qml-module-qtquick-controls qml-module-qtquick-controls2 qml-module-qtquick-extras
    qml-module-qtqml-models2 qml-module-qtcharts qml-module-qtgraphicaleffects
    qttranslations5-l10n
)

# What ./run.sh needs: to build the monitor and to run it.
KO_RUN_PACKAGES=("${KO_BUILD_PACKAGES[@]}" "${KO_RUNTIME_PACKAGES[@]}")

# What the tests add: the sanitizer and fuzzer runtime of clang, Qt Quick Test,
# Google Benchmark, the locales for the comma-decimal tests, the MinGW-w64 cross
# compiler that checks the Windows side of the sources, the X server that the screen
# pictures are rendered on, Qt Charts' examples (the chart benchmark's floor), and what
# the Debian package is built and checked with (dpkg-shlibdeps from dpkg-dev, file,
# lintian).
KO_TEST_PACKAGES=(
    clang libclang-rt-14-dev qml-module-qttest libbenchmark-dev locales
    g++-mingw-w64-x86-64-posix xvfb xauth qtcharts5-examples
    dpkg-dev file lintian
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
    ko_apt "${sudo[@]}" update -q
    ko_apt "${sudo[@]}" install -y -q --no-install-recommends "${missing[@]}"
}

# apt-get that waits for the package manager's lock: on a fresh machine the system's own
# background update often holds it for minutes.
ko_apt() {
    local sudo=()
    while [ $# -gt 0 ] && [ "$1" = sudo ]; do
        sudo=(sudo)
        shift
    done
    local attempt output status
    for attempt in $(seq 60); do
        status=0
        output=$("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get -o DPkg::Lock::Timeout=300 "$@" 2>&1) || status=$?
        printf '%s\n' "$output"
        if [ "$status" -eq 0 ] || ! printf '%s' "$output" | grep -q 'Could not get lock\|Unable to lock'; then
            return "$status"
        fi
        echo "The package manager is busy (another update holds its lock); waiting ($attempt/60)"
        sleep 10
    done
    return 1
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
