#!/usr/bin/env bash
# Creates a private Wine prefix for running the Windows build: unmanaged windows
# (no window manager here), Chinese fonts for every face, a real Desktop folder.
set -euo pipefail
prefix=${1:?usage: wine-prefix.sh DIR}
. "$(dirname "$0")/wine-env.sh"
wine=$GW_WINE64
export WINEPREFIX="$prefix" WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
rm -rf "$prefix"
mkdir -p "$prefix"
"$wine" wineboot -i >/dev/null 2>&1

reg=$(mktemp --suffix=.reg)
{
  printf 'Windows Registry Editor Version 5.00\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n"Decorated"="Y"\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
  # The Song faces go to a GB Song font with the same 12-pixel line at 9 points,
  # so the layout fits as it does on Windows; the others to WenQuanYi.
  for face in 宋体 SimSun 新宋体 NSimSun; do
    printf '"%s"="AR PL SungtiL GB"\r\n' "$face"
  done
  for face in 微软雅黑 "Microsoft YaHei" 黑体 SimHei; do
    printf '"%s"="WenQuanYi Micro Hei"\r\n' "$face"
  done
  printf '\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]\r\n'
  # REG_MULTI_SZ as hex(7): UTF-16LE, NUL-terminated, double NUL at the end.
  link=$(printf 'wqy-microhei.ttc,WenQuanYi Micro Hei\0\0' | iconv -f UTF-8 -t UTF-16LE | od -An -tx1 -v | tr -s ' \n' ',' | sed 's/^,//; s/,$//')
  for face in System Tahoma "Tahoma Bold" "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif" Arial "Segoe UI" "Liberation Sans"; do
    printf '"%s"=hex(7):%s\r\n' "$face" "$link"
  done
  printf '\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"FontSmoothing"="0"\r\n'
} | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } > "$reg"
"$wine" regedit /S "Z:${reg//\//\\}" >/dev/null 2>&1
rm -f "$reg"

fonts="$prefix/drive_c/windows/Fonts"
mkdir -p "$fonts"
cp /usr/share/wine/fonts/tahoma*.ttf /usr/share/wine/fonts/marlett.ttf "$fonts/" 2>/dev/null || true

# The Desktop folder links into $HOME by default; keep saved files inside the prefix.
for d in "$prefix"/drive_c/users/*/Desktop; do
  [ -L "$d" ] && rm -f "$d" && mkdir -p "$d"
done
"$GW_WINESERVER" -w
