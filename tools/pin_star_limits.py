#!/usr/bin/env python3
"""Sets every level's star limits in assets/config/levels.json from its reference run
(assets/replays/levelN.replay, either replay format): three stars within THREE_STAR above the reference time, two
stars within TWO_STAR above it, both rounded up to the half second. Other fields are kept.
Usage: tools/pin_star_limits.py [--check]   (--check: exit 1 when a limit is not where it belongs)
"""
import json
import math
import pathlib
import struct
import sys
import zlib

THREE_STAR = 1.08  # reference time x this, rounded up: a clean run gets three stars
TWO_STAR = 1.40    # generous: a run with a mistake or two still gets two

root = pathlib.Path(__file__).resolve().parent.parent
table_file = root / "assets" / "config" / "levels.json"


PACKED = b"starlap-replay 2\n"  # format 2: sizes, a CRC-32, then the deflated fields (Replay.h)


def packed_end(data):
    """(result, time) of a format 2 replay; the body starts with the game version, the level,
    the car, the steps, the start step + 1 (varints), the result (0 unfinished, 1 finish, 2
    crash) and the time (a little-endian float)."""
    size, _, crc = struct.unpack_from("<III", data, len(PACKED))
    packed = data[len(PACKED) + 12:]
    if len(packed) != size or zlib.crc32(packed) != crc:
        return None, None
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
    for _ in range(4):
        varint()
    result = ("unfinished", "finish", "crash")[varint()]
    return result, struct.unpack_from("<f", body, at)[0]


def reference_time(level_number):
    """The recorded finish time of levels/level<N>.json's reference run, or None."""
    f = root / "assets" / "replays" / f"level{level_number}.replay"
    if not f.exists():
        return None
    data = f.read_bytes()
    if data.startswith(PACKED):
        result, time = packed_end(data)
        return time if result == "finish" else None
    for line in data.decode("utf-8", "replace").splitlines():  # format 1: text
        words = line.split()
        if words and words[0] == "end":
            return float.fromhex(words[2]) if words[1] == "finish" else None
    return None


def half_up(seconds):
    return math.ceil(seconds * 2.0 - 1e-9) / 2.0


def main():
    check = "--check" in sys.argv[1:]
    table = json.loads(table_file.read_text())
    wrong = []
    for entry in range(1, len(table)):
        ref = reference_time(entry + 1)
        if ref is None:
            wrong.append(f"level{entry + 1}: no finished reference run")
            continue
        want3, want2 = half_up(ref * THREE_STAR), half_up(ref * TWO_STAR)
        rec = table[entry]
        if rec.get("time3Star") != want3 or rec.get("time2Star") != want2:
            wrong.append(f"level{entry + 1}: reference {ref:.3f} s wants {want3}/{want2}, has "
                         f"{rec.get('time3Star')}/{rec.get('time2Star')}")
            rec["time3Star"], rec["time2Star"] = want3, want2
        print(f"level{entry + 1}: reference {ref:.3f} s, 3 stars <= {want3} s, 2 stars <= {want2} s")
    if check:
        for w in wrong:
            print(w, file=sys.stderr)
        return 1 if wrong else 0
    lines = [json.dumps(r, separators=(", ", ": ")) for r in table]
    table_file.write_text("[\n  " + ",\n  ".join(lines) + "\n]\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
