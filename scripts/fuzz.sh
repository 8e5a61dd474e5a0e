#!/usr/bin/env bash
# Builds every fuzz target with AddressSanitizer and UndefinedBehaviorSanitizer (Clang) and
# runs each for SECONDS (default 60), with a 5 s time limit per input and a 1 GB memory
# limit, FUZZ_JOBS (default 4) targets at a time. Prints executions and findings per target;
# findings land in build/fuzz/findings/<target>/, emptied at the start of each run, so that
# only this run's findings are counted. Ends with status 1 when anything was found.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
seconds="${1:-60}"
jobs="${FUZZ_JOBS:-4}"
build=build/fuzz
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined"

# The list of targets is what this configure writes: lists of targets gone since are dropped.
rm -f "$build"/fuzz/*.seeds "$build"/fuzz/*.dict
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DVEKS_FUZZ=ON \
    -DCMAKE_CXX_FLAGS="$sanitizers -fsanitize=fuzzer-no-link -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" >/dev/null
cmake --build "$build" --target fuzz_targets --parallel 6

# Inputs and the files the readers write go to a scratch folder, in memory when it can be had
# (no disk syncs), removed at the end.
scratch_root=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_root=/dev/shm
TMPDIR=$(mktemp -d "$scratch_root/veks-fuzz.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

bin="$build/fuzz"
run_one() {
    local name="$1" seconds="$2" build="$3" bin="$4"
    local corpus="$build/corpus/$name" findings="$build/findings/$name"
    rm -rf "$findings"
    mkdir -p "$corpus" "$findings"
    # Numbered, since seeds of one target may share a name (Case.dat of several folders).
    local n=0
    while IFS= read -r seed; do
        n=$((n + 1))
        [ -n "$seed" ] && cp -n "$seed" "$corpus/seed-$n-$(basename "$seed")" 2>/dev/null || true
    done <"$bin/$name.seeds"
    local dict=()
    [ -f "$bin/$name.dict" ] && dict=("-dict=$bin/$name.dict")
    ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=64 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$bin/$name" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=1024 \
        -malloc_limit_mb=1024 -print_final_stats=1 -artifact_prefix="$findings/" \
        "${dict[@]}" "$corpus" >"$build/$name.log" 2>&1 || true
    local execs found
    execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$name.log" \
        | grep -o '[0-9]*$' || echo 0)
    found=$(find "$findings" -type f | wc -l)
    if grep -q 'ERROR: \(AddressSanitizer\|libFuzzer\|LeakSanitizer\)\|runtime error:' \
        "$build/$name.log"; then
        found=$((found > 0 ? found : 1))
    fi
    printf '%-26s %12s executions  %3s findings\n' "$name" "${execs:-0}" "$found"
    [ "$found" -eq 0 ]
}
export -f run_one

status=0
find "$bin" -maxdepth 1 -name '*.seeds' -printf '%f\n' | sed 's/\.seeds$//' | sort \
    | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$build" "$bin" \
    || status=1
[ "$status" -eq 0 ] && echo "No findings." || echo "Findings: see $build/findings/ and $build/<target>.log"
exit "$status"
