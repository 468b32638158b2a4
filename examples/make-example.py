#!/usr/bin/env python3
"""Writes a synthetic event: the records of stations A and B and the answers
of a piped recorded run over them.

Without --seed it writes the README's example. The event is a debris flow of
the kinematic wave model with S = 0.2, K = 0.6, C = 9 and H = 18 m; station A
stands 700 m from the point of inception, station B 450 m further down. Each
record starts at the peak, in the station's own clock (seconds since the peak
passed), and is read every 5 s; the heights carry a scatter of up to 3 % and
are rounded to the centimetre, as a gauge would give them. The generator is
seeded, so the files come out the same on every run.

With --seed N it writes another event of the same kind: its slope, K, C, H
and stations drawn from N, and the inputs a hydrologist types measured with
errors (the slope and the reach surveyed, the mean velocity timed, the peaks
read off the records). With such an event, or with --truth for the README's,
it also writes what a study of the calibration's uncertainty needs:

  truth.json         the event's truth (K, H, C, x, t, the peaks, the peak and
                     its lead time 1 km below station A), the inputs as typed,
                     and the error applied to each (its kind, its rounding and
                     the amount drawn)
  exact-a.dat,       the records without scatter and without rounding
  exact-b.dat
  event.toml         the event for vardel-run, as typed
  reference.toml     the same event with its exact inputs and records: the
                     calibration's own answer, free of measurement errors
  reference-run.answers  the piped dialogue over the exact inputs and records

With --season N it writes a season of N surges at one site instead: the
slope and the reach are the site's, surveyed once (so every surge types the
same values), K and C the site's too (each surge's K drawn about it with the
standard deviation --spread-k, 0 by default), each surge its own H, its own
distance from the point of inception, its own records and its own measured
velocity and peaks. Each surge goes into a folder surge-01/, surge-02/, ...
with its station files, its event.toml (with a time origin, a surge every 5
days from 1 June 2024), its truth.json, exact records and reference.toml;
the folder gets season-run.toml (the season with an [uncertainty] study of
each surge, --members members) and season-truth.json.

Usage: python3 make-example.py [--seed N] [--truth] [DIRECTORY]
       python3 make-example.py --season N [--seed S] [--spread-k SD]
                               [--members M] DIRECTORY
(default: this script's folder)
"""

import argparse
import json
import math
import os

INTERVAL = 5  # s between readings
SCATTER = 0.03  # the records' heights: a uniform scatter of up to 3 %
ATTEMPT_K = 0.5
EXAMPLE_SEED = 20260711
BELOW_A = 1000.0  # m: the place below station A whose peak the truth gives

# The measurement errors of a seeded event, in the notation of an uncertainty
# table: the random part ("sd" normal, "half_width" uniform, absolute or
# relative) and the step the typed value is rounded to.
SEEDED_ERRORS = {
    "slope": {"sd": 0.005, "rounding": 0.001},
    "stations.distance": {"sd": 2.0, "rounding": 0.1},
    "stations.mean_velocity": {"sd": "1.5 %", "rounding": 0.01},
    "stations.a.peak_height": {"half_width": "3 %", "rounding": 0.01},
    "stations.b.peak_height": {"half_width": "3 %", "rounding": 0.01},
}
# The README's example: slope and reach exact, the velocity rounded to 0.1.
EXAMPLE_ERRORS = {
    "slope": {"sd": 0.0, "rounding": 0.0},
    "stations.distance": {"sd": 0.0, "rounding": 0.0},
    "stations.mean_velocity": {"sd": 0.0, "rounding": 0.1},
    "stations.a.peak_height": {"half_width": "3 %", "rounding": 0.01},
    "stations.b.peak_height": {"half_width": "3 %", "rounding": 0.01},
}


# The correlation of the structural error between neighbouring readings.
STRUCTURAL_CORRELATION = 0.9


class Scatter:
    """A 64-bit linear congruential generator: the same numbers everywhere."""

    def __init__(self, seed):
        self.state = seed

    def uniform(self):
        """A number in [0, 1)."""
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) % 2**64
        return (self.state >> 11) / 2**53

    def factor(self):
        return 1.0 + SCATTER * (2.0 * self.uniform() - 1.0)

    def between(self, low, high):
        return low + (high - low) * self.uniform()

    def normal(self):
        """A standard normal number (Box and Muller)."""
        radius = math.sqrt(-2.0 * math.log(1.0 - self.uniform()))
        return radius * math.cos(2.0 * math.pi * self.uniform())


