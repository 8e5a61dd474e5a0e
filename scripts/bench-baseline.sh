#!/usr/bin/env bash
# Measures benchmarks of the current build side by side with those of an earlier commit.
# The commit is unpacked (git archive) into build/baseline/<commit>/src and built there, in
# Release, into build/baseline/<commit>/build, only the benchmark programs named; the current
# ones are built into build/. Each round runs every benchmark of both builds back to back,
# the two in turn first, and the table gives per benchmark name the min and median time of
# the rounds for each build, the speed-up (baseline time over current time) and the load
# average before the runs. Outputs and console lines stay in build/baseline/<commit>/runs/.
# Usage: scripts/bench-baseline.sh [--rounds N] COMMIT PROGRAM[=FILTER]...
#   PROGRAM  a benchmark program, e.g. veksolver_step_benchmark
#   FILTER   the runs to take, a --benchmark_filter expression (default: all of them)
# Example: scripts/bench-baseline.sh 8a08d16 veksolver_step_benchmark='scale:4/threads:1/'
# BENCH_JOBS sets the build jobs (default: nproc); a build's first configure honours
# CMAKE_CXX_COMPILER_LAUNCHER from the environment.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    sed -n '9,12s/^# \{0,1\}//p' "$0" >&2
    exit 2
}

rounds=3
if [ "${1:-}" = "--rounds" ]; then
    rounds="${2:-}"
    shift 2 || usage
fi
[[ "$rounds" =~ ^[1-9][0-9]*$ ]] || usage
[ $# -ge 2 ] || usage
commit=$(git rev-parse --verify --quiet "$1^{commit}") || {
    echo "bench-baseline: $1 names no commit" >&2
    exit 2
}
shift
jobs="${BENCH_JOBS:-$(nproc)}"
programs=() filters=()
for spec in "$@"; do
    program="${spec%%=*}"
    filter=.
    [ "$program" = "$spec" ] || filter="${spec#*=}"
    [[ "$program" =~ ^[A-Za-z0-9_]+$ ]] || usage
    programs+=("$program")
    filters+=("$filter")
done

base="build/baseline/$(git rev-parse --short=10 "$commit")"
if [ ! -f "$base/unpacked" ]; then
    rm -rf "$base/src"
    mkdir -p "$base/src"
    git archive "$commit" | tar -x -C "$base/src"
    touch "$base/unpacked"
fi

# Configures a build folder in Release where none is, then builds the named programs that
# its source defines; prints those it does not.
build() {
    local source="$1" dir="$2" missing=() present=()
    mkdir -p "$dir"
    [ -f "$dir/CMakeCache.txt" ] \
        || cmake -S "$source" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >"$dir/bench-configure.log" \
        || { echo "bench-baseline: configuring $dir failed, see $dir/bench-configure.log" >&2; exit 1; }
    grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$dir/CMakeCache.txt" \
        || echo "bench-baseline: $dir is not configured in Release" >&2
    local targets
    targets=$(ninja -C "$dir" -t targets all | sed 's/:.*//')
    for program in "${programs[@]}"; do
        if grep -qx "$program" <<<"$targets"; then present+=("$program"); else missing+=("$program"); fi
    done
    [ ${#present[@]} -eq 0 ] || cmake --build "$dir" --parallel "$jobs" --target "${present[@]}" \
        >"$dir/bench-build.log" || { echo "bench-baseline: building in $dir failed, see $dir/bench-build.log" >&2; exit 1; }
    [ ${#missing[@]} -eq 0 ] || echo "bench-baseline: $dir has no ${missing[*]}" >&2
}

build "$base/src" "$base/build"
build . build

runs="$base/runs"
rm -rf "$runs"
mkdir -p "$runs"
index="$runs/index"
: >"$index"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

# One program of one build: its JSON output and console lines into runs/.
run() {
    local round="$1" side="$2" bin="$3" k="$4"
    local program="${programs[$k]}" out="$runs/$round-$side-${programs[$k]}-$k.json"
    [ -x "$bin/$program" ] || return 0
    echo "round $round/$rounds: $side $program" >&2
    printf '%s\t%s\t%s\t%s\t%s\n' "$round" "$side" "$program" "$(cat /proc/loadavg)" "$out" >>"$index"
    "$bin/$program" --benchmark_filter="${filters[$k]}" --benchmark_out="$out" \
        --benchmark_out_format=json >"$out.log" 2>"$out.err" \
        || echo "bench-baseline: $side $program ended with an error, see $out.err" >&2
}

for ((round = 1; round <= rounds; ++round)); do
    for k in "${!programs[@]}"; do
        if ((round % 2)); then
            run "$round" baseline "$base/build/bin" "$k"
            run "$round" current build/bin "$k"
        else
            run "$round" current build/bin "$k"
            run "$round" baseline "$base/build/bin" "$k"
        fi
    done
done

echo "baseline $(git log -1 --format='%h %s' "$commit") against the current build, $rounds rounds"
python3 scripts/bench-table.py compare "$index"
