#!/usr/bin/env python3
"""Measures how often vardel-run's uncertainty intervals hold what they should,
on synthetic events whose truth is known.

For each seed, make-example.py writes an event of the README example's kind
with the errors of a hydrologist's measurements, its truth and its reference
(the calibration of the same event on exact inputs and exact records).
vardel-run then runs the event as typed with an [uncertainty] table set to the
errors the generator applied, and with a hydrograph 1 km below station A. The
study counts, for each level, how often the interval holds

  - the reference: what the calibration itself gives without measurement
    errors (the interval's promise), and
  - the truth: the K, the peak height and the lead time of the model that
    made the event,

and measures the calibration's own bias (the reference against the truth)
and, for comparison, the log-log fit's standard error as an interval of K.

With --further it also carries the method's own bias into the band: the event
is made again from the calibrated model itself (exact records, exact inputs),
calibrated again, and the difference of the two calibrations (a parametric
bootstrap of one exact replica) moves each interval; the moved intervals are
checked against the truth.

A calibration that does not settle from the attempt value 0.5 (its passes
come back to an earlier K) is run again from other attempt values; the events
and references that settle from none are counted and left out of the
coverage, and the members that fail are counted as vardel-run reports them.

Usage: python3 coverage-study.py [--seeds 1001-1200] [--members 2000]
       [--jobs N] [--further] [--vardel-run PATH] [--keep DIR] [--json FILE]
"""

import argparse
import concurrent.futures
import json
import math
import os
import runpy
import shutil
import subprocess
import sys
import tempfile
import types

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS = [0.5, 0.9, 0.95]
BELOW_A = 1000.0
ATTEMPTS = [0.5, 0.55, 0.6, 0.65, 0.7, 0.45, 0.75, 0.4]
RESULTS = ["K", "peak_height", "lead_time"]
# The two-sided 97.5 % point of Student's t, by degrees of freedom, for the
# log-log fit's interval; beyond the table the normal's.
T975 = {10: 2.228, 20: 2.086, 30: 2.042, 40: 2.021, 60: 2.000, 120: 1.980}


def load_generator():
    return types.SimpleNamespace(**runpy.run_path(os.path.join(HERE, "make-example.py"),
                                                  run_name="make_example"))


GENERATOR = load_generator()


def t975(degrees):
    for limit in sorted(T975):
        if degrees <= limit:
            return T975[limit]
    return 1.960


def uncertainty_table(errors, members, block):
    lines = ["", "[uncertainty]", f"members = {members}", "seed = 1",
             f"levels = [{', '.join(repr(level) for level in LEVELS)}]"]
    for name in ("slope", "stations.distance", "stations.mean_velocity",
                 "stations.a.peak_height", "stations.b.peak_height"):
        error = errors[name]
        kind = "sd" if "sd" in error else "half_width"
        spread = error[kind]
        value = f'"{spread}"' if isinstance(spread, str) else repr(spread)
        lines.append(f'"{name}" = {{ {kind} = {value} }}')
    lines.append(f'record = {{ resample = "block", block = {block} }}')
    return "\n".join(lines) + "\n"


def event_text(values, records, attempt, study=""):
    """An event of vardel-run with a hydrograph 1 km below station A and the
    peak point at station A, whose time the lead time starts from."""
    return (f"slope = {values['slope']}\n\n[stations]\n"
            f"distance = {values['stations.distance']}\n"
            f"mean_velocity = {values['stations.mean_velocity']}\n"
            f"attempt_k = {attempt}\n\n"
            f"[stations.a]\npeak_height = {values['stations.a.peak_height']}\n"
            f"record = \"{records['a']}\"\n\n"
            f"[stations.b]\npeak_height = {values['stations.b.peak_height']}\n\n"
            f"[[hydrograph]]\nbelow_a = {BELOW_A:g}\npoints = 120\n\n"
            f"[[hydrograph]]\nat = \"a\"\npoints = 1\n" + study)


def run_event(binary, folder, name, make_text):
    """vardel-run's summary of the event from the first attempt value that
    settles, and that value; (None, None) when none does."""
    for attempt in ATTEMPTS:
        path = os.path.join(folder, name + ".toml")
        with open(path, "w") as file:
            file.write(make_text(attempt))
        summary = os.path.join(folder, name + ".json")
        done = subprocess.run([binary, "-q", "-f", "-j", "1", "--summary", summary, path],
                              cwd=folder, capture_output=True, text=True)
        if done.returncode == 0:
            with open(summary) as file:
                return json.load(file), attempt
        if "did not settle" not in done.stderr:
            raise RuntimeError(f"{path}: {done.stderr.strip()}")
    return None, None


def results_of(summary):
    below, at_a = summary["hydrographs"]
    return {"K": summary["K"]["value"], "peak_height": below["hp"]["value"],
            "lead_time": below["peak_time"]["value"] - at_a["peak_time"]["value"]}