def spread_mixed(seed):
    """SplitMix64 of the seed: neighbouring seeds start far apart."""
    z = (seed + 0x9E3779B97F4A7C15) % 2**64
    z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) % 2**64
    z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) % 2**64
    return z ^ (z >> 31)


class Event:
    """A debris flow of the model and its two stations."""

    def __init__(self, slope, k, coefficient, debris_height, distance_a, reach):
        self.slope = slope
        self.k = k
        self.coefficient = coefficient
        self.debris_height = debris_height  # m
        self.distance_a = distance_a  # m from the point of inception
        self.reach = reach  # m between the stations
        self.length_scale = debris_height / slope
        self.velocity_at_h = coefficient * debris_height**k * math.sqrt(slope)

    def peak_height(self, distance):
        """The peak height at a distance from the point of inception (m)."""
        xi = distance / self.length_scale
        a = (self.k + 1) / (2 * self.k)
        b = (1 - self.k) / (2 * self.k)
        return (-xi + math.sqrt(xi * xi + 4 * a * b)) / (2 * b) * self.debris_height

    def time_of_height(self, distance, height):
        """The time from inception at which the falling limb passes `height` (s)."""
        xi = distance / self.length_scale
        eta = height / self.debris_height
        tau = (xi - eta) / ((self.k + 1) * eta**self.k)
        return tau * self.length_scale / self.velocity_at_h

    def peak_time(self, distance):
        return self.time_of_height(distance, self.peak_height(distance))

    def height_at_time(self, distance, time):
        """The falling limb's height at a time from inception (m), by bisection."""
        low, high = 1e-9, self.peak_height(distance)
        for _ in range(100):
            middle = (low + high) / 2
            if self.time_of_height(distance, middle) > time:
                low = middle
            else:
                high = middle
        return (low + high) / 2

    def exact_record(self, distance, readings):
        """(time since the peak in s, height in m) pairs, the first the peak."""
        peak_time = self.peak_time(distance)
        return [(k * INTERVAL, self.height_at_time(distance, peak_time + k * INTERVAL))
                for k in range(readings)]


def station_record(exact, scatter):
    """The record a gauge gives: each height scattered, then rounded to the centimetre."""
    return [(time, round(height * scatter.factor(), 2)) for time, height in exact]


def with_structural_error(exact, share, draw, correlation=STRUCTURAL_CORRELATION):
    """The heights multiplied by an error the model does not have: exp of an
    autoregressive series of standard deviation `share` whose neighbours
    correlate by `correlation`."""
    error = share * draw.normal()
    moved = []
    for time, height in exact:
        moved.append((time, height * math.exp(error)))
        error = correlation * error + math.sqrt(1 - correlation**2) * share * draw.normal()
    return moved


def readings_until(event, distance, share):
    """The readings every INTERVAL s while the height is above `share` of the
    peak, at most 99 (the reader's limit is 100 pairs with the closing 0,0)."""
    peak = event.peak_height(distance)
    peak_time = event.peak_time(distance)
    readings = 1
    while (readings < 99 and
           event.height_at_time(distance, peak_time + readings * INTERVAL) >= share * peak):
        readings += 1
    return readings


def rounded(value, step):
    return round(value / step) * step if step else value


def share_of(spread, value):
    """An absolute spread, or one written as "p %" of the value."""
    if isinstance(spread, str):
        return float(spread.rstrip(" %")) / 100 * abs(value)
    return spread


def example_study():
    event = Event(0.2, 0.6, 9.0, 18.0, 700.0, 450.0)
    scatter = Scatter(EXAMPLE_SEED)
    exact = {"a": event.exact_record(event.distance_a, 40),
             "b": event.exact_record(event.distance_a + event.reach, 34)}
    records = {"a": station_record(exact["a"], scatter),
               "b": station_record(exact["b"], scatter)}
    # What the hydrologist types: the surveyed reach and slope, the recorded
    # peaks, and the mean velocity from the peak's travel time between the
    # stations' loggers.
    velocity = event.reach / (event.peak_time(event.distance_a + event.reach) -
                              event.peak_time(event.distance_a))
    typed = {"slope": f"{event.slope:g}", "stations.distance": f"{event.reach:g}",
             "stations.mean_velocity": f"{round(velocity, 1):g}"}
    return event, exact, records, typed, EXAMPLE_ERRORS


