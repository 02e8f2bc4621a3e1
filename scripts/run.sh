#!/usr/bin/env bash
# Installs what is missing, builds the editor and opens it under Wine. Without a
# display it runs on a virtual one and writes a screenshot whose path it prints.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup-deps.sh
scripts/build.sh win64 -DGW_BUILD_TESTS=OFF
export GW_WINEPREFIX=${GW_WINEPREFIX:-$root/build/runprefix}
[ -f "$GW_WINEPREFIX/system.reg" ] || scripts/wine-prefix.sh "$GW_WINEPREFIX"
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec scripts/wine-run.sh build/win64/GlimwickV3.exe
fi
shot="$root/build/screenshot.png"
scripts/with-display.sh bash -c '
  scripts/wine-run.sh build/win64/GlimwickV3.exe & app=$!
  for _ in $(seq 100); do xdotool search --name "Glimwick Tarnvale" >/dev/null 2>&1 && break; sleep 0.2; done
  sleep 1
  import -window root "$0"
  echo "screenshot: $0"
  xdotool search --name "Glimwick Tarnvale" windowclose 2>/dev/null || kill $app
  wait $app || true
' "$shot"
