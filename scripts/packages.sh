# Debian 12 packages the build, the program and the tests need; sourced by run.sh and test.sh.
# Installs what is missing with apt-get when run as root; otherwise prints the one command to run.

VC_PACKAGES=(
    # build
    cmake ninja-build g++ pkg-config
    qt6-base-dev libqt6sql6-mysql
    firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-common
    libxlsxwriter-dev zlib1g-dev libcurl4-openssl-dev
    # drawing and reports name "Arial": Liberation Sans is metric-compatible
    fonts-liberation2
    # Qt's own buttons and menus in Turkish (qtbase_tr)
    qt6-translations-l10n
    # tests: PDF pages read back as text and pictures, spreadsheets unpacked
    poppler-utils unzip
    # tests: a real MariaDB server for the central catalogue
    mariadb-server
    # tests: a real FTP server for the update download, and curl as its benchmark yardstick
    python3-pyftpdlib curl
    # glass order files: DXF written with dxflib, read back in the tests by an independent reader
    libdxflib-dev python3-ezdxf
    # the office database shared over a Firebird server; the tests start one of their own
    firebird3.0-server firebird3.0-utils
)

vc_missing_packages() {
    local missing=() p
    for p in "${VC_PACKAGES[@]}" "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    echo "${missing[@]}"
}

vc_install_packages() {
    local missing
    missing=$(vc_missing_packages "$@")
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Eksik paketler kuruluyor: $missing"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq || return 1
        # shellcheck disable=SC2086
        apt-get install -y -qq --no-install-recommends $missing || return 1
    else
        echo "Eksik paketler var. Şu komutu root olarak çalıştırın, sonra tekrar deneyin:"
        echo "  apt-get install -y $missing"
        return 1
    fi
}

vc_build() {
    local dir=$1
    local jobs
    jobs=$(nproc 2>/dev/null || echo 2)
    cmake -S "$VC_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release || return 1
    cmake --build "$dir" -j "$jobs" || return 1
}
