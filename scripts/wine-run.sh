#!/usr/bin/env bash
# Runs a Windows executable under Wine in the project's test prefix.
here=$(cd "$(dirname "$0")" && pwd)
export WINEPREFIX=${GW_WINEPREFIX:-$here/../build/wineprefix}
export WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=${WINEDEBUG:--all}
[ -f "$WINEPREFIX/system.reg" ] || "$here/wine-prefix.sh" "$WINEPREFIX" >&2
# Wine's helper processes outlive the program; they must not hold the caller's pipes open.
out=$(mktemp) err=$(mktemp)
"${GW_WINE:-/usr/lib/wine/wine64}" "$@" >"$out" 2>"$err" </dev/null
rc=$?
cat "$out"
cat "$err" >&2
rm -f "$out" "$err"
exit $rc
