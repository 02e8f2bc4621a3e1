#!/usr/bin/env bash
# End-to-end journeys of the real program under Wine, driven from outside.
#   [GW_BUILD_DIR=build/product] tests/e2e/run.sh [JOURNEY-NAME-PART...]
# GW_BUILD_DIR picks the build whose program and helpers run (default build/win64);
# build/product is the shipped 32-bit program, run by 32-bit Wine (GW_WINE, through
# scripts/wine32.sh). scripts/test.sh calls this inside a virtual display with
# GW_WINEPREFIX set and a persistent wineserver; run on its own, it makes its own
# prefix and display.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
export GW_BUILD_DIR=$(realpath -m "${GW_BUILD_DIR:-$root/build/win64}")
kind=$(basename "$GW_BUILD_DIR")
if [ ! -x "$GW_BUILD_DIR/GlimwickV3.exe" ] || [ ! -f "$GW_BUILD_DIR/tests/gw_e2e_tool.exe" ]; then
  scripts/build.sh "$kind" >/dev/null
fi
. scripts/wine-env.sh
bits=64
[ "$kind" = product ] && bits=32
if [ -z "${GW_WINEPREFIX:-}" ]; then
  wine_session --bits $bits "$root/build/e2eprefix-$kind" python3 tests/e2e/journeys.py "$@"
  exit
fi
echo "== end-to-end journeys ($kind)"
_gw_bits $bits
exec "${gw_wrap[@]}" python3 tests/e2e/journeys.py "$@"
