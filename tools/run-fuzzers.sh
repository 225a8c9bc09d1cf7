#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer) in
# build-fuzz and runs each for SECONDS. The seeds in fuzz/corpus/<target> are read, never
# written; what the fuzzer learns stays in build-fuzz/corpus/<target>. An input that crashes,
# hangs or trips a check is copied to fuzz/regressions/<target>/, which the ctest replay of the
# target runs from then on: fix the fault, keep the input.
#
# Usage: tools/run-fuzzers.sh [SECONDS] [TARGET...]      (default 60 seconds, every target)
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds=${1:-60}
shift $(( $# > 0 ? 1 : 0 ))
build=${TORVANTA_FUZZ_BUILD:-build-fuzz}
all=(answer_lists alphabet preferences saved_progress interface strings_table game_script host_input)
targets=("${@:-${all[@]}}")

program() {
  if [ "$1" = host_input ]; then echo "$build/tests/host/fuzz_host_input"; else echo "$build/fuzz/fuzz_$1"; fi
}

echo "=== building the fuzz targets in $build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTORVANTA_FUZZ=ON -DTORVANTA_SANITIZE=ON -DTORVANTA_TESTS=ON -DTORVANTA_BENCH=OFF \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null || exit 1
build_targets=()
for t in "${targets[@]}"; do build_targets+=("$(basename "$(program "$t")")"); done
cmake --build "$build" -j8 --target "${build_targets[@]}" || exit 1

# Scratch files on a memory file system when there is one: saves there cost no disk flushes.
[ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
export TORVANTA_RESOURCES=${TORVANTA_RESOURCES:-$PWD/resources}
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

status=0
summary=()
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t" artifacts="$build/artifacts/$t" log="$build/logs/$t.log"
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")" fuzz/corpus/"$t"
  rm -f "$artifacts"/*
  dict=()
  [ -f "fuzz/dicts/$t.dict" ] && dict=(-dict="fuzz/dicts/$t.dict")
  echo "=== $t: $seconds s"
  "$(program "$t")" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -max_len=8192 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "${dict[@]}" "$corpus" "fuzz/corpus/$t" >"$log" 2>&1
  code=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  found=("$artifacts"/*)
  if [ $code -ne 0 ] || [ -e "${found[0]}" ]; then
    status=1
    mkdir -p "fuzz/regressions/$t"
    for input in "${found[@]}"; do [ -e "$input" ] && cp "$input" "fuzz/regressions/$t/"; done
    summary+=("$(printf '%-16s %10s runs  FOUND a fault: see %s, input kept in fuzz/regressions/%s/' "$t" "${runs:-?}" "$log" "$t")")
    grep -m1 -E "ERROR: |runtime error|deadly signal|timeout|out-of-memory" "$log" | sed 's/^/    /'
  else
    summary+=("$(printf '%-16s %10s runs  ok' "$t" "${runs:-?}")")
  fi
done

echo "=== fuzzing for $seconds s per target"
printf '%s\n' "${summary[@]}"
exit $status
