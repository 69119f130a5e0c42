"""Prints the benchmarks' results as tables of times, throughputs and ratios, then the goals.

Reads the JSON files that Google Benchmark wrote (--benchmark_out_format=json): the
repetitions of a benchmark may stand in one file or be spread over several, one per process.
Each benchmark is named group/contender/size; within a group and size every contender is set
beside ours ("demo"): "× demo" is its time divided by ours, so above 1 means ours is faster.
Medians of the repetitions are shown, with their coefficient of variation. Benchmarks timed on
the wall clock carry the suffix /real_time or /manual_time in their run name; the others are
timed by processor time.
"""
import json
import statistics
import sys
from collections import defaultdict

# (group, contender, baseline, limit, meaning): the ratio contender / baseline must be >= limit
# when limit > 0, or <= -limit when limit < 0.
RATIO_GOALS = [
    ("load", "rapidjson-dom", "demo", 3.0, "loader at least 3x faster than RapidJSON's DOM + extraction"),
    ("write", "rapidjson", "demo", 3.0, "writer at least 3x faster than RapidJSON's Writer"),
    ("lines-load", "demo", "read", -3.0, "Lines.LoadFromFile within 3x of a plain read()"),
    ("lines-save", "demo", "write+fsync", -3.0, "Lines.SaveToFile within 3x of a plain write() + fsync"),
    ("lines-save", "demo", "write", -3.0, "Lines.SaveToFile within 3x of a plain write() (no fsync)"),
]

# (group, contender, size or None, limit in ms, meaning): the median must stay under limit.
TIME_GOALS = [
    ("window", "Créer", 1000000, 16.0, "window: Créer at 1M persons, list display rebuilt, painted"),
    ("window", "Sérialiser", 1000000, 1000.0, "window: Sérialiser at 1M persons, painted"),
    ("window", "Charger", 1000000, 1000.0, "window: Charger at 1M persons, painted"),
    ("window", "Effacer", 1000000, 1000.0, "window: Effacer at 1M persons, painted"),
    ("textarea-set", "demo", None, 20.0, "text area: set a one-line text and paint"),
    ("textarea-scroll", "demo", None, 16.0, "text area: scroll to the end of the line and paint"),
    ("textarea-key", "demo", None, 16.0, "text area: the first keystroke at the end of a line just set, painted"),
    ("textarea-key-again", "demo", None, 16.0, "text area: a further keystroke at the end of the line, painted"),
    ("textarea-key-start", "demo", None, 16.0, "text area: the first keystroke at the start of a line just set, painted"),
    ("textarea-key-start-narrow", "demo", None, 16.0, "text area: the first keystroke at the start of the writer's one-byte document, painted"),
    ("textarea-key-wide-narrow", "demo", None, 16.0, "text area: the first character above U+00FF typed into the one-byte document, painted"),
    ("textarea-set", "demo-mixed", None, 20.0, "text area: set a one-line text of mixed scripts and paint"),
    ("textarea-scroll", "demo-mixed", None, 16.0, "text area: scroll to the end of a line of mixed scripts and paint"),
    ("textarea-key", "demo-mixed", None, 16.0, "text area: the first keystroke at the end of a line of mixed scripts, painted"),
    ("textarea-key-start", "demo-mixed", None, 16.0, "text area: the first keystroke at the start of a line of mixed scripts, painted"),
    ("textarea-key-again", "demo-mixed", None, 16.0, "text area: a further keystroke at the end of a line of mixed scripts, painted"),
]

# Counters that must stay under a limit, in the unit the benchmark reports them.
COUNTER_GOALS = [
    ("window", "peak_MB", 1024.0, "window: peak memory (ru_maxrss) under 1 GB"),
]

