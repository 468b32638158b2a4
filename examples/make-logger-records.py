#!/usr/bin/env python3
"""Writes the example event as data loggers give it, for vardel-import.

station-a-toa5.dat  station A's 40 readings as a TOA5 file: the logger's four
                    header lines, quoted local times at +01:00 with no offset
                    written, the stage in cm (the bed is the datum), a
                    battery column beside it.
station-a.csv       the same readings as a CSV with ';' and decimal commas,
                    ISO 8601 times with their offset, the stage in m.

With --100hz, also the records of both stations at 100 Hz over 10 minutes
(60,000 rows each): logger-a.csv and logger-b.csv, ISO 8601 times at +02:00,
the stage in m above a datum 0.5 m below the bed, with a noise of up to
1 cm. The peak passes station A 3 minutes into the record and station B
450 m / 6.7 m/s later; between the readings of examples/station-*.dat the
flow height follows a monotone cubic through them, the front rises in 1 s,
and a smaller second surge follows 4 minutes after the first. The noise is
seeded: the files come out the same on every run.

Usage: python3 make-logger-records.py [--100hz] [--duration SECONDS] [--station a|b|both]
                                      [DIRECTORY]
(default directory: this script's folder)
"""

import argparse
import datetime
import math
import os
import runpy
import types

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLE = types.SimpleNamespace(**runpy.run_path(os.path.join(HERE, "make-example.py"),
                                                 run_name="make_example"))

READINGS_START = datetime.datetime(2026, 6, 12, 14, 3, 0)  # local time at +01:00
RATE = 100  # readings a second
RECORD_START = datetime.datetime(2026, 6, 12, 14, 0, 0, tzinfo=datetime.timezone(datetime.timedelta(hours=2)))
PEAK_A = 180.0  # s into the record
VELOCITY = 6.7  # m/s of the peak between the stations
FRONT = 1.0  # s the front takes to rise
TAIL = 60.0  # s: the decay after the last reading
BED = 0.5  # m above the datum
NOISE = 0.01  # m, at most
SECOND_SURGE = {"a": (PEAK_A + 240.0, 0.60), "b": (PEAK_A + 240.0 + 75.0, 0.45)}
SECOND_DECAY = 15.0  # s
SEED = 20260612


def example_records():
    """The pairs of examples/station-a.dat and station-b.dat, made again, and the reach."""
    event, _, records, _, _ = EXAMPLE.example_study()
    return records, event.reach


def write_lines(path, lines, ending):
    with open(path, "w", newline="") as file:
        file.write("".join(line + ending for line in lines))


def write_toa5(path, record):
    lines = [
        '"TOA5","StationA","Logger","1","OS 1","event.prog","1","Event"',
        '"TIMESTAMP","RECORD","BattV","Stage"',
        '"TS","RN","Volts","cm"',
        '"","","Smp","Smp"',
    ]
    for number, (time, height) in enumerate(record):
        stamp = READINGS_START + datetime.timedelta(seconds=time)
        lines.append(f'"{stamp:%Y-%m-%d %H:%M:%S}",{number},12.{6 - number % 2},{round(height * 100)}')
    write_lines(path, lines, "\r\n")


def write_semicolon_csv(path, record):
    lines = ["# Station A, the example event", "time;stage (m)"]
    for time, height in record:
        stamp = READINGS_START + datetime.timedelta(seconds=time)
        lines.append(f"{stamp:%Y-%m-%dT%H:%M:%S}+01:00;{height:.2f}".replace(".", ","))
    write_lines(path, lines, "\n")


