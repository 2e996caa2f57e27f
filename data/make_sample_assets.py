#!/usr/bin/env python3
"""Writes the pictures and sounds of the sample screen into data/assets/sample.

Pictures are drawn here and stored as PNG with zlib; sounds are synthesised
with sox. Run again after changing a shape or a colour; the results are kept
in the tree so that the program runs without the generator."""
import os
import struct
import subprocess
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "assets", "sample")


def png(name, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(os.path.join(OUT, name + ".png"), "wb") as f:
        f.write(data)


def background(x, y):
    t = y / 599
    return (int(20 + 20 * t), int(40 + 80 * t), int(90 + 40 * t), 255)


def picture(x, y):
    dx, dy = x - 80, y - 60
    if dx * dx + dy * dy < 45 * 45:
        return (220, 40, 40, 255)
    return (250, 210, 60, 255)


def framed(fill, edge):
    def pixel(x, y):
        if x < 2 or y < 2 or x >= 158 or y >= 38:
            return edge
        return fill
    return pixel


def radio(fill, dot):
    def pixel(x, y):
        dx, dy = x - 12, y - 12
        d = dx * dx + dy * dy
        if dot and d < 5 * 5:
            return (30, 30, 30, 255)
        if d < 11 * 11:
            return fill
        return (0, 0, 0, 0)
    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    png("background", 800, 600, background)
    png("picture", 160, 120, picture)
    png("button_up", 160, 40, framed((90, 90, 110, 255), (230, 230, 240, 255)))
    png("button_over", 160, 40, framed((120, 120, 150, 255), (255, 255, 255, 255)))
    png("button_down", 160, 40, framed((50, 50, 70, 255), (255, 255, 255, 255)))
    png("radio_off", 24, 24, radio((210, 210, 210, 255), False))
    png("radio_over", 24, 24, radio((240, 240, 240, 255), False))
    png("radio_down", 24, 24, radio((160, 160, 160, 255), True))
    png("radio_on", 24, 24, radio((210, 210, 210, 255), True))
    png("rail", 300, 8, lambda x, y: (200, 200, 200, 255))
    png("knob", 16, 28, lambda x, y: (240, 120, 40, 255))
    png("field", 300, 32, framed_field)
    for name, tone in (("click", "sine 880"), ("hover", "sine 440")):
        subprocess.run(["sox", "-n", "-r", "22050", "-c", "1", os.path.join(OUT, name + ".ogg"),
                        "synth", "0.08"] + tone.split() + ["fade", "0", "0.08", "0.03"], check=True)


def framed_field(x, y):
    if x < 1 or y < 1 or x >= 299 or y >= 31:
        return (40, 40, 40, 255)
    return (250, 250, 250, 255)


if __name__ == "__main__":
    main()
