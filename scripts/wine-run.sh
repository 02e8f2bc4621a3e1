#!/usr/bin/env bash
# Runs a Windows executable under Wine in the project's test prefix; the loader is
# GW_WINE (32-bit when GW_WINE_BITS=32), by default the x86_64 one.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
[ "${GW_WINE_BITS:-}" = 32 ] && GW_WINE=$GW_WINE32
export WINEPREFIX=${GW_WINEPREFIX:-$here/../build/wineprefix}
export WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=${WINEDEBUG:--all}
[ -f "$WINEPREFIX/system.reg" ] || "$here/wine-prefix.sh" "$WINEPREFIX" >&2
# Wine's helper processes outlive the program; they must not hold the caller's pipes open.
out=$(mktemp) err=$(mktemp)
"$GW_WINE" "$@" >"$out" 2>"$err" </dev/null
rc=$?
cat "$out"
cat "$err" >&2
rm -f "$out" "$err"
exit $rc