class MonotoneCubic:
    """The monotone cubic (Fritsch and Carlson) through (x, y) pairs."""

    def __init__(self, pairs):
        self.x = [p[0] for p in pairs]
        self.y = [p[1] for p in pairs]
        n = len(pairs)
        h = [self.x[i + 1] - self.x[i] for i in range(n - 1)]
        d = [(self.y[i + 1] - self.y[i]) / h[i] for i in range(n - 1)]
        m = [d[0]] + [0.0] * (n - 2) + [d[-1]]
        for i in range(1, n - 1):
            if d[i - 1] * d[i] > 0:
                w1, w2 = 2 * h[i] + h[i - 1], h[i] + 2 * h[i - 1]
                m[i] = (w1 + w2) / (w1 / d[i - 1] + w2 / d[i])
        self.h, self.m = h, m

    def __call__(self, t):
        i = min(max(0, int((t - self.x[0]) // self.h[0])), len(self.h) - 1)
        while i > 0 and t < self.x[i]:
            i -= 1
        while i < len(self.h) - 1 and t > self.x[i + 1]:
            i += 1
        s = (t - self.x[i]) / self.h[i]
        return ((2 * s**3 - 3 * s**2 + 1) * self.y[i] + (s**3 - 2 * s**2 + s) * self.h[i] * self.m[i]
                + (-2 * s**3 + 3 * s**2) * self.y[i + 1] + (s**3 - s**2) * self.h[i] * self.m[i + 1])


def flow_height(t, peak, curve, last, second):
    """The flow height (m) at `t` s into the record."""
    since = t - peak
    if since < -FRONT:
        height = 0.0
    elif since < 0:
        height = curve(0) * (since + FRONT) / FRONT
    elif since <= last:
        height = curve(since)
    else:
        height = curve(last) * math.exp(-(since - last) / TAIL)
    second_peak, second_height = second
    after = t - second_peak
    if -FRONT <= after < 0:
        height += second_height * (after + FRONT) / FRONT
    elif after >= 0:
        height += second_height * math.exp(-after / SECOND_DECAY)
    return height


def write_fast_record(path, pairs, peak, second, duration, noise):
    curve = MonotoneCubic(pairs)
    last = pairs[-1][0]
    lines = ["time,stage (m)"]
    offset = RECORD_START.strftime("%z")
    offset = offset[:3] + ":" + offset[3:]
    for k in range(int(duration * RATE)):
        t = k / RATE
        stamp = RECORD_START + datetime.timedelta(milliseconds=10 * k)
        stage = BED + flow_height(t, peak, curve, last, second) + NOISE * (2 * noise() - 1)
        lines.append(f"{stamp:%Y-%m-%dT%H:%M:%S}.{stamp.microsecond // 1000:03d}{offset},{stage:.3f}")
    write_lines(path, lines, "\n")


def main():
    parser = argparse.ArgumentParser(description="Writes the example event as loggers give it.")
    parser.add_argument("--100hz", dest="fast", action="store_true",
                        help="also the records of both stations at 100 Hz")
    parser.add_argument("--duration", type=float, default=600.0,
                        help="seconds of the 100 Hz records (default 600)")
    parser.add_argument("--station", choices=("a", "b", "both"), default="both",
                        help="the 100 Hz records of this station only")
    parser.add_argument("directory", nargs="?", default=HERE)
    arguments = parser.parse_args()
    if not os.path.isdir(arguments.directory):
        parser.error(f"{arguments.directory}: no such folder (make it first: mkdir -p DIR)")
    records, reach = example_records()
    write_toa5(os.path.join(arguments.directory, "station-a-toa5.dat"), records["a"])
    write_semicolon_csv(os.path.join(arguments.directory, "station-a.csv"), records["a"])
    if not arguments.fast:
        return
    noise = EXAMPLE.Scatter(SEED).uniform
    for station, peak in (("a", PEAK_A), ("b", PEAK_A + reach / VELOCITY)):
        if arguments.station not in (station, "both"):
            continue
        write_fast_record(os.path.join(arguments.directory, f"logger-{station}.csv"),
                          records[station], peak, SECOND_SURGE[station], arguments.duration, noise)


if __name__ == "__main__":
    main()
