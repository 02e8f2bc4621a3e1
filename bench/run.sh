#!/usr/bin/env bash
# Benchmark of the x86_64 build as a user meets it: real input (XTEST keys and
# pointer, a click, a file drop) to pixels settled on the X server, or to the
# saved file complete on disk, beside bare peers and ImageMagick in the same
# run. One run; prints one table.
#   bench/run.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# The outside helper that reads the program's geometry and picks templates, and the
# X drag and drop a file manager does.
E2E_TOOL=${GW_E2E_TOOL:-build/win64/tests/gw_e2e_tool.exe}
XDND_DROP=tests/e2e/xdnd_drop.py

PROGRAM=build/win64/GlimwickV3.exe
# The same program without its run time's speed-ups: all of them, then each in turn.
PLAIN=build/win64/bench/gw_without_speed_ups.exe
SPEED_UPS=(quickCaptionMoves skippedPaints scaledPictureCache bandedEncode pageToucher)
BARE=build/win64/bench/bare/gw_bare_window.exe
FLOOR=build/win64/bench/floor/gw_floor.exe
SHARE=build/win64/bench/gw_bench.exe
PROBE=build/bench-host/xprobe
. scripts/wine-env.sh
WINE=$GW_WINE64
SERVER=$GW_WINESERVER
WINDOW=(50 50 642 479)  # the main window's outer rectangle on screen (ui/main_form.h), the bare one's too

measure() {
  local work=$1 raw=$1/raw.txt
  app=""
  export WINEPREFIX="$GW_WINEPREFIX" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  trap '[ -n "${app:-}" ] && kill "$app" 2>/dev/null; "$SERVER" -k 2>/dev/null || true' EXIT
  record() { echo "$*" >> "$raw"; }
  # Launches a program and waits for its window's pixels to settle (1.5 s unchanged).
  # Start-up and the photo job poll the screen less often than the input steps: a
  # resolution of 1-2 ms is plenty there, and every grab holds up the X server.
  start() {
    local out
    out=$(XPROBE_POLL_US=2000 "$PROBE" launch "${WINDOW[@]}" 1500 30000 -- "$WINE" "$2") || { echo "$2: no settled window" >&2; exit 1; }
    record "$1" "${out%% *}"
    app=${out##* }
  }
  # Ended by a signal: closing through the window takes 1-2 s more here, and no
  # run keeps anything the next one reads.
  stop() {
    kill "$app"
    while grep -qs '^State:[[:space:]]*[^Z]' "/proc/$app/status"; do sleep 0.05; done
    app=""
    sleep 0.3
  }
  steps() {  # NAME < probe output: one value per step, failures counted apart
    local v
    while read -r v; do
      case $v in none | unsettled) record "$1_failed" 1 ;; *) record "$1" "$v" ;; esac
    done
  }

  echo "start-up, fresh wineserver each time" >&2
  for _ in 1 2 3; do
    for who in program bare; do
      "$SERVER" -k 2>/dev/null || true
      "$SERVER" -w 2>/dev/null || true
      if [ $who = program ]; then start cold_program "$PROGRAM"; else start cold_bare "$BARE"; fi
      stop
    done
  done
  "$SERVER" -k 2>/dev/null || true
  "$SERVER" -w 2>/dev/null || true

  echo "start-up, persistent wineserver" >&2
  "$SERVER" -p
  start prime_program "$PROGRAM"; stop
  start prime_bare "$BARE"; stop
  start prime_plain "$PLAIN"; stop
  for _ in 1 2 3 4 5 6 7 8; do  # warm figures scatter more, so more pairs
    start warm_program "$PROGRAM"; stop
    start warm_bare "$BARE"; stop
    start warm_plain "$PLAIN"; stop
  done

  session "" "$PROGRAM"
  session _plain "$PLAIN"
  local s
  for s in "${SPEED_UPS[@]}"; do session "_without_$s" "build/win64/bench/gw_without_$s.exe"; done

  echo "bare list box" >&2
  start session_bare "$BARE"
  "$PROBE" click $((cx + 454)) $((cy + 152)); sleep 0.5
  { "$PROBE" keys "${switch_region[@]}" 200 3000 Down 37 Up 37 Down 37 || true; } | steps switch_bare
  stop

  echo "in-process share of a template switch and of a start-up" >&2
  local without suffix
  for without in "" all "${SPEED_UPS[@]}"; do
    suffix=${without:+_without_$without}
    for what in share start; do
      scripts/wine-run.sh "$SHARE" "$what" ${without:+--without "$without"} | tr -d '\r' |
        sed -n "s/^@\\(${what}_[a-z0-9]*\\)=\\(.*\\)/\\1$suffix \\2/p" >> "$raw"
    done
  done
}

