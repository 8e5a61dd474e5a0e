#!/usr/bin/env python3
"""Prints the table of scripts/bench-baseline.sh and scripts/bench-busy.sh from their runs.

Usage: bench-table.py compare|busy INDEX

INDEX lists one run a line, tab-separated: round, side, benchmark program, load average
before the run, the run's JSON output. compare sets each benchmark name of the side
"baseline" beside the same name of the side "current"; busy sets the runs of the side "one"
(one thread) of an engine beside those of its side "default".
"""

import json
import statistics
import sys


def read_runs(index):
    """(side, program, name) -> list of (real time, unit, counters); errors; load averages."""
    runs, errors, loads = {}, {}, []
    with open(index, encoding="utf-8") as lines:
        for line in lines:
            _round, side, program, load, path = line.rstrip("\n").split("\t")
            loads.append(float(load.split()[0]))
            try:
                with open(path, encoding="utf-8") as out:
                    benchmarks = json.load(out).get("benchmarks", [])
            except (OSError, ValueError):
                errors[(side, program, "(no run)")] = last_line(path + ".err")
                continue
            for b in benchmarks:
                if b.get("run_type", "iteration") != "iteration":
                    continue
                key = (side, program, b["name"])
                if b.get("error_occurred"):
                    errors[key] = b.get("error_message", "error")
                    continue
                counters = {k: v for k, v in b.items() if isinstance(v, (int, float))}
                runs.setdefault(key, []).append((b["real_time"], b["time_unit"], counters))
    return runs, errors, loads


def last_line(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as err:
            lines = [line.strip() for line in err if line.strip()]
    except OSError:
        lines = []
    return lines[-1] if lines else "no output"


def print_errors(errors):
    for (side, program, name), message in sorted(errors.items()):
        print(f"{side} {program} {name}: {message}")


def min_median(samples):
    return min(samples), statistics.median(samples)


def times(samples):
    lo, mid = min_median([s[0] for s in samples])
    unit = samples[0][1]
    return f"{lo:10.3f} / {mid:10.3f} {unit}"


def print_loads(loads):
    if loads:
        print(f"load average (1 min) before the runs: {min(loads):.2f} .. {max(loads):.2f}, "
              f"median {statistics.median(loads):.2f}")


def compare(runs, errors, loads):
    names = sorted({(p, n) for (_s, p, n) in list(runs) + list(errors)})
    print(f"{'benchmark':70} {'baseline min / median':>27} {'current min / median':>27}"
          f" {'speed-up min / median':>22}")
    for program, name in names:
        base = runs.get(("baseline", program, name))
        cur = runs.get(("current", program, name))
        label = f"{program} {name}"
        cells = []
        for side, samples in (("baseline", base), ("current", cur)):
            if samples:
                cells.append(times(samples))
            else:
                cells.append("error, see below" if (side, program, name) in errors else "-")
        speed = ""
        if base and cur and base[0][1] == cur[0][1]:
            (b_lo, b_mid), (c_lo, c_mid) = (min_median([s[0] for s in x]) for x in (base, cur))
            speed = f"x{b_lo / c_lo:.2f} / x{b_mid / c_mid:.2f}"
        print(f"{label:70} {cells[0]:>27} {cells[1]:>27} {speed:>22}")
    print_errors(errors)
    print_loads(loads)


def busy(runs, errors, loads):
    print(f"{'engine run':72} {'one thread min / median':>27} {'default min / median':>27}"
          f" {'threads':>7} {'ratio min / median':>19}")
    programs = sorted({p for (_s, p, _n) in list(runs) + list(errors)})
    for program in programs:
        one = {n: v for (s, p, n), v in runs.items() if s == "one" and p == program}
        default = {n: v for (s, p, n), v in runs.items() if s == "default" and p == program}
        if len(one) != 1 or len(default) != 1:
            continue
        (one_name, one_runs), (def_name, def_runs) = next(iter(one.items())), next(
            iter(default.items()))
        threads = def_runs[0][2].get("step_threads")  # the threads the step's loops took
        (o_lo, o_mid), (d_lo, d_mid) = (min_median([s[0] for s in x]) for x in (one_runs, def_runs))
        print(f"{program + ' ' + one_name:72} {times(one_runs):>27}")
        print(f"{program + ' ' + def_name:72} {'':>27} {times(def_runs):>27}"
              f" {int(threads) if threads is not None else '?':>7} {f'x{o_lo / d_lo:.2f} / x{o_mid / d_mid:.2f}':>19}")
    print("ratio: the one-thread time over the default's, so above 1 the default is faster")
    print_errors(errors)
    print_loads(loads)


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("compare", "busy"):
        sys.exit(__doc__)
    runs, errors, loads = read_runs(sys.argv[2])
    (compare if sys.argv[1] == "compare" else busy)(runs, errors, loads)


if __name__ == "__main__":
    main()
