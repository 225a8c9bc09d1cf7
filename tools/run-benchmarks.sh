#!/usr/bin/env bash
# Builds an optimised build in build-bench and measures what a player feels, printing one
# table: figure, value, target, pass or fail. Figures without a target are reported only.
# Windowed figures need a display; without one they run under xvfb-run when it is installed.
#
# Usage: tools/run-benchmarks.sh [RUNS]     (starts per cold-start figure, default 10)
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

runs=${1:-10}
build=${TORVANTA_BENCH_BUILD:-build-bench}
results="$build/bench-results.txt"

echo "=== building $build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTORVANTA_BENCH=ON -DTORVANTA_TESTS=ON -DTORVANTA_SANITIZE=OFF >/dev/null || exit 1
cmake --build "$build" -j8 --target torvanta bench_screens bench_process bench_minimal_window || exit 1

export TORVANTA_RESOURCES=${TORVANTA_RESOURCES:-$PWD/resources}
windowed=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  if command -v xvfb-run >/dev/null; then
    windowed=(xvfb-run -a -s "-screen 0 1920x1200x24")
  else
    echo "no display and no xvfb-run: the windowed figures need one" >&2
    exit 1
  fi
fi
game="$build/app/torvanta"
process="$build/bench/bench_process"
: >"$results"
status=0
# The memory play must be the only child of its bench_process, so each figure runs on its own.
echo "=== peak memory over ten levels (window)"
"${windowed[@]}" "$process" memory "$game" 10 >>"$results" 2>"$build/bench-memory.log" || status=1
echo "=== peak memory over ten levels (headless)"
"$process" memory "$game" 10 --headless >>"$results" 2>"$build/bench-memory-headless.log" || status=1
echo "=== cold start, $runs starts of each program"
"${windowed[@]}" "$process" cold-start "$game" "$build/bench/bench_minimal_window" "$runs" >>"$results" \
  2>"$build/bench-cold-start.log" || status=1
echo "=== puzzle screen"
# Medians of five runs each: other work on the machine makes single runs jumpy.
"$build/bench/bench_screens" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$build/bench-screens.json" --benchmark_out_format=json \
  >"$build/bench-screens.log" 2>&1 || status=1

python3 - "$results" "$build/bench-screens.json" <<'PY'
import json, sys

figures = {}
for line in open(sys.argv[1]):
    parts = line.split()
    if len(parts) == 4 and parts[0] == "figure":
        figures[parts[1]] = (float(parts[2]), parts[3])
try:
    for b in json.load(open(sys.argv[2]))["benchmarks"]:
        if b.get("error_occurred") or b.get("aggregate_name", "median") != "median":
            continue
        figures[b["run_name"].split("/")[0]] = (b["real_time"], b["time_unit"])
except (OSError, ValueError, KeyError):
    pass

# (label, figure, target as (comparison, limit) or None)
rows = [
    ("cold start to first frame: torvanta", "cold_start_game", None),
    ("cold start to first frame: minimal SDL2 window", "cold_start_minimal", None),
    ("cold start: torvanta / minimal", "cold_start_ratio", ("<=", 1.5)),
    ("puzzle screen set-up (pick, 4 pictures, slots, 15 keys)", "BM_PuzzleScreenSetUp", ("<", 5.0)),
    ("puzzle frame at 2x, keys in flight, software renderer", "BM_PuzzleFrameWithKeysInFlight", ("<", 2.0)),
    ("level advance with its save of every list", "BM_LevelAdvanceWithSave", None),
    ("peak memory, ten levels, window", "peak_memory_play", ("<", 80.0)),
    ("peak memory, ten levels, headless", "peak_memory_play_headless", None),
    ("memory at first frame: torvanta", "first_frame_memory_game", None),
    ("memory at first frame: minimal SDL2 window", "first_frame_memory_minimal", None),
]
failed = False
print()
print(f"{'figure':58} {'value':>12}  {'target':>10}  result")
for label, key, target in rows:
    if key not in figures:
        print(f"{label:58} {'missing':>12}  {'':>10}  FAIL")
        failed = True
        continue
    value, unit = figures[key]
    shown = f"{value:.2f} {unit}"
    if target is None:
        print(f"{label:58} {shown:>12}  {'report':>10}  -")
        continue
    op, limit = target
    ok = value <= limit if op == "<=" else value < limit
    failed |= not ok
    print(f"{label:58} {shown:>12}  {op + ' ' + format(limit, 'g') + ' ' + unit:>10}  {'pass' if ok else 'FAIL'}")
sys.exit(1 if failed else 0)
PY
result=$?
[ $status -ne 0 ] && echo "(a benchmark program failed: see the logs in $build)"
exit $(( status | result ))
