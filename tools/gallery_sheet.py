#!/usr/bin/python3
"""Turns the gallery's shots (NN-name.ppm, as tools/gallery's run writes
them) into PNGs beside them and lays them all out, in name order, on one
contact sheet, contact-sheet.png, each with its name under it.

    tools/gallery_sheet.py FOLDER"""
import glob
import os
import sys

import cairo

COLUMNS = 6
THUMB_W, THUMB_H = 320, 240
CAPTION = 22
GAP = 12


def read_ppm(path):
    """The width, height and RGB bytes of a binary PPM (P6, 8 bits)."""
    with open(path, "rb") as f:
        data = f.read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at) + 1
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise SystemExit("gallery_sheet: %s is not an 8-bit binary PPM" % path)
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[at + 1:at + 1 + width * height * 3]


def surface_of(path):
    width, height, rgb = read_ppm(path)
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, width, height)
    stride = surface.get_stride()
    pixels = bytearray(stride * height)
    little = sys.byteorder == "little"
    for y in range(height):
        row = rgb[y * width * 3:(y + 1) * width * 3]
        out = bytearray(width * 4)
        # cairo's RGB24 is a native-endian 0x00RRGGBB word.
        r, g, b = (2, 1, 0) if little else (1, 2, 3)
        out[r::4], out[g::4], out[b::4] = row[0::3], row[1::3], row[2::3]
        pixels[y * stride:y * stride + width * 4] = out
    surface.get_data()[:] = pixels
    surface.mark_dirty()
    return surface


def main(folder):
    shots = sorted(glob.glob(os.path.join(folder, "*.ppm")))
    if not shots:
        raise SystemExit("gallery_sheet: no shots in %s" % folder)
    rows = (len(shots) + COLUMNS - 1) // COLUMNS
    sheet = cairo.ImageSurface(cairo.FORMAT_RGB24, GAP + COLUMNS * (THUMB_W + GAP),
                               GAP + rows * (THUMB_H + CAPTION + GAP))
    ctx = cairo.Context(sheet)
    ctx.set_source_rgb(0.16, 0.16, 0.18)
    ctx.paint()
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(14)
    for index, path in enumerate(shots):
        shot = surface_of(path)
        name = os.path.splitext(os.path.basename(path))[0]
        shot.write_to_png(os.path.join(folder, name + ".png"))
        os.remove(path)
        x = GAP + (index % COLUMNS) * (THUMB_W + GAP)
        y = GAP + (index // COLUMNS) * (THUMB_H + CAPTION + GAP)
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(THUMB_W / shot.get_width(), THUMB_H / shot.get_height())
        ctx.set_source_surface(shot, 0, 0)
        ctx.get_source().set_filter(cairo.FILTER_GOOD)
        ctx.paint()
        ctx.restore()
        ctx.set_source_rgb(0.9, 0.9, 0.88)
        ctx.move_to(x, y + THUMB_H + CAPTION - 6)
        ctx.show_text(name)
    path = os.path.join(folder, "contact-sheet.png")
    sheet.write_to_png(path)
    print("%d pictures and %s" % (len(shots), path))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    main(sys.argv[1])