def seeded_study(seed, structural=0.0):
    """An event of the example's kind drawn from `seed`, measured with
    SEEDED_ERRORS; with `structural`, both records carry an error of that
    share that the model does not have (drawn from a stream of its own, so
    the event and its other errors stay those of the seed)."""
    draw = Scatter(spread_mixed(seed))
    event = Event(slope=draw.between(0.15, 0.25), k=draw.between(0.5, 0.75),
                  coefficient=draw.between(7.0, 11.0), debris_height=draw.between(14.0, 22.0),
                  distance_a=draw.between(500.0, 900.0), reach=draw.between(350.0, 550.0))
    distance_b = event.distance_a + event.reach
    exact = {"a": event.exact_record(event.distance_a,
                                     readings_until(event, event.distance_a, 0.08)),
             "b": event.exact_record(distance_b, readings_until(event, distance_b, 0.2))}
    velocity = event.reach / (event.peak_time(distance_b) - event.peak_time(event.distance_a))
    errors = SEEDED_ERRORS
    typed = {}
    for name, true_value in (("slope", event.slope), ("stations.distance", event.reach),
                             ("stations.mean_velocity", velocity)):
        error = errors[name]
        measured = true_value + share_of(error["sd"], true_value) * draw.normal()
        step = error["rounding"]
        typed[name] = f"{rounded(measured, step):.{max(0, -round(math.log10(step)))}f}"
    if structural > 0:
        shape = Scatter(spread_mixed(seed) ^ 0x5354525543545552)
        measured = {station: with_structural_error(exact[station], structural, shape)
                    for station in ("a", "b")}
    else:
        measured = exact
    records = {"a": station_record(measured["a"], draw), "b": station_record(measured["b"], draw)}
    return event, exact, records, typed, errors


def season_surge(site, draw, k):
    """One surge at `site`: its own H, its own distance from the inception,
    its records and its typed velocity and peaks; the site's slope and reach."""
    event = Event(slope=site["slope"], k=k, coefficient=site["coefficient"],
                  debris_height=draw.between(8.0, 22.0), distance_a=draw.between(500.0, 900.0),
                  reach=site["reach"])
    distance_b = event.distance_a + event.reach
    exact = {"a": event.exact_record(event.distance_a,
                                     readings_until(event, event.distance_a, 0.08)),
             "b": event.exact_record(distance_b, readings_until(event, distance_b, 0.2))}
    velocity = event.reach / (event.peak_time(distance_b) - event.peak_time(event.distance_a))
    error = SEEDED_ERRORS["stations.mean_velocity"]
    measured = velocity + share_of(error["sd"], velocity) * draw.normal()
    typed = {"slope": site["typed_slope"], "stations.distance": site["typed_reach"],
             "stations.mean_velocity": f"{rounded(measured, error['rounding']):.2f}"}
    records = {"a": station_record(exact["a"], draw), "b": station_record(exact["b"], draw)}
    return event, exact, records, typed


def write_season(folder, seed, surges, spread_k, members):
    """A season of `surges` surges at one site, drawn from `seed`."""
    draw = Scatter(spread_mixed(seed))
    site = {"slope": draw.between(0.15, 0.25), "reach": draw.between(350.0, 550.0),
            "k": draw.between(0.5, 0.75), "coefficient": draw.between(7.0, 11.0)}
    # The site is surveyed once: every surge types the same slope and reach.
    for name, key in (("slope", "slope"), ("stations.distance", "reach")):
        error = SEEDED_ERRORS[name]
        measured = site[key] + share_of(error["sd"], site[key]) * draw.normal()
        site[f"typed_{key}"] = (
            f"{rounded(measured, error['rounding']):.{max(0, -round(math.log10(error['rounding'])))}f}")
    truths = []
    for number in range(1, surges + 1):
        k = min(0.95, max(0.3, site["k"] + spread_k * draw.normal()))
        event, exact, records, typed = season_surge(site, draw, k)
        surge_folder = os.path.join(folder, f"surge-{number:02d}")
        os.makedirs(surge_folder, exist_ok=True)
        for station in ("a", "b"):
            typed[f"stations.{station}.peak_height"] = f"{records[station][0][1]:.2f}"
            write_record(os.path.join(surge_folder, f"station-{station}.dat"), records[station],
                         ".2f")
        names = {"a": "station-a.dat", "b": "station-b.dat"}
        label = write_truth(surge_folder, event, seed, typed, exact, SEEDED_ERRORS)
        day = 1 + 5 * (number - 1)
        origin = f"2024-{6 + (day - 1) // 30:02d}-{(day - 1) % 30 + 1:02d}T14:00:00+02:00"
        write_text(os.path.join(surge_folder, "event.toml"),
                   f"time_origin = {origin}\n" +
                   event_toml(f"Surge {number} of a season, as typed.", typed, names, ""))
        truths.append({"surge": number, "K": k, "H": event.debris_height,
                       "x": event.distance_a,
                       "volume_per_width": event.debris_height**2 / (2 * event.slope)})
    lines = ["# A season of synthetic surges at one site, written by make-example.py.",
             "[season]", 'events = ["surge-*/event.toml"]', 'table = "season.tsv"', "",
             "[uncertainty]", f"members = {members}", "seed = 1", "levels = [0.95]"]
    for name, error in SEEDED_ERRORS.items():
        kind = "sd" if "sd" in error else "half_width"
        value = error[kind]
        value = f'"{value}"' if isinstance(value, str) else f"{value:g}"
        key = name if "." not in name else f'"{name}"'
        lines.append(f"{key} = {{ {kind} = {value} }}")
    lines.append('record = { resample = "block", block = 5 }')
    write_text(os.path.join(folder, "season-run.toml"), "".join(line + "\n" for line in lines))
    season_truth = {"seed": seed, "surges": surges, "K": site["k"], "spread_k": spread_k,
                    "C": site["coefficient"], "slope": site["slope"], "reach": site["reach"],
                    "each": truths}
    write_text(os.path.join(folder, "season-truth.json"),
               json.dumps(season_truth, indent=2) + "\n")


