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

With --gauges, also the records of three gauges of the kind debris-flow
stations have, each with the traps of its kind, and what is true of them in
gauges-truth.toml. The front is a jump: the flow height is 0 before the
front's time and follows the cubic from it.
radar-a.csv   station A seen by a radar looking down from 6 m above the bed,
              at 1 Hz: the distance to the surface in cm with 0.1 cm
              steps; two lost echoes (999.9 cm), two false echoes of a
              single reading (3.72 and 3.77 m), a false echo in the falling
              limb (2.62 m where the limb is 0.56 m) and 8 s of NAN.
stage-b.dat   station B as a TOA5 at 50 Hz, local times at +02:00 without an
              offset, the stage in m with a noise of 5 mm: a precursory
              surge of 0.34 m a minute before the front, and a second surge
              of 0.25 m in the falling limb.
noisy-a.csv   station A at 10 Hz with a normal noise of 4 mm, the stage in m.

Usage: python3 make-logger-records.py [--100hz] [--duration SECONDS] [--station a|b|both]
                                      [--gauges] [DIRECTORY]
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


# The gauges: fronts at these seconds into the record (the radar's 1 Hz
# readings miss station A's front by 0.4 s).
GAUGE_PEAK_A = 180.4
GAUGE_DURATION = 600.0
SENSOR_HEIGHT = 6.0  # m above the bed
LOST_ECHO = 999.9  # cm, the radar's reading when no echo comes back
RADAR_FALSE_ECHOES = ((100.0, 3.72), (480.0, 3.77))  # s into the record, m
RADAR_LOST_ECHOES = (60.0, GAUGE_PEAK_A + 29.6)  # s
RADAR_LIMB_ECHO = (GAUGE_PEAK_A + 99.6, 2.62)  # s, m
RADAR_NAN = (GAUGE_PEAK_A + 119.6, 8)  # from s, for so many readings
RADAR_NOISE = 0.003  # m, at most
PRECURSOR = (-60.0, 0.34, 8.0)  # s before station B's front, m, s of its decay
LIMB_SURGE = (180.0, 0.25, 20.0)  # s after station B's front, m, s of its decay
STAGE_NOISE = 0.005  # m, at most
NOISY_SIGMA = 0.004  # m


def gauge_height(t, front, curve, last, extras=()):
    """The flow height (m) at `t` s into a gauge's record: a jump at `front`."""
    since = t - front
    height = 0.0
    if since >= 0:
        height = curve(since) if since <= last else curve(last) * math.exp(-(since - last) / TAIL)
    for start, rise, decay in extras:
        after = since - start
        if after >= 0:
            height += rise * math.exp(-after / decay)
    return height


def gauge_clock(seconds):
    stamp = RECORD_START + datetime.timedelta(microseconds=round(seconds * 1e6))
    return stamp


def iso(stamp, decimals):
    fraction = f".{stamp.microsecond:06d}"[: decimals + 1] if decimals else ""
    return f"{stamp:%Y-%m-%dT%H:%M:%S}{fraction}+02:00"


def write_radar(path, pairs, noise):
    curve, last = MonotoneCubic(pairs), pairs[-1][0]
    lines = ["time,distance (cm)"]
    false_echoes = {round(t): h for t, h in RADAR_FALSE_ECHOES + (RADAR_LIMB_ECHO,)}
    lost = {round(t) for t in RADAR_LOST_ECHOES}
    gap = range(round(RADAR_NAN[0]), round(RADAR_NAN[0]) + RADAR_NAN[1])
    for k in range(int(GAUGE_DURATION)):
        height = gauge_height(k, GAUGE_PEAK_A, curve, last) + RADAR_NOISE * (2 * noise() - 1)
        if k in false_echoes:
            height = false_echoes[k]
        reading = f"{round((SENSOR_HEIGHT - height) * 1000) / 10:.1f}"
        if k in lost:
            reading = f"{LOST_ECHO:.1f}"
        if k in gap:
            reading = "NAN"
        lines.append(f"{iso(gauge_clock(k), 0)},{reading}")
    write_lines(path, lines, "\n")


