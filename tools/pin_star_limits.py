#!/usr/bin/env python3
"""Sets every level's star limits and its map figures in assets/config/levels.json from the bot's
runs (assets/replays/levelN.replay, the reference run in either replay format, and assets/replays/botruns.json, every
car's run, both from tools/make_reference_replays.sh):

  time3Star  the reference car's time (the record's referenceCar) x THREE_STAR, rounded up to the
             half second, and never under the dearest car's own time: a clean run in the reference
             car, and in the best one, gets three stars;
  time2Star  the reference time x TWO_STAR, and never under the free car's time x FREE_TWO_STAR:
             the free car always gets two with a clean drive;
  bestTime   the three-star limit (the map's TARGET is the HUD's three-star time);
  success    the share of the cars, in per cent, whose bot run is within the three-star limit.

The `coin` of a record must equal its level file's coin count; `bonus` (the gold a first
three-star finish pays before its coins) and `referenceCar` are the designer's and are kept.
Usage: tools/pin_star_limits.py [--check]   (--check: exit 1 when a figure is not what it should be)
"""
import json
import math
import pathlib
import struct
import sys
import zlib

THREE_STAR = 1.08      # reference time x this: a clean run with the reference car gets three stars
TWO_STAR = 1.40        # generous: a run with a mistake or two still gets two
FREE_TWO_STAR = 1.08   # the free car's clean run x this is always within two stars

root = pathlib.Path(__file__).resolve().parent.parent
table_file = root / "assets" / "config" / "levels.json"
runs_file = root / "assets" / "replays" / "botruns.json"
prices = json.loads((root / "assets" / "config" / "garage.json").read_text())["goldToBuyCar"]
FREE_CAR = min(range(len(prices)), key=prices.__getitem__)
BEST_CAR = max(range(len(prices)), key=prices.__getitem__)


PACKED = b"starlap-replay 2\n"  # format 2: sizes, a CRC-32, then the deflated fields (Replay.h)


def packed_end(data):
    """(car, result, time) of a format 2 replay; the body starts with the game version, the level,
    the car, the steps, the start step + 1 (varints), the result (0 unfinished, 1 finish, 2
    crash) and the time (a little-endian float)."""
    size, _, crc = struct.unpack_from("<III", data, len(PACKED))
    packed = data[len(PACKED) + 12:]
    if len(packed) != size or zlib.crc32(packed) != crc:
        return None, None, None
    body, at = zlib.decompress(packed), 0

    def varint():
        nonlocal at
        value = shift = 0
        while True:
            byte = body[at]
            at += 1
            value |= (byte & 0x7F) << shift
            shift += 7
            if not byte & 0x80:
                return value

    version = varint()
    at += version  # the game version's text
    varint()  # the level
    car = varint()
    varint()  # the steps
    varint()  # the start step + 1
    result = ("unfinished", "finish", "crash")[varint()]
    return car, result, struct.unpack_from("<f", body, at)[0]


def replay_end(level_number):
    """(car, finish time) of levels/level<N>.json's reference run, or None."""
    f = root / "assets" / "replays" / f"level{level_number}.replay"
    if not f.exists():
        return None
    data = f.read_bytes()
    if data.startswith(PACKED):
        car, result, time = packed_end(data)
        return (car, time) if result == "finish" else None
    car = None
    for line in data.decode("utf-8", "replace").splitlines():  # format 1: text
        words = line.split()
        if words and words[0] == "car":
            car = int(words[1])
        if words and words[0] == "end":
            return (car, float.fromhex(words[2])) if words[1] == "finish" else None
    return None


def coin_count(level_number):
    level = json.loads((root / "assets" / "levels" / f"level{level_number}.json").read_text())
    return level.get("cointAmount", level.get("coinAmount"))


def half_up(seconds):
    return math.ceil(seconds * 2.0 - 1e-9) / 2.0


def figures(entry, record, runs):
    """What the record of table entry `entry` (level file level<entry+1>.json) should hold."""
    number = entry + 1
    ref = replay_end(number)
    if ref is None:
        return None, f"level{number}: no finished reference run"
    car, ref_time = ref
    if car != record.get("referenceCar", 0):
        return None, f"level{number}: the reference run drives car {car}, the record's referenceCar is {record.get('referenceCar', 0)}"
    level_runs = runs[entry - 1]["cars"] if entry - 1 < len(runs) else []
    if len(level_runs) <= car or any(r["result"] != "finish" for r in level_runs):
        return None, f"level{number}: botruns.json lacks a finish of every car"
    times = [r["time"] for r in level_runs]
    if abs(times[car] - ref_time) > 0.005:
        return None, f"level{number}: botruns.json says {times[car]} s for the reference car, its replay {ref_time:.3f} s"
    three = max(half_up(ref_time * THREE_STAR), half_up(times[BEST_CAR]))
    two = max(half_up(ref_time * TWO_STAR), half_up(times[FREE_CAR] * FREE_TWO_STAR), three)
    success = round(100 * sum(1 for t in times if t <= three) / len(times))
    want = {"bestTime": three, "coin": coin_count(number), "success": success, "time3Star": three, "time2Star": two}
    return want, None


def main():
    check = "--check" in sys.argv[1:]
    table = json.loads(table_file.read_text())
    runs = json.loads(runs_file.read_text())["levels"] if runs_file.exists() else []
    wrong = []
    for entry in range(1, len(table)):
        rec = table[entry]
        want, problem = figures(entry, rec, runs)
        if problem:
            wrong.append(problem)
            continue
        for key, value in want.items():
            if rec.get(key) != value:
                wrong.append(f"level{entry + 1}: {key} should be {value}, is {rec.get(key)}")
                rec[key] = value
        print(f"level{entry + 1}: reference car {rec.get('referenceCar', 0)}, 3 stars <= {want['time3Star']} s, "
              f"2 stars <= {want['time2Star']} s, {want['success']} % of the cars make 3 stars")
    if check:
        for w in wrong:
            print(w, file=sys.stderr)
        return 1 if wrong else 0
    lines = [json.dumps(r, separators=(", ", ": ")) for r in table]
    table_file.write_text("[\n  " + ",\n  ".join(lines) + "\n]\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