def write_lines(path, lines):
    with open(path, "w", newline="") as file:
        file.write("".join(line + "\r\n" for line in lines))


def write_record(path, record, height_format):
    write_lines(path, [f"{time},{height:{height_format}}" for time, height in record] + ["0,0"])


def answers(typed, record_names, output_prefix):
    """The answers of a piped recorded run, one per line."""
    return [
        "", "", "1",  # title, warning, recorded mode
        typed["stations.distance"], typed["slope"],
        typed["stations.a.peak_height"], typed["stations.b.peak_height"],
        f"{ATTEMPT_K:g}", typed["stations.mean_velocity"],
        "",  # the current directory
        record_names["a"], f"{output_prefix}corrected-a.dat",
        "n",  # no printer copy
        "y", "1", "120", f"{output_prefix}hydrograph-a.dat", "n",  # at station A, dimensional only
        "y", "2", "120", f"{output_prefix}hydrograph-b.dat", "n",  # at station B
        "n",  # no further hydrograph
        "y", record_names["b"], f"{output_prefix}corrected-b.dat",  # the station-B correction
        "q",  # any key but the space bar ends the run
    ]


def write_answers(path, lines):
    with open(path, "w", newline="") as file:
        file.write("".join(answer + "\n" for answer in lines))


def event_toml(title, values, record_names, output_prefix):
    """An event file of vardel-run with the typed values (texts of numbers)."""
    lines = [f"# {title}", f"slope = {values['slope']}", "", "[stations]",
             f"distance = {values['stations.distance']}",
             f"mean_velocity = {values['stations.mean_velocity']}",
             f"attempt_k = {ATTEMPT_K:g}"]
    for station in ("a", "b"):
        lines += ["", f"[stations.{station}]",
                  f"peak_height = {values[f'stations.{station}.peak_height']}",
                  f'record = "{record_names[station]}"',
                  f'corrected = "{output_prefix}corrected-{station}.dat"']
    for station in ("a", "b"):
        lines += ["", "[[hydrograph]]", f'at = "{station}"', "points = 120",
                  f'file = "{output_prefix}hydrograph-{station}.dat"']
    return "".join(line + "\n" for line in lines)


def write_text(path, text):
    with open(path, "w", newline="") as file:
        file.write(text)


def truth_of(event, seed, typed, exact, errors):
    distance_b = event.distance_a + event.reach
    below = event.distance_a + BELOW_A
    true_values = {
        "slope": event.slope,
        "stations.distance": event.reach,
        "stations.mean_velocity": event.reach / (event.peak_time(distance_b) -
                                                 event.peak_time(event.distance_a)),
        "stations.a.peak_height": event.peak_height(event.distance_a),
        "stations.b.peak_height": event.peak_height(distance_b),
    }
    applied = {}
    for name, error in errors.items():
        applied[name] = dict(error, applied=float(typed[name]) - true_values[name])
    applied["record"] = {"half_width": f"{SCATTER * 100:g} %", "rounding": 0.01,
                         "interval": INTERVAL}
    return {
        "event": "the README's example" if seed is None else f"seed {seed}",
        "seed": seed,
        "truth": {
            "K": event.k, "C": event.coefficient, "H": event.debris_height,
            "L": event.length_scale, "x": event.distance_a,
            "t": event.peak_time(event.distance_a),
            **true_values,
            "below_a": {"distance_below_a": BELOW_A, "x": below,
                        "peak_height": event.peak_height(below),
                        "peak_time": event.peak_time(below),
                        "lead_time": event.peak_time(below) - event.peak_time(event.distance_a)},
        },
        "typed": {**{name: float(text) for name, text in typed.items()},
                  "stations.attempt_k": ATTEMPT_K},
        "errors": applied,
        "readings": {station: len(record) for station, record in exact.items()},
    }


