# Wine as this project runs it: where Wine's programs are (none is on PATH) and a
# session to run things in. Sourced, not run:
#   . scripts/wine-env.sh
#   wine_prefix [--bits 32] PREFIX         makes PREFIX afresh (scripts/wine-prefix.sh)
#   wine_session [--bits 32] PREFIX CMD... runs CMD with a display (the current one or
#       a private virtual one), WINEPREFIX=PREFIX (made when missing) and a persistent
#       wineserver, ended when CMD is done
# With --bits 32, GW_WINE is the 32-bit loader and all of it runs through
# scripts/wine32.sh, so 32-bit programs start and their prefix is made where they can.
GW_WINE64=/usr/lib/wine/wine64
GW_WINE32=/usr/lib/wine/wine
GW_WINESERVER=/usr/lib/wine/wineserver
export GW_WINE64 GW_WINE32 GW_WINESERVER
# The loader for the program under test.
export GW_WINE=${GW_WINE:-$GW_WINE64}
gw_scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Sets gw_wrap to what a command needs in front of it for the given word size.
_gw_bits() {
  gw_wrap=()
  if [ "$1" = 32 ]; then
    export GW_WINE=$GW_WINE32
    [ -n "${GW_WINE32_MODE:-}" ] || gw_wrap=("$gw_scripts/wine32.sh")
  fi
}

wine_prefix() {
  local bits=64
  if [ "$1" = --bits ]; then bits=$2; shift 2; fi
  _gw_bits "$bits"
  "${gw_wrap[@]}" "$gw_scripts/wine-prefix.sh" "$1"
}

wine_session() {
  local bits=64
  if [ "$1" = --bits ]; then bits=$2; shift 2; fi
  _gw_bits "$bits"
  export GW_WINEPREFIX=$1
  shift
  "$gw_scripts/with-display.sh" "${gw_wrap[@]}" bash -c '
    [ -f "$GW_WINEPREFIX/system.reg" ] || "$0/wine-prefix.sh" "$GW_WINEPREFIX" >&2
    WINEPREFIX="$GW_WINEPREFIX" "$GW_WINESERVER" -p 60
    trap "WINEPREFIX=\"$GW_WINEPREFIX\" \"$GW_WINESERVER\" -k 2>/dev/null || true" EXIT
    "$@"' "$gw_scripts" "$@"
}
