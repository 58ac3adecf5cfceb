#!/usr/bin/env python3
"""Draws the game's application icon at the sizes desktops ask for and writes them as PNGs under
packaging/icons/hicolor/<n>x<n>/apps/starlap.png. Standard library only; run it again after
changing the drawing:  python3 tools/make_icons.py [OUT_DIR]

The icon: a rounded tile of night blue, a track in a loop with its white edge lines, and a gold
star at the finish."""
import math
import os
import struct
import sys
import zlib

SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
SAMPLES = 4  # per axis, for smooth edges


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def over(dst, src, alpha):
    """src (rgb) with coverage alpha over dst (rgba, premultiplied-free)."""
    r, g, b, a = dst
    out_a = alpha + a * (1 - alpha)
    if out_a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    k = alpha / out_a
    return (r + (src[0] - r) * k, g + (src[1] - g) * k, b + (src[2] - b) * k, out_a)


def rounded_box(x, y, half, radius):
    qx, qy = abs(x) - half + radius, abs(y) - half + radius
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius


def star(x, y, outer, inner, points=5):
    """Signed distance-ish test: inside the star polygon or not (exact enough when supersampled)."""
    ang = math.atan2(x, -y) % (2 * math.pi / points)
    seg = math.pi / points
    t = abs(ang - seg) / seg  # 1 at a tip, 0 between tips
    r_edge = inner + (outer - inner) * t ** 1.6
    return math.hypot(x, y) - r_edge


def track(x, y):
    """Distance (approximate) to an oval lap around the tile's centre."""
    rx, ry = 0.66, 0.46
    k = math.hypot(x / rx, (y - 0.06) / ry)
    return abs(k - 1.0) * min(rx, ry) * (1.0 if k > 0 else 0.0)


NIGHT_TOP = (0.11, 0.16, 0.36)
NIGHT_BOTTOM = (0.04, 0.06, 0.16)
ROAD = (0.20, 0.22, 0.30)
LINE = (0.95, 0.96, 1.00)
GOLD = (1.00, 0.78, 0.18)
GOLD_EDGE = (0.80, 0.50, 0.05)


def shade(x, y, size):
    """Colour at (x, y) in -1..1 tile coordinates (y down)."""
    px = 2.0 / size  # one pixel in tile units
    col = (0.0, 0.0, 0.0, 0.0)
    d = rounded_box(x, y, 0.94, 0.30)
    if d < 0:
        col = over(col, mix(NIGHT_TOP, NIGHT_BOTTOM, (y + 1) / 2), 1.0)
        dt = track(x, y)
        width = max(0.13, 2.5 * px)
        if dt < width:
            edge = width - max(0.03, 0.8 * px)
            col = over(col, LINE if dt > edge else ROAD, 1.0)
            # the start/finish line across the bottom of the lap, chequered when there is room
            if abs(x) < 0.05 and y > 0.06 and dt < edge:
                cells = 2 if size >= 48 else 1
                chk = (int((x + 0.05) / 0.1 * cells) + int((y * 10) * cells)) % 2 if cells > 1 else 0
                col = over(col, LINE if chk == 0 else ROAD, 1.0)
            elif size >= 64 and dt < 0.012 and (math.atan2(y - 0.06, x) * 6 / math.pi) % 1.0 < 0.5:
                col = over(col, GOLD, 0.9)  # centre dashes
        ds = star(x, y + 0.02, 0.36, 0.15)
        if ds < 0:
            col = over(col, GOLD_EDGE if ds > -max(0.035, px) else GOLD, 1.0)
    return col


def render(size):
    rows = []
    for j in range(size):
        row = bytearray([0])  # filter type: none
        for i in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sj in range(SAMPLES):
                for si in range(SAMPLES):
                    x = ((i + (si + 0.5) / SAMPLES) / size) * 2 - 1
                    y = ((j + (sj + 0.5) / SAMPLES) / size) * 2 - 1
                    r, g, b, a = shade(x, y, size)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            a = acc[3] / n
            rgb = [c / acc[3] if acc[3] else 0.0 for c in acc[:3]]
            row += bytes(int(round(max(0.0, min(1.0, v)) * 255)) for v in (*rgb, a))
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "packaging", "icons")
    for size in SIZES:
        folder = os.path.join(out, "hicolor", f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, "starlap.png")
        with open(path, "wb") as f:
            f.write(png(size, render(size)))
        print(path)


if __name__ == "__main__":
    main()
