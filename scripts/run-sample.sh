#!/usr/bin/env bash
# Computes the bundled sample case with VekSolver as the run batch of VekS would: the project
# goes into the engine's working folder Solver/jp/VekSolver of the program folder, the
# settings file VekSolver.set names the case's files, and the engine runs in that folder.
#   VEKS_BIN_DIR     program folder (default build/bin)
#   VEKS_SAMPLE_DIR  working folder to use instead of <program folder>/Solver/jp/VekSolver
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$(cd "${VEKS_BIN_DIR:-$root/build/bin}" && pwd)"
work="${VEKS_SAMPLE_DIR:-$bin/Solver/jp/VekSolver}"
engine="$bin/VekSolver"
if [ ! -x "$engine" ]; then
    echo "VekSolver is not built: $engine" >&2
    exit 1
fi

mkdir -p "$work"
work="$(cd "$work" && pwd)"
rm -rf "$work/Sample.file"
cp "$root/data/sample/Sample.vek" "$work/"
cp -R "$root/data/sample/Sample.file" "$work/"
data="$work/Sample.file"
case_dir="$data/Case1"

# The settings file of the first queued case, then copied over VekSolver.set.
printf '%s\r\n' \
    "------SampleFlood------" \
    "\"$case_dir/Case.dat\"" \
    "\"$data/calcdata.txt\"" \
    "\"$case_dir/HQ.dat\"" \
    "\"$case_dir/Case.out\"" \
    "\"$case_dir/Solver.log\"" > "$work/VekSolver.set0"
cp "$work/VekSolver.set0" "$work/VekSolver.set"

echo "Computing the sample case in $work ..."
status=0
(cd "$work" && "$engine") > "$case_dir/Solver.txt" 2>&1 || status=$?
tail -n 5 "$case_dir/Solver.txt"
if [ "$status" -ne 0 ]; then
    echo "VekSolver ended with status $status; see $case_dir/Solver.txt and Solver.log" >&2
    exit "$status"
fi
echo
echo "The sample case is computed. Result files in $case_dir:"
for f in Case.out Case.full.out Case.chk.out Case.out.txt Solver.txt; do
    [ -e "$case_dir/$f" ] && echo "  $case_dir/$f"
done
