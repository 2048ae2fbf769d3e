#!/usr/bin/env bash
# Builds the program and starts it on a data folder (default ~/.local/share/verdalcam, or the
# folder given as first argument). A new data folder gets a DATA.GDB with the demo catalogue.
set -euo pipefail
VC_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=scripts/packages.sh
. "$VC_ROOT/scripts/packages.sh"

vc_install_packages xauth xvfb
vc_build "$VC_ROOT/build"

data=${1:-${XDG_DATA_HOME:-$HOME/.local/share}/verdalcam}
mkdir -p "$data"
data=$(cd "$data" && pwd)
if [ ! -e "$data/DATA.GDB" ]; then
    "$VC_ROOT/build/app/verdalcam-cli" create --db "$data/DATA.GDB" --demo
fi
cd "$data"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Ekran bulunamadı (DISPLAY boş); program sanal ekranda (xvfb-run) başlatılıyor."
    exec xvfb-run -a -s "-screen 0 1600x1000x24" "$VC_ROOT/build/app/verdalcam"
fi
exec "$VC_ROOT/build/app/verdalcam"
