#!/usr/bin/env python3
"""Prints the benchmark's table from the raw figures bench/run.sh collected
(one "name value" line per measurement). Targets are shown for orientation."""

import sys
from collections import defaultdict

values, meta = defaultdict(list), {}
with open(sys.argv[1], encoding="utf-8") as f:
    for line in f:
        parts = line.split()
        if not parts:
            continue
        if parts[0] == "meta":
            meta[parts[1]] = " ".join(parts[2:])
        else:
            values[parts[0]].append(float(parts[1]))


def pct(v, p):
    s = sorted(v)
    return s[min(len(s) - 1, int(p * (len(s) - 1) + 0.5))]


def median(v):
    s = sorted(v)
    n = len(s)
    return s[n // 2] if n % 2 else (s[n // 2 - 1] + s[n // 2]) / 2


def med(name):
    return median(values[name]) if values[name] else float("nan")


def p90(name):
    return pct(values[name], 0.9) if values[name] else float("nan")


def verdict(ok):
    return "met" if ok else "missed"


W = 100
print(f"{'what is timed (ms unless stated)':<{W}} {'median':>9} {'[min-max]':>21} {'p90':>8} {'n':>4}  target")


def row(label, name, unit_scale=1.0, show_p90=False, target=""):
    v = [x * unit_scale for x in values[name]]
    if not v:
        print(f"{label:<{W}} {'no data':>9}")
        return
    rng = f"[{min(v):.1f}-{max(v):.1f}]"
    p = f"{pct(v, 0.9):8.2f}" if show_p90 else f"{'':8}"
    failed = len(values[name + "_failed"])
    note = f"  ({failed} steps saw no settled change)" if failed else ""
    print(f"{label:<{W}} {median(v):9.2f} {rng:>21} {p} {len(v):4d}  {target}{note}")


def line(label, text, target=""):
    print(f"{label:<{W}} {text:>9} {'':>21} {'':8} {'':4}  {target}")


print("-- start-up: process launch -> window's pixels on the X server unchanged for 1.5 s (time of last change)")
row("cold (wineserver ended before each launch): GlimwickV3.exe", "cold_program")
row("cold: bare window (same outer size; a LISTBOX with the 38 items and a plain area)", "cold_bare")
line("cold: ratio program/bare (medians)", f"{med('cold_program') / med('cold_bare'):.2f}")
row("warm (persistent wineserver, both started once before): GlimwickV3.exe", "warm_program")
row("warm: bare window", "warm_bare")
row("warm: the same program with its run time's speed-ups off", "warm_plain")
r = med("warm_program") / med("warm_bare")
line("warm: ratio program/bare (medians)", f"{r:.2f}", f"<= 1.30: {verdict(r <= 1.3)}")

print("-- template switch: XTEST Down/Up key into the focused list -> picture area + list unchanged for 200 ms")
sw, bare = med("switch_program"), med("switch_bare")
row("key -> pixels, GlimwickV3.exe, 37 down, 37 up, 37 down (first visits decode)", "switch_program", show_p90=True,
    target=f"<= 16.7 or <= 1.5x bare: {verdict(sw <= 16.7 or sw <= 1.5 * bare)}")
row("key -> pixels, bare LISTBOX + area fill, same keys", "switch_bare", show_p90=True)
row("key -> pixels, the same program with its run time's speed-ups off, same keys", "switch_program_plain",
    show_p90=True)
line("ratio program/bare (medians)", f"{sw / bare:.2f}")
if values["share_median"]:
    share = values["share_median"][0]
    rng = f"[{values['share_min'][0]:.1f}-{values['share_max'][0]:.1f}]"
    print(f"{'our share, in-process (QPC): LBN_SELCHANGE handler + all repaints + GdiFlush, 5 rounds x 38':<{W}} "
          f"{share:9.2f} {rng:>21} {values['share_p90'][0]:8.2f} {int(values['share_runs'][0]):4d}  "
          f"<= 3: {verdict(share <= 3)}")
else:
    line("our share, in-process", "no data")
if values["start_median"]:
    rng = f"[{values['start_min'][0]:.1f}-{values['start_max'][0]:.1f}]"
    print(f"{'our start-up, in-process (QPC): the window and its controls made and painted whole, 20 runs':<{W}} "
          f"{values['start_median'][0]:9.2f} {rng:>21} {values['start_p90'][0]:8.2f} {int(values['start_runs'][0]):4d}")

print("-- caption drag: XTEST motion with button 1 held on the caption -> client area unchanged for 100 ms")
df, dp = med("drag_frame"), med("drag_panel")
p90all = max(p90("drag_frame"), p90("drag_panel"))
row("step, caption box inside the picture frame", "drag_frame", show_p90=True,
    target=f"median <= 2: {verdict(df <= 2)}")
row("step, caption box over the right-hand panel (template list)", "drag_panel", show_p90=True,
    target=f"p90 <= 16.7 everywhere: {verdict(p90all <= 16.7)}")
row("step inside the picture frame, speed-ups off", "drag_frame_plain", show_p90=True)
row("step over the right-hand panel, speed-ups off", "drag_panel_plain", show_p90=True)

print("-- the 4000 x 3000 photo job, interleaved program, ImageMagick, floor (round 1 of 6 warms caches, not counted)")
for tag in ("", "_plain", *[f"_without_{n}" for n in ("quickCaptionMoves", "skippedPaints",
                                                       "scaledPictureCache", "bandedEncode", "pageToucher")]):
    for name in ("job_from_exit", "job_from_launch", "job_drop_painted", "job_click_file", "job_helper", "job_hwm_kb"):
        values[name + tag] = values[name + tag][1:]
im, floor, job = med("im_ms"), med("floor_ms"), med("job_from_exit")
row("GlimwickV3: [XdndDrop sent -> area's last change] + [save click -> .jpg complete]", "job_from_exit",
    target=f"<= ImageMagick: {verdict(job <= im)}; <= 1.25x floor: {verdict(job <= 1.25 * floor)}")
row("  same, counted from the X drag-and-drop helper's launch (includes its start-up)", "job_from_launch")
row("  XdndDrop sent (the drop made) -> picture area's last change", "job_drop_painted")
row("  XTEST click on the save button -> new .jpg on the desktop ends with FFD9 (size then stable 300 ms)",
    "job_click_file")
row("  the X drag-and-drop helper itself, launch -> drop done (not in the first row)", "job_helper")
row("the same program with its run time's speed-ups off: same two spans", "job_from_exit_plain")
row("  XdndDrop sent -> picture area's last change, speed-ups off", "job_drop_painted_plain")
row("  save click -> .jpg complete, speed-ups off", "job_click_file_plain")
row("ImageMagick convert: launch -> exit (decode, caption, JPEG at the program's Q and sampling)", "im_ms")
row("floor, in-process (QPC): WIC decode to memory + WIC JPEG encode to a closed file, no window", "floor_ms")
row("  of which the decode", "floor_decode_ms")
line("ratio program/ImageMagick, program/floor (medians)", f"{job / im:.2f} / {job / floor:.2f}")
line("files as written (quality, sampling, size): program", meta.get("program_file", "?"))
line("  ImageMagick", meta.get("im_file", "?"))
line("  floor", meta.get("floor_file", "?"))

print("-- peak memory (MB)")
hw, rss = med("job_hwm_kb") / 1024, med("im_rss_kb") / 1024
row("GlimwickV3 VmHWM during the job (reset by clear_refs just before the drop)", "job_hwm_kb", 1 / 1024,
    target=f"<= ImageMagick: {verdict(hw <= rss)}")
row("ImageMagick maximum resident set size (wait4 rusage)", "im_rss_kb", 1 / 1024)
row("the same program with its run time's speed-ups off, VmHWM during the job", "job_hwm_kb_plain", 1 / 1024)

print("-- what the speed-ups save: the rows above (medians; p90 of the panel drag) with the program built")
print("   without all of them, then without each in turn (platform/win32/speed_ups.h), timed in the same run;")
print("   'share' and 'start' in-process (QPC): a template switch as above, and the window made and painted whole")
cols = [("switch", "switch_program", 0.5), ("share", "share_median", None), ("start", "start_median", None),
        ("drag frame", "drag_frame", 0.5), ("drag panel", "drag_panel", 0.5), ("panel p90", "drag_panel", 0.9),
        ("job", "job_from_exit", 0.5), ("drop->paint", "job_drop_painted", 0.5), ("save->file", "job_click_file", 0.5),
        ("HWM MB", "job_hwm_kb", 0.5)]
print(f"{'build':<{W - 70}}" + "".join(f"{c[0]:>12}" for c in cols))
for tag, label in [("", "GlimwickV3.exe, every speed-up"), ("_plain", "without any"),
                   *[(f"_without_{n}", f"without {n}") for n in
                     ("quickCaptionMoves", "skippedPaints", "scaledPictureCache", "bandedEncode",
                      "pageToucher")]]:
    cells = []
    for _, name, q in cols:
        if q is None:  # in-process: one median a build, named by what it ran without
            v = values.get(name + ("_without_all" if tag == "_plain" else tag), [])
            cells.append(f"{v[0]:12.2f}" if v else f"{'-':>12}")
            continue
        v = [x / 1024 if name == "job_hwm_kb" else x for x in values.get(name + tag, [])]
        cells.append(f"{median(v) if q == 0.5 else pct(v, q):12.2f}" if v else f"{'-':>12}")
    print(f"{label:<{W - 70}}" + "".join(cells))