def write_truth(folder, event, seed, typed, exact, errors):
    names = {"a": "exact-a.dat", "b": "exact-b.dat"}
    for station in ("a", "b"):
        write_record(os.path.join(folder, names[station]), exact[station], "")  # the shortest text that reads back
    exact_typed = {
        "slope": repr(event.slope),
        "stations.distance": repr(event.reach),
        "stations.mean_velocity": repr(event.reach / (
            event.peak_time(event.distance_a + event.reach) - event.peak_time(event.distance_a))),
        "stations.a.peak_height": repr(event.peak_height(event.distance_a)),
        "stations.b.peak_height": repr(event.peak_height(event.distance_a + event.reach)),
    }
    label = "the README's example" if seed is None else f"the synthetic event of seed {seed}"
    write_text(os.path.join(folder, "reference.toml"),
               event_toml(f"The reference of {label}: its exact inputs and records.",
                          exact_typed, names, "reference-"))
    write_answers(os.path.join(folder, "reference-run.answers"),
                  answers(exact_typed, names, "reference-"))
    truth = truth_of(event, seed, typed, exact, errors)
    write_text(os.path.join(folder, "truth.json"), json.dumps(truth, indent=2) + "\n")
    return label


def main():
    parser = argparse.ArgumentParser(
        description="Writes a synthetic event: station records, the answers of a piped run and, "
                    "for a seeded event or with --truth, its truth and its exact records.")
    parser.add_argument("--seed", type=int, help="another event of the example's kind")
    parser.add_argument("--structural", type=float, default=0.0, metavar="SHARE",
                        help="with --seed: both records carry a multiplicative, autocorrelated "
                             "error of this standard deviation (0.05 for 5 %%) that the model "
                             "does not have")
    parser.add_argument("--truth", action="store_true",
                        help="also write the README's example's truth and exact records")
    parser.add_argument("--season", type=int, metavar="N",
                        help="a season of N surges at one site, each in a folder of its own")
    parser.add_argument("--spread-k", type=float, default=0.0, metavar="SD",
                        help="with --season: the standard deviation of K between surges")
    parser.add_argument("--members", type=int, default=500,
                        help="with --season: the members of each surge's study")
    parser.add_argument("directory", nargs="?",
                        default=os.path.dirname(os.path.abspath(__file__)))
    arguments = parser.parse_args()
    folder = arguments.directory
    if not os.path.isdir(folder):
        parser.error(f"{folder}: no such folder")

    if arguments.season is not None:
        if arguments.season < 2:
            parser.error("--season needs at least 2 surges")
        write_season(folder, arguments.seed if arguments.seed is not None else 1,
                     arguments.season, arguments.spread_k, arguments.members)
        return
    if arguments.structural and arguments.seed is None:
        parser.error("--structural needs --seed: the README's example stays as it is")
    if not 0 <= arguments.structural < 1:
        parser.error("--structural must be a share from 0 to below 1, not "
                     f"{arguments.structural:g}")

    if arguments.seed is None:
        event, exact, records, typed, errors = example_study()
    else:
        event, exact, records, typed, errors = seeded_study(arguments.seed, arguments.structural)
    for station in ("a", "b"):
        typed[f"stations.{station}.peak_height"] = f"{records[station][0][1]:.2f}"
        write_record(os.path.join(folder, f"station-{station}.dat"), records[station], ".2f")
    names = {"a": "station-a.dat", "b": "station-b.dat"}
    write_answers(os.path.join(folder, "recorded-run.answers"), answers(typed, names, ""))

    if arguments.seed is not None or arguments.truth:
        label = write_truth(folder, event, arguments.seed, typed, exact, errors)
        write_text(os.path.join(folder, "event.toml"),
                   event_toml(f"{label[0].upper()}{label[1:]}, as typed.", typed, names, ""))


if __name__ == "__main__":
    main()
