#!/usr/bin/env bash
# Soak: 5,000 random user operations (fixed seed) on the real program under Wine.
#   tests/e2e/soak.sh [SEED] [OPERATIONS]
# GW_BUILD_DIR picks the build (default build/win64; build/product is the 32-bit
# program, run through scripts/wine32.sh); GW_SOAK_OPERATIONS the default count.
# Uses its own Wine prefix (build/soakprefix-BUILD, made fresh) and a virtual display.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
seed=${1:-20261214}
operations=${2:-${GW_SOAK_OPERATIONS:-5000}}
build=$(realpath -m "${GW_BUILD_DIR:-$root/build/win64}")
kind=$(basename "$build")
[ -f "$build/tests/gw_soak.exe" ] || scripts/build.sh "$kind" >/dev/null
. scripts/wine-env.sh
# The 32-bit program needs 32-bit Wine, and its prefix must be made where that runs.
bits=64
[ "$kind" = product ] && bits=32
prefix="$root/build/soakprefix-$kind"
wine_prefix --bits $bits "$prefix"
desktop=$(ls -d "$prefix"/drive_c/users/*/Desktop | grep -v /Public/ | head -1)

# Files to drop: pictures of several kinds, and ("bad…") files that hold none.
drops=$(mktemp -d)
trap 'rm -rf "$drops"' EXIT
convert -size 640x480 gradient:'#204080-#e0c040' -fill '#a02020' -draw 'circle 320,240 320,100' "$drops/photo.jpg"
convert -size 1600x1200 plasma:fractal -seed 5 -interlace JPEG "$drops/large progressive.jpg"
convert -size 300x200 gradient:white-black -colorspace Gray "$drops/grey.jpg"
convert -size 257x129 xc:'#3080c0' -fill yellow -draw 'rectangle 20,20 120,100' "$drops/图片 一.png"
convert -size 120x90 xc:orange "$drops/small.bmp"
convert -size 200x150 xc:green "$drops/anim.gif"
head -c $(( $(stat -c %s "$drops/photo.jpg") / 2 )) "$drops/photo.jpg" > "$drops/bad-truncated.jpg"
printf 'not a picture\n' > "$drops/bad-text.jpg"
: > "$drops/bad-empty.png"
head -c 5000 /dev/urandom > "$drops/bad-noise.bmp" 2>/dev/null || printf 'BMxxxx' > "$drops/bad-noise.bmp"
winpath="Z:${drops//\//\\}"

wine_session --bits $bits "$prefix" scripts/wine-run.sh "$build/tests/gw_soak.exe" "$winpath" "$seed" "$operations" |
  tee "$drops/soak.log"
rc=${PIPESTATUS[0]}

# Every saved file read by a second, independent decoder.
unreadable=0
count=0
while IFS= read -r -d '' f; do
  count=$((count + 1))
  identify -regard-warnings "$f" >/dev/null 2>&1 || { echo "unreadable: $f"; unreadable=$((unreadable + 1)); }
done < <(find "$desktop" -name '*.jpg' -print0)
echo "ImageMagick read $((count - unreadable)) of $count saved files"
grep -q '^SOAK PASS' "$drops/soak.log" && [ "$rc" -eq 0 ] && [ "$unreadable" -eq 0 ]