def log_log_interval(summary, pairs):
    """K's 95 % interval from the log-log fit's own standard error of the slope."""
    slope = summary["calibration"]["slope"]["value"]
    r = summary["calibration"]["r"]["value"]
    k = -1 / slope
    if r >= 1:
        return k, k
    slope_error = abs(slope) * math.sqrt((1 / (r * r) - 1) / (pairs - 2))
    half = t975(pairs - 2) * slope_error / (slope * slope)
    return k - half, k + half


def replica_bias(binary, folder, summary, pairs):
    """The method's bias about the calibrated model: the event made again from
    it (exact records of as many readings, exact inputs) and calibrated again;
    the second calibration's results less the first's."""
    model = GENERATOR.Event(slope=summary["inputs"]["slope"]["value"], k=summary["K"]["value"],
                            coefficient=summary["C"]["value"], debris_height=summary["H"]["value"],
                            distance_a=summary["x"]["value"],
                            reach=summary["inputs"]["stations.distance"]["value"])
    distance_b = model.distance_a + model.reach
    record = model.exact_record(model.distance_a, pairs)
    GENERATOR.write_record(os.path.join(folder, "replica-a.dat"), record, "")
    velocity = model.reach / (model.peak_time(distance_b) - model.peak_time(model.distance_a))
    values = {"slope": repr(model.slope), "stations.distance": repr(model.reach),
              "stations.mean_velocity": repr(velocity),
              "stations.a.peak_height": repr(model.peak_height(model.distance_a)),
              "stations.b.peak_height": repr(model.peak_height(distance_b))}
    again, _ = run_event(binary, folder, "replica",
                         lambda attempt: event_text(values, {"a": "replica-a.dat"}, attempt))
    if again is None:
        return None
    first, second = results_of(summary), results_of(again)
    return {name: second[name] - first[name] for name in RESULTS}


def study_seed(arguments, seed, root):
    folder = os.path.join(root, f"seed-{seed}")
    os.makedirs(folder, exist_ok=True)
    subprocess.run([sys.executable, os.path.join(HERE, "make-example.py"), "--seed", str(seed),
                    folder], check=True)
    with open(os.path.join(folder, "truth.json")) as file:
        truth = json.load(file)
    typed = {name: repr(value) for name, value in truth["typed"].items()}
    table = uncertainty_table(truth["errors"], arguments.members, arguments.block)
    reference, reference_attempt = run_event(
        arguments.vardel_run, folder, "reference-study",
        lambda attempt: event_text(exact_values(truth), {"a": "exact-a.dat"}, attempt))
    study, attempt = run_event(
        arguments.vardel_run, folder, "study",
        lambda attempt: event_text(typed, {"a": "station-a.dat"}, attempt, table))
    row = {"seed": seed, "attempt": attempt, "reference_attempt": reference_attempt}
    below = truth["truth"]["below_a"]
    row["truth"] = {"K": truth["truth"]["K"], "peak_height": below["peak_height"],
                    "lead_time": below["lead_time"]}
    if reference is not None:
        row["reference"] = results_of(reference)
    if study is None:
        return row
    uncertainty = study["uncertainty"]
    row["members"] = uncertainty["members"]
    row["failed"] = uncertainty["failed"]
    place = uncertainty["hydrographs"][0]
    row["intervals"] = {"K": uncertainty["K"], "peak_height": place["peak_height"],
                        "lead_time": place["lead_time"]}
    row["calibrated"] = results_of(study)
    row["log_log"] = log_log_interval(study, truth["readings"]["a"])
    if arguments.further:
        row["replica_bias"] = replica_bias(arguments.vardel_run, folder, study,
                                           truth["readings"]["a"])
    return row


def exact_values(truth):
    """The exact inputs, as reference.toml writes them."""
    values = truth["truth"]
    return {name: repr(values[name]) for name in
            ("slope", "stations.distance", "stations.mean_velocity",
             "stations.a.peak_height", "stations.b.peak_height")}


def holds(interval, value):
    return interval[0] <= value <= interval[1]


def share(count, total):
    return f"{100 * count / total:.1f} %" if total else "n/a"


