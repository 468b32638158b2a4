#!/usr/bin/env python3
"""Measures how many of station B's recorded points the predictive 95 % band
holds on synthetic events whose records at both stations carry a structural
error the model does not have (make-example.py --structural): the band's
error is estimated at station A and scored at station B, where the model was
not calibrated.

For each seed: make-example.py writes the event, vardel-run runs it as typed
with an [uncertainty] table of the generator's errors and both bands, and
vardel-compare scores both bands' 95 % ends against the corrected station-B
record. Prints each kind's P-factor and R-factor over the events: the mean,
the 10th and the 90th percentile.

Usage: python3 predictive-coverage.py [--seeds 3001-3200] [--structural 0.05]
                                      [--members 1000] [--jobs N]
"""

import argparse
import concurrent.futures
import json
import os
import runpy
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = os.path.join(HERE, "..", "build", "default")
STUDY = runpy.run_path(os.path.join(HERE, "coverage-study.py"), run_name="coverage_study")


def scores(folder, kind):
    suffix = "-predictive" if kind == "predictive" else ""
    done = subprocess.run(
        [os.path.join(BUILD, "vardel-compare"), "--tsv", "-r", "corrected-b.dat", "--band",
         f"band-b{suffix}-0.95-low.dat", f"band-b{suffix}-0.95-high.dat", "hydrograph-b.dat"],
        cwd=folder, capture_output=True, text=True, check=True)
    names, values = (line.split("\t") for line in done.stdout.splitlines()[:2])
    row = dict(zip(names, values))
    return float(row["p_factor"]), float(row["r_factor"])


def event_seed(seed, structural, members, root):
    folder = os.path.join(root, f"seed-{seed}")
    os.makedirs(folder, exist_ok=True)
    subprocess.run([sys.executable, os.path.join(HERE, "make-example.py"), "--seed", str(seed),
                    "--structural", repr(structural), folder], check=True)
    with open(os.path.join(folder, "truth.json")) as file:
        truth = json.load(file)
    with open(os.path.join(folder, "event.toml")) as file:
        event = file.read()
    table = STUDY["uncertainty_table"](truth["errors"], members, 5)
    table += 'band_files = "band"\nband = ["parameters", "predictive"]\n'
    for attempt in STUDY["ATTEMPTS"]:
        text = event.replace("attempt_k = 0.5", f"attempt_k = {attempt}") + table
        with open(os.path.join(folder, "study.toml"), "w") as file:
            file.write(text)
        done = subprocess.run([os.path.join(BUILD, "vardel-run"), "-q", "-f", "-j", "1",
                               "study.toml"], cwd=folder, capture_output=True, text=True)
        if done.returncode == 0:
            return {kind: scores(folder, kind) for kind in ("parameters", "predictive")}
        if "did not settle" not in done.stderr:
            raise RuntimeError(f"seed {seed}: {done.stderr.strip()}")
    return None


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seeds", default="3001-3200")
    parser.add_argument("--structural", type=float, default=0.05)
    parser.add_argument("--members", type=int, default=1000)
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    arguments = parser.parse_args()
    first, last = (int(part) for part in arguments.seeds.split("-"))
    with tempfile.TemporaryDirectory() as root:
        with concurrent.futures.ProcessPoolExecutor(arguments.jobs) as pool:
            rows = list(pool.map(event_seed, range(first, last + 1),
                                 [arguments.structural] * (last + 1 - first),
                                 [arguments.members] * (last + 1 - first),
                                 [root] * (last + 1 - first)))
    done = [row for row in rows if row is not None]
    print(f"Seeds {arguments.seeds}, structural error {arguments.structural:g}: {len(done)} of "
          f"{len(rows)} events settled")
    for kind in ("parameters", "predictive"):
        p = [row[kind][0] for row in done]
        r = [row[kind][1] for row in done]
        print(f"{kind:>10}: P-factor mean {statistics.mean(p):.3f} (10th percentile "
              f"{percentile(p, 0.1):.3f}, 90th {percentile(p, 0.9):.3f}); R-factor mean "
              f"{statistics.mean(r):.3f} (10th {percentile(r, 0.1):.3f}, 90th "
              f"{percentile(r, 0.9):.3f})")


if __name__ == "__main__":
    main()
