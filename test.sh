#!/usr/bin/env bash
# Builds everything and runs every test with CTest (offscreen). Non-zero exit on any failure.
set -euo pipefail
VC_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=scripts/packages.sh
. "$VC_ROOT/scripts/packages.sh"

vc_install_packages
vc_build "$VC_ROOT/build"

export QT_QPA_PLATFORM=offscreen
cd "$VC_ROOT/build"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