def load(paths):
    """The median and the coefficient of variation of each benchmark's repetitions, which may
    stand in one file or in several, one process each."""
    repetitions = defaultdict(list)
    for path in paths:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        for b in data["benchmarks"]:
            if b.get("run_type") == "iteration":
                repetitions[b["run_name"]].append(b)
    results = {}
    for name, runs in repetitions.items():
        wall = name.endswith("/real_time") or name.endswith("/manual_time")
        for suffix in ("/real_time", "/manual_time"):
            if name.endswith(suffix):
                name = name[: -len(suffix)]
        group, contender, size = name.rsplit("/", 2)
        times = [run["real_time" if wall else "cpu_time"] * SCALE[run["time_unit"]] for run in runs]
        entry = {
            "wall": wall,
            "ms": statistics.median(times),
            "cpu_ms": statistics.median(run["cpu_time"] * SCALE[run["time_unit"]] for run in runs),
            # A process's peak memory only grows: its last repetition's is the one that counts.
            "counters": {k: (max if k == "peak_MB" else statistics.median)(run[k] for run in runs)
                         for k in COUNTER_NAMES if k in runs[0]},
        }
        if len(times) > 1:
            entry["cv"] = statistics.stdev(times) / statistics.mean(times)
        results[(group, int(size), contender)] = entry
    return results

SCALE = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}

COUNTER_NAMES = {"document_MB", "peak_MB", "text_MB", "faults"}

def size_label(size, group=""):
    """Persons for every group but the text area's, whose size is the line's length in MB."""
    return f"{size} MB" if group.startswith("textarea") else f"{size:,}"

def print_tables(results):
    groups = defaultdict(lambda: defaultdict(dict))
    order = []
    for (group, size, contender), entry in results.items():
        if group not in order:
            order.append(group)
        groups[group][size][contender] = entry
    for group in order:
        print(f"\n### {group}\n")
        print("| size | contender | median ms | clock | ±cv | cpu ms | MB/s | × demo | faults |")
        print("|---:|---|---:|---|---:|---:|---:|---:|---:|")
        for size in sorted(groups[group]):
            row = groups[group][size]
            demo = row.get("demo", {}).get("ms")
            for contender, entry in row.items():
                if "ms" not in entry:
                    continue
                ms = entry["ms"]
                mb = entry["counters"].get("document_MB") or entry["counters"].get("text_MB")
                rate = f"{mb / (ms / 1000):,.0f}" if mb and ms > 0 else ""
                ratio = f"{ms / demo:.2f}" if demo and contender != "demo" else ""
                cv = f"{entry['cv'] * 100:.0f}%" if "cv" in entry else ""
                faults = entry["counters"].get("faults")
                faults = f"{faults:,.0f}" if faults is not None else ""
                clock = "wall" if entry["wall"] else "cpu"
                cpu = f"{entry['cpu_ms']:,.3f}" if entry["wall"] else ""
                print(f"| {size_label(size, group)} | {contender} | {ms:,.3f} | {clock} "
                      f"| {cv} | {cpu} | {rate} | {ratio} | {faults} |")

def verdict(ok):
    return "met" if ok else "MISSED"

def print_goals(results):
    print("\n### goals\n")
    print("| goal | size | measured | verdict |")
    print("|---|---:|---:|---|")
    sizes = sorted({size for (_, size, _) in results})
    for group, contender, baseline, limit, meaning in RATIO_GOALS:
        for size in sizes:
            a = results.get((group, size, contender), {}).get("ms")
            b = results.get((group, size, baseline), {}).get("ms")
            if a is None or b is None:
                continue
            ratio = a / b
            ok = ratio >= limit if limit > 0 else ratio <= -limit
            print(f"| {meaning} | {size_label(size, group)} | {ratio:.2f}× | {verdict(ok)} |")
    for group, contender, size, limit, meaning in TIME_GOALS:
        for (g, s, c), entry in sorted(results.items()):
            if g == group and c == contender and (size is None or s == size) and "ms" in entry:
                ok = entry["ms"] <= limit
                note = ""
                if not ok and entry["wall"] and entry["cpu_ms"] <= limit:
                    note = " (met on processor time)"
                cpu = f" ({entry['cpu_ms']:,.1f} cpu)" if entry["wall"] else ""
                print(f"| {meaning} (under {limit:g} ms) | {size_label(s, g)} "
                      f"| {entry['ms']:,.1f} ms{cpu} | {verdict(ok)}{note} |")
    # The peak of a process only grows, so the largest figure is the whole run's.
    for group, counter, limit, meaning in COUNTER_GOALS:
        peak = max((e["counters"].get(counter, 0) for (g, _, _), e in results.items()
                    if g == group and "counters" in e), default=None)
        if peak:
            print(f"| {meaning} | | {peak:,.0f} MB | {verdict(peak <= limit)} |")

def main(paths):
    results = load(paths)
    print_tables(results)
    print_goals(results)

if __name__ == "__main__":
    main(sys.argv[1:])
