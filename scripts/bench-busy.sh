#!/usr/bin/env bash
# Measures each engine's step on a busy machine: starts BUSY processes that spin (default 12),
# waits until the load average has taken them in, and then runs each engine's step benchmark
# of build/ on one thread and on the engine's default count (the run threads:0 of the
# benchmark, or the one run of a benchmark that takes the engine's default itself, with no
# OMP_NUM_THREADS, so that the engine takes the idle cores), the two in
# turn first, for the given rounds. The threads wait passively, as the engines set it for
# themselves. Prints per engine the min and median time of both, the default's threads and
# the ratio of the one-thread time to the default's. The busy processes end with the script,
# however it ends. A benchmark without a threads:0 run is measured with the run named in its
# line of the table below instead, and the table says so.
# Usage: scripts/bench-busy.sh [--busy N] [--rounds N] [--settle SECONDS]
#   --settle  the wait for the load average before the first run (default 60)
# BENCH_JOBS sets the build jobs (default: nproc).
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    sed -n '11,12s/^# \{0,1\}//p' "$0" >&2
    exit 2
}

busy_count=12 rounds=3 settle=60
while [ $# -gt 0 ]; do
    case "$1" in
    --busy) busy_count="${2:-}" ;;
    --rounds) rounds="${2:-}" ;;
    --settle) settle="${2:-}" ;;
    *) usage ;;
    esac
    shift 2 || usage
done
for n in "$busy_count" "$rounds" "$settle"; do
    [[ "$n" =~ ^[0-9]+$ ]] || usage
done
[ "$rounds" -ge 1 ] || usage

# Engine, benchmark program, its one-thread run, its run on the default count, and the run
# taken where the benchmark has no run on the default count.
engines=(
    "VekSolver|veksolver_step_benchmark|^TimeStep/current/scale:4/threads:1/|^TimeStep/current/scale:4/threads:0/|^TimeStep/current/scale:4/threads:8/"
    "bedsolve|bedsolve_step_benchmark|^BM_BedLoadStep/scale:4/threads:1/real_time$|^BM_BedLoadStep/scale:4/threads:0/real_time$|^BM_BedLoadStep/scale:4/threads:8/real_time$"
    "mixsolve|mixsolve_step_benchmark|^FlowPass/800/160/real_time$|^FlowPass/800/160/real_time$|^FlowPass/800/160/real_time$"
)

programs=()
for line in "${engines[@]}"; do
    IFS='|' read -r _engine program _rest <<<"$line"
    programs+=("$program")
done
[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --parallel "${BENCH_JOBS:-$(nproc)}" --target "${programs[@]}" >/dev/null

runs=build/bench-busy
rm -rf "$runs"
mkdir -p "$runs"
index="$runs/index"
: >"$index"
export OMP_WAIT_POLICY="${OMP_WAIT_POLICY:-PASSIVE}"

# The run of a benchmark that measures the default count: its threads:0 run where it has
# one, else the fallback, with a note.
declare -A default_run
for line in "${engines[@]}"; do
    IFS='|' read -r engine program _one default fallback <<<"$line"
    if build/bin/"$program" --benchmark_list_tests | grep -qE -- "$default"; then
        default_run[$program]="$default"
    else
        default_run[$program]="$fallback"
        echo "$engine: $program has no run on the engine's default threads (threads:0);" \
            "measured instead: $fallback, on OpenMP's own count where it sets none"
    fi
done

busy=()
stop_busy() {
    [ ${#busy[@]} -eq 0 ] || kill "${busy[@]}" 2>/dev/null || true
    wait 2>/dev/null || true
    busy=()
}
trap stop_busy EXIT
trap 'exit 130' INT TERM HUP

# Each spins only while the script lives, so that none outlasts it even when it is killed.
script=$$
for ((k = 0; k < busy_count; ++k)); do
    (while kill -0 "$script" 2>/dev/null; do :; done) &
    busy+=($!)
done
echo "$busy_count busy processes; load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
sleep "$settle"
echo "after ${settle} s: $(cut -d' ' -f1-3 /proc/loadavg)"

# One run of a benchmark: side one with OMP_NUM_THREADS=1, side default without it.
run() {
    local round="$1" side="$2" program="$3" filter="$4"
    local out="$runs/$round-$side-$program.json"
    echo "round $round/$rounds: $program, $side" >&2
    printf '%s\t%s\t%s\t%s\t%s\n' "$round" "$side" "$program" "$(cat /proc/loadavg)" "$out" >>"$index"
    if [ "$side" = one ]; then
        OMP_NUM_THREADS=1 build/bin/"$program" --benchmark_filter="$filter" \
            --benchmark_out="$out" --benchmark_out_format=json >"$out.log" 2>"$out.err" || true
    else
        env -u OMP_NUM_THREADS build/bin/"$program" --benchmark_filter="$filter" \
            --benchmark_out="$out" --benchmark_out_format=json >"$out.log" 2>"$out.err" || true
    fi
}

for ((round = 1; round <= rounds; ++round)); do
    for line in "${engines[@]}"; do
        IFS='|' read -r _engine program one _default _fallback <<<"$line"
        if ((round % 2)); then
            run "$round" one "$program" "$one"
            run "$round" default "$program" "${default_run[$program]}"
        else
            run "$round" default "$program" "${default_run[$program]}"
            run "$round" one "$program" "$one"
        fi
    done
done
stop_busy

echo "$busy_count busy processes on $(nproc) cores, $rounds rounds"
python3 scripts/bench-table.py busy "$index"