# Template switches, caption drags and the photo job on one program: rows named
# with the suffix $1; the peers of the photo job are timed beside the first program only.
session() {
  local tag=$1 exe=$2
  echo "template switch, drag, photo job: $exe" >&2
  start "session_program$tag" "$exe"
  local geometry
  geometry=$("$WINE" "$E2E_TOOL" geometry </dev/null | tr -d '\r')
  cx=$(echo "$geometry" | cut -d' ' -f5) cy=$(echo "$geometry" | cut -d' ' -f6)
  # The picture area (5,16 379x384) through the template list's right edge (624).
  switch_region=($((cx + 5)) $((cy + 16)) 619 384)  # the bare window's session uses it too
  local area=($((cx + 5)) $((cy + 16)) 379 384)
  local client=("$cx" "$cy" 636 452)
  # Focus the list with a click on its first line, as a user would, then arrow keys.
  "$PROBE" click $((cx + 454)) $((cy + 152)); sleep 0.5
  { "$PROBE" keys "${switch_region[@]}" 200 3000 Down 37 Up 37 Down 37 || true; } | steps "switch_program$tag"

  "$WINE" "$E2E_TOOL" select 27 </dev/null; sleep 0.5  # the 400 x 400 template under the caption
  # Pressed on the caption box (32,216), then 200 steps with the box wholly inside the
  # picture frame, one step over to the right, 200 steps with it over the template list.
  awk -v cx="$cx" -v cy="$cy" 'BEGIN {
    print cx + 52, cy + 226
    for (k = 1; k <= 200; ++k) print cx + 25 + (k * 7) % 187, cy + 26 + (k * 3) % 344
    for (k = 0; k <= 200; ++k) print cx + 424 + (k * 5) % 156, cy + 154 + (k * 3) % 128 }' > "$work/drag.txt"
  "$PROBE" drag "${client[@]}" 100 2000 < "$work/drag.txt" > "$work/drag.out" || true
  sed -n 1,200p "$work/drag.out" | steps "drag_frame$tag"
  sed -n 202,401p "$work/drag.out" | steps "drag_panel$tag"
  "$WINE" "$E2E_TOOL" select 0 </dev/null; sleep 0.5

  local desk font q="" sf="" out
  desk=$(ls -d "$GW_WINEPREFIX"/drive_c/users/*/Desktop | grep -v /Public/ | head -1)
  font=$(fc-match -f '%{file}' 'WenQuanYi Micro Hei' 2>/dev/null || true)
  [ -f "$font" ] || font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
  for round in 1 2 3 4 5 6; do
    # The program: dropped onto the picture area as a file manager drops it, painted,
    # click on 保存到桌面 (client 568,417), file complete.
    echo 5 > "/proc/$app/clear_refs"  # peak resident size counted from here
    rm -f "$work/drop.stamp"
    out=$(GW_DROP_STAMP="$work/drop.stamp" XPROBE_START_FILE="$work/drop.stamp" XPROBE_POLL_US=1000 "$PROBE" job "${area[@]}" 400 30000 "$desk" $((cx + 568)) $((cy + 417)) -- \
          python3 "$XDND_DROP" $((cx + 45)) $((cy + 56)) "$work/photo.jpg")
    read -r launch_exit launch_painted drop_painted click_file name <<< "$out"
    record "job_from_exit$tag" "$(awk -v a="$drop_painted" -v b="$click_file" 'BEGIN { print a + b }')"
    record "job_from_launch$tag" "$(awk -v a="$launch_painted" -v b="$click_file" 'BEGIN { print a + b }')"
    record "job_drop_painted$tag" "$drop_painted"
    record "job_click_file$tag" "$click_file"
    record "job_helper$tag" "$launch_exit"
    record "job_hwm_kb$tag" "$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$app/status")"
    if [ -z "$q" ] && [ -z "$tag" ]; then
      read -r q sf size <<< "$(identify -format '%Q %[jpeg:sampling-factor] %wx%h' "$desk/$name")"
      record meta program_file "$q" "$sf" "$size"
    fi
    rm -f "$desk/$name"
    "$WINE" "$E2E_TOOL" select 0 </dev/null; sleep 0.5
    [ "$round" = 1 ] || [ -n "$tag" ] && continue  # round 1 warms the file cache and Wine's codecs for all three

    # ImageMagick: the same whole job at the quality and subsampling the program's file has.
    out=$("$PROBE" run -- convert "$work/photo.jpg" -font "$font" -pointsize 16 -fill black \
          -annotate +27+216 '这里显示文字,可拖动' -quality "$q" -sampling-factor "$sf" "$work/im.jpg")
    record im_ms "${out%% *}"
    record im_rss_kb "${out##* }"
    [ "$round" = 2 ] && record meta im_file $(identify -format '%Q %[jpeg:sampling-factor] %wx%h' "$work/im.jpg")

    # The floor: the platform's decode and encode alone, in a bare process.
    out=$(scripts/wine-run.sh "$FLOOR" "Z:${work//\//\\}\\photo.jpg" "Z:${work//\//\\}\\floor.jpg" | tr -d '\r')
    record floor_ms "$(echo "$out" | sed -n 's/^@floor_ms=//p')"
    record floor_decode_ms "$(echo "$out" | sed -n 's/^@floor_decode_ms=//p')"
    [ "$round" = 2 ] && record meta floor_file $(identify -format '%Q %[jpeg:sampling-factor] %wx%h' "$work/floor.jpg")
  done
  stop
}

# The measuring half runs on the display; a subshell, so any failure in it ends the run here.
if [ "${1:-}" = --measure ]; then
  (measure "$2")
  exit $?
fi

scripts/setup-deps.sh
scripts/build.sh win64 >/dev/null
[ -f "$E2E_TOOL" ] || E2E_TOOL=$(find build/win64 -name gw_e2e_tool.exe | head -1)
export GW_E2E_TOOL=$E2E_TOOL
mkdir -p build/bench-host
cc -O2 -Wall -Wextra -o "$PROBE" bench/xprobe/xprobe.c -lX11 -lXext -lXtst
export GW_WINEPREFIX=${GW_WINEPREFIX:-$root/build/benchprefix}
[ -f "$GW_WINEPREFIX/system.reg" ] || wine_prefix "$GW_WINEPREFIX"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert -seed 7 -size 4000x3000 plasma:fractal -blur 0x1 -quality 90 "$work/photo.jpg"
scripts/with-display.sh "$0" --measure "$work"
cp "$work/raw.txt" build/bench-raw.txt  # every single figure of the last run
python3 bench/table.py "$work/raw.txt"