def report(rows, arguments):
    complete = [row for row in rows if "intervals" in row and "reference" in row]
    lines = [f"Seeds {arguments.seeds}: {len(rows)} events, {arguments.members} members each "
             f"(record: moving blocks of {arguments.block})."]
    unsettled = [row["seed"] for row in rows if row["attempt"] is None]
    no_reference = [row["seed"] for row in rows if row["reference_attempt"] is None]
    moved = [row["seed"] for row in rows if row["attempt"] not in (None, ATTEMPTS[0])]
    moved_reference = [row["seed"] for row in rows
                       if row["reference_attempt"] not in (None, ATTEMPTS[0])]
    lines.append(f"Events whose calibration settled only from another attempt value: "
                 f"{len(moved)} {moved}; from none (left out): {len(unsettled)} {unsettled}.")
    lines.append(f"References that settled only from another attempt value: "
                 f"{len(moved_reference)} {moved_reference}; from none (left out): "
                 f"{len(no_reference)} {no_reference}.")
    failed = [row["failed"]["members"] for row in complete]
    lines.append(f"Members that failed: {sum(failed)} of {arguments.members * len(complete)} "
                 f"(at most {max(failed) if failed else 0} in one event); reasons: "
                 f"{sorted({r for row in complete for r in row['failed']['reasons']})}.")
    lines.append(f"Events in the coverage: {len(complete)}.")
    lines.append("")
    lines.append("| level | holds | K | peak height 1 km below A | lead time 1 km below A |")
    lines.append("|---|---|---|---|---|")
    for level in LEVELS:
        key = repr(level)
        for what in ("reference", "truth"):
            cells = [share(sum(holds(row["intervals"][name][key], row[what][name])
                               for row in complete), len(complete)) for name in RESULTS]
            lines.append(f"| {level * 100:g} % | the {what} | " + " | ".join(cells) + " |")
    log_log = [row for row in complete if "log_log" in row]
    lines.append(f"| 95 % | the reference, the log-log fit's standard error of K | "
                 f"{share(sum(holds(row['log_log'], row['reference']['K']) for row in log_log), len(log_log))}"
                 " | | |")
    lines.append(f"| 95 % | the truth, the log-log fit's standard error of K | "
                 f"{share(sum(holds(row['log_log'], row['truth']['K']) for row in log_log), len(log_log))}"
                 " | | |")
    if arguments.further:
        replicas = [row for row in complete if row.get("replica_bias")]
        for level in LEVELS:
            key = repr(level)
            cells = []
            for name in RESULTS:
                count = sum(holds([end - row["replica_bias"][name]
                                   for end in row["intervals"][name][key]], row["truth"][name])
                            for row in replicas)
                cells.append(share(count, len(replicas)))
            lines.append(f"| {level * 100:g} % | the truth, moved by the replica's bias | " +
                         " | ".join(cells) + " |")
    lines.append("")
    lines.append("The calibration's own bias, the reference less the truth:")
    lines.append("")
    lines.append("| result | mean | standard deviation | largest |")
    lines.append("|---|---|---|---|")
    with_reference = [row for row in rows if "reference" in row]
    for name, unit in (("K", ""), ("peak_height", " m"), ("lead_time", " s")):
        bias = [row["reference"][name] - row["truth"][name] for row in with_reference]
        relative = [b / row["truth"][name] for b, row in zip(bias, with_reference)]
        if not relative:
            lines.append(f"| {name} | n/a | n/a | n/a |")
            continue
        mean = sum(relative) / len(relative)
        # A standard deviation needs two events at least.
        sd = (f"{100 * math.sqrt(sum((r - mean) ** 2 for r in relative) / (len(relative) - 1)):.2f} %"
              if len(relative) > 1 else "n/a")
        largest = max(relative, key=abs)
        lines.append(f"| {name} | {100 * mean:+.2f} % | {sd} | {100 * largest:+.2f} % |")
    return "\n".join(lines)


def seed_range(text):
    first, _, last = text.partition("-")
    return range(int(first), int(last or first) + 1)


def default_vardel_run():
    """The tree's build beside a source tree; the installed program beside the
    installed examples."""
    built = os.path.join(HERE, "..", "build", "default", "vardel-run")
    return built if os.access(built, os.X_OK) else shutil.which("vardel-run")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seeds", default="1001-1200", help="first-last (default 1001-1200)")
    parser.add_argument("--members", type=int, default=2000)
    parser.add_argument("--block", type=int, default=5, help="the record's bootstrap block")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1,
                        help="events run at once (each vardel-run on one thread)")
    parser.add_argument("--further", action="store_true",
                        help="also move the intervals by the method's bias about the calibration")
    parser.add_argument("--vardel-run", default=default_vardel_run(),
                        help="the program (default: the tree's build, else the one on PATH)")
    parser.add_argument("--keep", help="a directory for the events' files (default: removed)")
    parser.add_argument("--json", help="also write every event's figures to this file")
    arguments = parser.parse_args()
    if not arguments.vardel_run or not os.access(arguments.vardel_run, os.X_OK):
        parser.error(f"vardel-run not found ({arguments.vardel_run or 'not on PATH'}); "
                     "build it or name it with --vardel-run PATH")
    arguments.vardel_run = os.path.abspath(arguments.vardel_run)

    with tempfile.TemporaryDirectory() as scratch:
        root = arguments.keep or scratch
        with concurrent.futures.ThreadPoolExecutor(arguments.jobs) as pool:
            rows = list(pool.map(lambda seed: study_seed(arguments, seed, root),
                                 seed_range(arguments.seeds)))
    if arguments.json:
        with open(arguments.json, "w") as file:
            json.dump(rows, file, indent=1)
    print(report(rows, arguments))


if __name__ == "__main__":
    main()
