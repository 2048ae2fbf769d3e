#!/usr/bin/env bash
# Builds the program and starts it on a data folder (default ~/.local/share/verdalcam, or the
# folder given as first argument, or an office database "host[/port]:path" on a Firebird server).
# A new data folder gets a DATA.GDB with the demo catalogue.
set -euo pipefail
VC_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=scripts/packages.sh
. "$VC_ROOT/scripts/packages.sh"

vc_install_packages xauth xvfb
vc_build "$VC_ROOT/build"

data=${1:-${XDG_DATA_HOME:-$HOME/.local/share}/verdalcam}
# An office database on a Firebird server ("host[/port]:path", the login in ISC_USER and
# ISC_PASSWORD or in VERITABANI.INI): the default folder stays the working folder.
server_re='^(\[[0-9A-Fa-f:.]+\]|[A-Za-z0-9][A-Za-z0-9.-]*[A-Za-z0-9])(/[0-9]{1,5})?:.+'
if [[ $data =~ $server_re ]]; then
    export VERDALCAM_DB=$data
    data=${XDG_DATA_HOME:-$HOME/.local/share}/verdalcam
fi
mkdir -p "$data"
data=$(cd "$data" && pwd)
if [ -z "${VERDALCAM_DB:-}" ] && [ ! -e "$data/DATA.GDB" ]; then
    "$VC_ROOT/build/app/verdalcam-cli" create --db "$data/DATA.GDB" --demo
fi
cd "$data"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Ekran bulunamadı (DISPLAY boş); program sanal ekranda (xvfb-run) başlatılıyor."
    exec xvfb-run -a -s "-screen 0 1600x1000x24" "$VC_ROOT/build/app/verdalcam"
fi
exec "$VC_ROOT/build/app/verdalcam"
