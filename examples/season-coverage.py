#!/usr/bin/env python3
"""Measures how often a season's interval of K holds the season's reference K,
and how well the split of the spread finds the true difference between
surges, on synthetic seasons whose truth is known.

For each seed, make-example.py writes a season of surges at one site (one true
K, or a spread between surges given) with each surge's reference (the same
surge on exact inputs and exact records). vardel-run runs the season with its
[uncertainty] study of each surge and writes the season's summary; each
reference is run too. The season's reference K is the median of the surges'
reference K (the season calibrated on exact records). The study counts

  - the seasons whose interval of K (the surges' central 95 %) holds it,
  - the surges whose own study's 95 % interval of K holds their reference K,

and gives the between-surge standard deviation that each season estimates.
A reference whose calibration does not settle from 0.5 is counted and left
out.

Usage: python3 season-coverage.py [--seeds 7001-7020] [--surges 30]
       [--members 2000] [--spread-k SD] [--jobs N] [--vardel-run PATH]
"""

import argparse
import json
import os
import statistics
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def seeds_of(text):
    first, _, last = text.partition("-")
    return range(int(first), int(last or first) + 1)


def reference_k(run, folder):
    """The K of the surge's reference, or None when it does not settle."""
    done = subprocess.run([run, "-q", "--force", "-o", "ref", "--summary", "ref/r.json",
                           "reference.toml"], cwd=folder, stderr=subprocess.DEVNULL, check=False)
    if done.returncode != 0:
        return None
    with open(os.path.join(folder, "ref", "r.json"), encoding="utf-8") as file:
        return json.load(file)["K"]["value"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seeds", default="7001-7020")
    parser.add_argument("--surges", type=int, default=30)
    parser.add_argument("--members", type=int, default=2000)
    parser.add_argument("--spread-k", default="0")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--vardel-run", default="vardel-run")
    options = parser.parse_args()
    if os.sep in options.vardel_run:
        options.vardel_run = os.path.abspath(options.vardel_run)
    held = surges_held = surges = unsettled = 0
    between = []
    seeds = seeds_of(options.seeds)
    for seed in seeds:
        with tempfile.TemporaryDirectory() as folder:
            subprocess.run(["python3", os.path.join(HERE, "make-example.py"), "--season",
                            str(options.surges), "--seed", str(seed), "--members",
                            str(options.members), "--spread-k", options.spread_k, folder],
                           check=True, stdout=subprocess.DEVNULL)
            subprocess.run([options.vardel_run, "-j", str(options.jobs), "-q", "--summary",
                            "season.json", "season-run.toml"], cwd=folder, check=True)
            with open(os.path.join(folder, "season.json"), encoding="utf-8") as file:
                season = json.load(file)
            references = []
            for surge in season["surges"]:
                reference = reference_k(options.vardel_run,
                                        os.path.join(folder, os.path.dirname(surge["event"])))
                if reference is None:
                    unsettled += 1
                    continue
                references.append(reference)
                if "study_K" in surge:
                    surges += 1
                    study = surge["study_K"]
                    surges_held += study["low"]["value"] <= reference <= study["high"]["value"]
            reference = statistics.median(references)
            low, high = season["K"]["low_95"]["value"], season["K"]["high_95"]["value"]
            held += low <= reference <= high
            between.append(season["split_K"]["sd_between"])
            print(f"seed {seed}: K {season['K']['median']['value']:.4f} ({low:.4f} to "
                  f"{high:.4f}), reference {reference:.4f}; between-surge sd {between[-1]:.4f}",
                  flush=True)
    truth = float(options.spread_k)
    print(f"the season's interval held its reference K in {held} of {len(seeds)} seasons")
    print(f"the surges' own 95 % intervals held their reference K in {surges_held} of {surges}")
    print(f"references that did not settle (left out): {unsettled}")
    print(f"between-surge sd: mean {statistics.mean(between):.4f} (truth {truth}), within 0.01 "
          f"of the truth in {sum(abs(b - truth) <= 0.01 for b in between)} of {len(seeds)}")


if __name__ == "__main__":
    main()
