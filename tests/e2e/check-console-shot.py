#!/usr/bin/env python3
"""Checks the console screenshot: the console frame is open over the game with its page labels, the
frame-rate accent in one of its four colours, the selected log tab, the page toggles and log lines.
Usage: check-console-shot.py FILE.png"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            channels = {2: 3, 6: 4}.get(colour)
            if depth != 8 or channels is None:
                raise SystemExit(f"{path}: only 8-bit RGB or RGBA is read")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, lambda x, y: tuple(rows[y][x * channels:x * channels + 3])


def near(pixel, colour, tolerance=40):
    return all(abs(p - c) <= tolerance for p, c in zip(pixel, colour))


def main():
    width, height, pixel = read_png(sys.argv[1])
    problems = []
    if (width, height) != (1280, 720):
        raise SystemExit(f"expected a 1280x720 screenshot, got {width}x{height}")
    steps = {"green": (0, 255, 0), "yellow": (255, 255, 0), "orange": (255, 128, 0), "red": (255, 0, 0)}
    accent = pixel(10, 22)
    if not any(near(accent, c) for c in steps.values()):
        problems.append(f"the frame-rate accent at (10, 22) is {accent}, none of its colours")
    if not near(pixel(20, 30), (26, 31, 43), 30):
        problems.append(f"no page label background at (20, 30): {pixel(20, 30)}")
    if not near(pixel(30, 50), (77, 128, 217)):
        problems.append(f"the log tab at (30, 50) is not selected: {pixel(30, 50)}")
    checks = [pixel(771, y) for y in range(115, 200)]
    if sum(near(p, (77, 217, 102)) for p in checks) < 3 * 8:
        problems.append("fewer than three page toggles on in the menu")
    marks = [pixel(22, y) for y in range(90, 220)]
    if sum(near(p, (217, 224, 235)) for p in marks) < 8 * 3:
        problems.append("fewer than three log lines in the log window")
    bright = sum(1 for x in range(30, 700, 2) for y in range(90, 220, 2) if sum(pixel(x, y)) > 500)
    if bright < 200:
        problems.append(f"the log lines show no text ({bright} bright pixels)")
    for p in problems:
        print("console screenshot:", p)
    if problems:
        raise SystemExit(1)
    print("console screenshot: open over the game with pages, toggles and log lines")


if __name__ == "__main__":
    main()
