#!/usr/bin/env bash
# Installs what is missing, builds the editor and opens it under Wine. Without a
# display it runs on a virtual one, takes a screenshot, closes the program
# through its window and prints the screenshot's path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup-deps.sh
scripts/build.sh run
. scripts/wine-env.sh
prefix=${GW_WINEPREFIX:-$root/build/runprefix}
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec env GW_WINEPREFIX="$prefix" scripts/wine-run.sh build/run/GlimwickV3.exe
fi
export GW_SHOT="$root/build/screenshot.png"
wine_session "$prefix" bash -c '
  scripts/wine-run.sh build/run/GlimwickV3.exe & app=$!
  for _ in $(seq 100); do xdotool search --name "Glimwick Tarnvale" >/dev/null 2>&1 && break; sleep 0.2; done
  sleep 1
  import -window root "$GW_SHOT"
  # Closing the X window would leave the Win32 one running: ask the program to
  # close as its close box does (taskkill without /f posts WM_CLOSE).
  WINEPREFIX="$GW_WINEPREFIX" WINEDEBUG=-all "$GW_WINE64" taskkill /im GlimwickV3.exe >/dev/null 2>&1 || true
  for _ in $(seq 100); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
  if kill -0 $app 2>/dev/null; then
    kill $app; echo "the editor did not close within 10 s" >&2; exit 1
  fi
  wait $app || { rc=$?; echo "the editor exited with code $rc" >&2; exit $rc; }
  echo "screenshot: $GW_SHOT"
'
