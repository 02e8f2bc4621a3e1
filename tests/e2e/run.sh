#!/usr/bin/env bash
# End-to-end journeys of the real program under Wine, driven from outside.
# scripts/test.sh calls this inside a virtual display with GW_WINEPREFIX set and a
# persistent wineserver; run on its own, it makes its own prefix and display.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
if [ ! -x build/win64/GlimwickV3.exe ] || [ ! -f build/win64/bench/gw_e2e_tool.exe ]; then
  scripts/build.sh win64 >/dev/null
fi
if [ -z "${GW_WINEPREFIX:-}" ]; then
  export GW_WINEPREFIX="$root/build/e2eprefix"
  [ -f "$GW_WINEPREFIX/system.reg" ] || scripts/wine-prefix.sh "$GW_WINEPREFIX"
  exec scripts/with-display.sh bash -c '
    WINEPREFIX="$GW_WINEPREFIX" /usr/lib/wine/wineserver -p 60
    trap "WINEPREFIX=\"$GW_WINEPREFIX\" /usr/lib/wine/wineserver -k 2>/dev/null || true" EXIT
    python3 tests/e2e/journeys.py "$@"' run.sh "$@"
fi
echo "== end-to-end journeys"
python3 tests/e2e/journeys.py "$@"
