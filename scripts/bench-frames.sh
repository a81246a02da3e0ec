#!/usr/bin/env bash
# Measures the frame budgets in one run and prints them as the README's tables (Markdown).
#
#   scripts/bench-frames.sh [cores for two threads] [cores for four threads]
#
# Defaults: cores 2,3 and 2,3,4,5. Each program runs pinned with taskset; the Release build must
# exist (scripts/test.sh makes it). The peer table needs bench_graphics_peer (EGL and Mesa).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="$root/build/release"
two="${1:-2,3}"
four="${2:-2,3,4,5}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
run() {  # cores, program, filter, output name
  taskset -c "$1" "$bin/$2" --benchmark_filter="$3" --benchmark_format=json >"$out/$4.json" 2>/dev/null
}
run "$two" bench_game_level 'Level/(1280|1920)|LevelThreadsPay|WritePixelsToMemory/(1280|1920)|WritePixelsOnce/(1280|1920)' level
run "$four" bench_game_level 'Level/3840|WritePixelsToMemory/3840|WritePixelsOnce/3840' level4k
run "$two" bench_game_frame '.' frame
if [ -x "$bin/bench_graphics_peer" ]; then run "$two" bench_graphics_peer '.' peer; fi
# The parts, for the detail table.
run "$two" bench_ui_compose 'PopupShown|PopupFading|Hud|LevelStart|PopupOpening/(1280|1920)' ui
run "$four" bench_ui_compose 'PopupOpening/3840' ui4k
run "$two" bench_graphics_frame '/(1280/720/1|1920/1080/1|1920/1080/2)/' graphics
run "$two" bench_graphics_spans '/1920/|Sprite' spans
python3 - "$out" <<'PY'
import json, os, sys
out = sys.argv[1]
def load(name):
    path = os.path.join(out, name + ".json")
    return json.load(open(path))["benchmarks"] if os.path.exists(path) else []
def config(name):  # "Level/1280/720/1/iterations..." -> (1280, 720, 1)
    parts = name.split("/")
    return tuple(int(p) for p in parts[1:4])
level = load("level") + load("level4k")
runs = {}
for b in level:
    if b["name"].startswith("LevelThreadsPay"):
        continue
    runs.setdefault(b["name"].split("/")[0], {})[config(b["name"])] = b
print("| size × threads | median | p99 | max | popup median | popup p99 | worst frame: update / cameras / canvases | floor (memory) | median / floor |")
print("|---|---|---|---|---|---|---|---|---|")
for key, b in sorted(runs.get("Level", {}).items(), key=lambda kv: (kv[0][0] * kv[0][1], kv[0][2])):
    floor = runs["WritePixelsToMemory"][key]["real_time"]
    print(f"| {key[0]}×{key[1]}×{key[2]} | {b['p50']:.2f} ms | {b['p99']:.2f} ms | {b['max']:.2f} ms | "
          f"{b['popup_p50']:.2f} ms | {b['popup_p99']:.2f} ms | "
          f"{b['worst_update']:.2f} / {b['worst_cameras']:.2f} / {b['worst_canvases']:.2f} ms | {floor:.3f} ms | {b['p50'] / floor:.1f}× |")
one, two = runs.get("Level", {}).get((1920, 1080, 1)), runs.get("Level", {}).get((1920, 1080, 2))
floors = runs.get("WritePixelsToMemory", {})
if (1920, 1080, 1) in floors and (1920, 1080, 2) in floors:
    print(f"\nWriting a 1920×1080 frame to memory: two threads take "
          f"{floors[(1920, 1080, 2)]['real_time'] / floors[(1920, 1080, 1)]['real_time']:.2f}× the one-thread time.")
def alternating(benchmarks, lead, threads_key, one_key):  # the alternating-blocks figure, or ""
    if not benchmarks:
        return ""
    a = benchmarks[0]
    return (f" {lead} alternating between one thread and two: "
            f"{a['threads_over_one']:.2f}× ({a[threads_key]:.2f} ms against {a[one_key]:.2f} ms); "
            f"in the same minutes the two cores split pure arithmetic at {a['machine_over_one']:.2f}×." + placement(a))
def placement(a):  # the pairs of blocks of each placement, those of neither left out
    kinds = [(a["near_pairs"], a["near_over_one"], "with the two cores sharing a cache"),
             (a["far_pairs"], a["far_over_one"], "with the two cores apart")]
    told = [f"{n:.0f} {'pair' if n == 1 else 'pairs'} of blocks {how}, at {ratio:.2f}×" for n, ratio, how in kinds if n > 0]
    return " " + "; ".join(told)[0].upper() + "; ".join(told)[1:] + "." if told else ""
if one and two:
    print(f"\nLevel at 1920×1080: two threads take {two['p50'] / one['p50']:.2f}× the one-thread median." +
          alternating([b for b in level if b["name"].startswith("LevelThreadsPay")],
                      "Played with blocks of frames", "threads_p50", "one_p50"))
frames = {config(b["name"]): b for b in load("frame") if b.get("aggregate_name") == "median" and b["name"].startswith("WholeFrame/")}
print("\n| play frame | median | floor (memory) | frame / floor |")
print("|---|---|---|---|")
for key, b in sorted(frames.items(), key=lambda kv: (kv[0][0] * kv[0][1], kv[0][2])):
    print(f"| {key[0]}×{key[1]}×{key[2]} | {b['real_time']:.2f} ms | {b['floor_ms']:.3f} ms | {b['frame_over_floor']:.1f}× |")
if (1920, 1080, 1) in frames and (1920, 1080, 2) in frames:
    print(f"\nPlay frame at 1920×1080: two threads take {frames[(1920, 1080, 2)]['real_time'] / frames[(1920, 1080, 1)]['real_time']:.2f}× the one-thread time." +
          alternating([b for b in load("frame") if b.get("aggregate_name") == "median" and b["name"].startswith("ThreadsPay/")],
                      "With blocks of frames", "threads_ms", "one_ms"))
peer = load("peer")
if peer:
    print("\n| peer frame | size × threads | ours | llvmpipe | ours / llvmpipe |")
    print("|---|---|---|---|---|")
    for b in peer:
        key = config(b["name"])
        print(f"| {b['name'].split('/')[0]} | {key[0]}×{key[1]}×{key[2]} | {b['ours_ms']:.2f} ms | {b['llvmpipe_ms']:.2f} ms | {b['ratio']:.2f} |")
# Every other figure of the run: medians where there are repetitions.
print("\n| benchmark | median |")
print("|---|---|")
for name in ("frame", "ui", "ui4k", "graphics", "spans"):
    for b in load(name):
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        label = b["name"].replace("/manual_time", "").replace("/real_time", "").replace("_median", "")
        label = "/".join(p for p in label.split("/") if not p.startswith(("iterations:", "repeats:")))
        extra = ""
        if "per_px" in b:
            extra = f" ({b['per_px'] * 1e9:.2f} ns a pixel)"
        unit = b["time_unit"]
        time = b["real_time"] / 1000.0 if unit == "us" else b["real_time"]  # every row in ms
        print(f"| `{label}` | {time:.3f} ms{extra} |")
PY