def write_stage_toa5(path, pairs, front, noise):
    curve, last = MonotoneCubic(pairs), pairs[-1][0]
    lines = [
        '"TOA5","StationB","Logger","2","OS 1","gauge.prog","1","Fast"',
        '"TIMESTAMP","RECORD","Stage"',
        '"TS","RN","m"',
        '"","","Smp"',
    ]
    for k in range(int(GAUGE_DURATION * 50)):
        t = k / 50
        height = gauge_height(t, front, curve, last, (PRECURSOR, LIMB_SURGE))
        stage = height + STAGE_NOISE * (2 * noise() - 1)
        stamp = gauge_clock(t)
        lines.append(f'"{stamp:%Y-%m-%d %H:%M:%S}.{stamp.microsecond // 10000:02d}",{k},{stage:.3f}')
    write_lines(path, lines, "\r\n")


def write_noisy(path, pairs, normal):
    curve, last = MonotoneCubic(pairs), pairs[-1][0]
    lines = ["time,stage (m)"]
    for k in range(int(GAUGE_DURATION * 10)):
        t = k / 10
        stage = gauge_height(t, GAUGE_PEAK_A, curve, last) + NOISY_SIGMA * normal()
        lines.append(f"{iso(gauge_clock(t), 1)},{stage:.3f}")
    write_lines(path, lines, "\n")


def write_gauge_truth(path, front_b):
    def clock(seconds):
        return iso(gauge_clock(seconds), 6)

    lines = [
        "# What is true of radar-a.csv, stage-b.dat and noisy-a.csv.",
        f'front_a = "{clock(GAUGE_PEAK_A)}"',
        f'front_b = "{clock(front_b)}"',
        "peak_height_a = 3.12  # m, at the front",
        "peak_height_b = 1.93",
        f"mean_velocity = {VELOCITY}  # m/s",
        f"sensor_height = {SENSOR_HEIGHT}  # m above the bed, the radar's",
        "radar_spikes = [" + ", ".join(
            f'"{clock(t)}"' for t in sorted(
                [t for t, _ in RADAR_FALSE_ECHOES] + [RADAR_LIMB_ECHO[0]] +
                [round(t) for t in RADAR_LOST_ECHOES])) + "]",
        f'radar_nan = "{clock(round(RADAR_NAN[0]))}"',
        f'precursor_b = "{clock(front_b + PRECURSOR[0])}"',
        f'limb_rise_b = "{clock(front_b + LIMB_SURGE[0])}"',
    ]
    write_lines(path, lines, "\n")


def write_gauges(directory, records, reach):
    noise = EXAMPLE.Scatter(SEED + 1).uniform
    front_b = GAUGE_PEAK_A + reach / VELOCITY
    write_radar(os.path.join(directory, "radar-a.csv"), records["a"], noise)
    write_stage_toa5(os.path.join(directory, "stage-b.dat"), records["b"], front_b, noise)

    def normal():
        return math.sqrt(-2 * math.log(1 - noise())) * math.cos(2 * math.pi * noise())

    write_noisy(os.path.join(directory, "noisy-a.csv"), records["a"], normal)
    write_gauge_truth(os.path.join(directory, "gauges-truth.toml"), front_b)


def main():
    parser = argparse.ArgumentParser(description="Writes the example event as loggers give it.")
    parser.add_argument("--100hz", dest="fast", action="store_true",
                        help="also the records of both stations at 100 Hz")
    parser.add_argument("--duration", type=float, default=600.0,
                        help="seconds of the 100 Hz records (default 600)")
    parser.add_argument("--station", choices=("a", "b", "both"), default="both",
                        help="the 100 Hz records of this station only")
    parser.add_argument("--gauges", action="store_true",
                        help="also the records of a radar, a 50 Hz TOA5 and a noisy 10 Hz gauge")
    parser.add_argument("directory", nargs="?", default=HERE)
    arguments = parser.parse_args()
    if not os.path.isdir(arguments.directory):
        parser.error(f"{arguments.directory}: no such folder (make it first: mkdir -p DIR)")
    records, reach = example_records()
    write_toa5(os.path.join(arguments.directory, "station-a-toa5.dat"), records["a"])
    write_semicolon_csv(os.path.join(arguments.directory, "station-a.csv"), records["a"])
    if arguments.gauges:
        write_gauges(arguments.directory, records, reach)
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
