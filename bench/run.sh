#!/usr/bin/env bash
# Benchmark: builds the in-process driver, runs it under Wine on a virtual
# display, times ImageMagick on the same 4000 x 3000 photo and prints the table.
#   bench/run.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/build.sh win64 -DGW_BUILD_TESTS=ON >/dev/null
export GW_WINEPREFIX=${GW_WINEPREFIX:-$root/build/benchprefix}
[ -f "$GW_WINEPREFIX/system.reg" ] || scripts/wine-prefix.sh "$GW_WINEPREFIX"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
photo="$work/photo.jpg"
convert -seed 7 -size 4000x3000 plasma:fractal -blur 0x1 -quality 90 "$photo"

scripts/with-display.sh bash -c '
  WINEPREFIX="$GW_WINEPREFIX" /usr/lib/wine/wineserver -p 60
  trap "WINEPREFIX=\"$GW_WINEPREFIX\" /usr/lib/wine/wineserver -k 2>/dev/null || true" EXIT
  scripts/wine-run.sh build/win64/bench/gw_bench.exe "Z:${0//\//\\}" > "$1/times.txt"
  scripts/wine-run.sh build/win64/bench/gw_bench.exe memory > "$1/memory.txt"
  # The shipped program itself: its peak resident size with the 400 x 400 template shown.
  export WINEPREFIX="$GW_WINEPREFIX" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  /usr/lib/wine/wine64 build/win64/GlimwickV3.exe >/dev/null 2>&1 & app=$!
  for _ in $(seq 100); do /usr/lib/wine/wine64 build/win64/bench/gw_e2e_tool.exe select 27 >/dev/null 2>&1 && break; sleep 0.2; done
  sleep 1
  sed -n "s/^VmHWM:[[:space:]]*\([0-9]*\) kB/@product_peak_mb=\1/p" /proc/$app/status > "$1/product.txt"
  kill $app; wait $app 2>/dev/null || true' "$photo" "$work"

# The same job for ImageMagick: the photo with a caption, written as JPEG. Its
# default font is not installed here; the caption font the program falls back to is.
font=$(fc-match -f '%{file}' 'WenQuanYi Micro Hei' 2>/dev/null || true)
[ -f "$font" ] || font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
im=()
for _ in 1 2 3 4 5; do
  start=$(date +%s%N)
  convert "$photo" -font "$font" -gravity south -pointsize 48 -annotate +0+20 "caption" "$work/out.jpg"
  im+=($(( ($(date +%s%N) - start) / 1000 )))
done
im_ms=$(printf '%s\n' "${im[@]}" | sort -n | sed -n 3p | awk '{printf "%.3f", $1 / 1000}')

value() { sed -n "s/^@$1=//p" "$work/times.txt" "$work/memory.txt" "$work/product.txt" | tr -d '\r'; }
grep -v '^@' "$work/times.txt" | tr -d '\r'
printf '%-46s %9.3f ms %6s  %s\n' "ImageMagick convert -annotate, same photo" "$im_ms" 5 ""
save=$(value save4000)
peak=$(value peak_template_mb)
echo
awk -v s="$save" -v i="$im_ms" 'BEGIN { printf "save 4000 x 3000: ImageMagick / program = %.2f (%s)\n", i / s, (s < i ? "program faster: met" : "program slower: missed") }'
awk -v p="$peak" 'BEGIN { printf "peak working set with a template shown (in-process driver): %.1f MB (%s)\n", p, (p < 40 ? "under 40 MB: met" : "40 MB or more: missed") }'
product=$(value product_peak_mb)
[ -n "$product" ] && awk -v k="$product" 'BEGIN { printf "peak resident size of GlimwickV3.exe itself, template 27 shown: %.1f MB (%s)\n", k / 1024, (k / 1024 < 40 ? "under 40 MB: met" : "40 MB or more: missed") }'
for k in select:3 drag:1 save400:20; do
  name=${k%%:*} limit=${k##*:} v=$(value "${k%%:*}")
  awk -v n="$name" -v v="$v" -v l="$limit" 'BEGIN { printf "%-8s median %.3f ms, target < %s ms: %s\n", n, v, l, (v < l ? "met" : "missed") }'
done
