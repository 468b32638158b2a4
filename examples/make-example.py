#!/usr/bin/env python3
"""Writes the example event: the records of stations A and B and the answers
of a piped recorded run over them.

The event is a debris flow of the kinematic wave model with S = 0.2, K = 0.6,
C = 9 and H = 18 m; station A stands 700 m from the point of inception,
station B 450 m further down. Each record starts at the peak, in the station's
own clock (seconds since the peak passed), and is read every 5 s; the heights
carry a scatter of up to 3 % and are rounded to the centimetre, as a gauge
would give them. The generator is seeded, so the files come out the same on
every run.

Usage: python3 make-example.py [DIRECTORY]   (default: this script's folder)
"""

import math
import os
import sys

SLOPE = 0.2
TRUE_K = 0.6
COEFFICIENT = 9.0
DEBRIS_HEIGHT = 18.0  # m
DISTANCE_A = 700.0  # m from the point of inception
REACH = 450.0  # m between the stations
ATTEMPT_K = 0.5
INTERVAL = 5  # s between readings
READINGS = {"a": 40, "b": 34}
SCATTER = 0.03
SEED = 20260711

LENGTH_SCALE = DEBRIS_HEIGHT / SLOPE
VELOCITY_AT_H = COEFFICIENT * DEBRIS_HEIGHT**TRUE_K * math.sqrt(SLOPE)


class Scatter:
    """A 64-bit linear congruential generator: the same numbers everywhere."""

    def __init__(self, seed):
        self.state = seed

    def factor(self):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) % 2**64
        uniform = (self.state >> 11) / 2**53
        return 1.0 + SCATTER * (2.0 * uniform - 1.0)


def peak_height(distance):
    """The peak height at a distance from the point of inception (m)."""
    xi = distance / LENGTH_SCALE
    a = (TRUE_K + 1) / (2 * TRUE_K)
    b = (1 - TRUE_K) / (2 * TRUE_K)
    return (-xi + math.sqrt(xi * xi + 4 * a * b)) / (2 * b) * DEBRIS_HEIGHT


def time_of_height(distance, height):
    """The time from inception at which the falling limb passes `height` (s)."""
    xi = distance / LENGTH_SCALE
    eta = height / DEBRIS_HEIGHT
    tau = (xi - eta) / ((TRUE_K + 1) * eta**TRUE_K)
    return tau * LENGTH_SCALE / VELOCITY_AT_H


def height_at_time(distance, time):
    """The falling limb's height at a time from inception (m), by bisection."""
    low, high = 1e-9, peak_height(distance)
    for _ in range(100):
        middle = (low + high) / 2
        if time_of_height(distance, middle) > time:
            low = middle
        else:
            high = middle
    return (low + high) / 2


def station_record(distance, readings, scatter):
    """(time since the peak in s, height in m) pairs, the first the peak."""
    peak_time = time_of_height(distance, peak_height(distance))
    pairs = []
    for k in range(readings):
        time = k * INTERVAL
        height = height_at_time(distance, peak_time + time) * scatter.factor()
        pairs.append((time, round(height, 2)))
    return pairs, peak_time


def write_lines(path, lines):
    with open(path, "w", newline="") as file:
        file.write("".join(line + "\r\n" for line in lines))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    scatter = Scatter(SEED)
    record_a, peak_time_a = station_record(DISTANCE_A, READINGS["a"], scatter)
    record_b, peak_time_b = station_record(DISTANCE_A + REACH, READINGS["b"], scatter)
    for name, record in (("station-a.dat", record_a), ("station-b.dat", record_b)):
        write_lines(os.path.join(folder, name),
                    [f"{time},{height:.2f}" for time, height in record] + ["0,0"])

    # What the hydrologist types: the surveyed reach and slope, the recorded
    # peaks, and the mean velocity from the peak's travel time between the
    # stations' loggers.
    velocity = round(REACH / (peak_time_b - peak_time_a), 1)
    answers = [
        "", "", "1",  # title, warning, recorded mode
        f"{REACH:g}", f"{SLOPE:g}", f"{record_a[0][1]:.2f}", f"{record_b[0][1]:.2f}",
        f"{ATTEMPT_K:g}", f"{velocity:g}",
        "",  # the current directory
        "station-a.dat", "corrected-a.dat",
        "n",  # no printer copy
        "y", "1", "120", "hydrograph-a.dat", "n",  # at station A, dimensional only
        "y", "2", "120", "hydrograph-b.dat", "n",  # at station B
        "n",  # no further hydrograph
        "y", "station-b.dat", "corrected-b.dat",  # the station-B correction
        "q",  # any key but the space bar ends the run
    ]
    with open(os.path.join(folder, "recorded-run.answers"), "w", newline="") as file:
        file.write("".join(answer + "\n" for answer in answers))


if __name__ == "__main__":
    main()
