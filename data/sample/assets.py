"""Writes generated assets below one output folder and remembers each file,
so that a check can compare them with the committed ones.

Everything is deterministic: PNGs are written by hand with zlib at a fixed
level, Ogg sounds by sox in its repeatable mode (fixed serial number and
dither seed), the string table in the order its strings were added."""
import os
import shutil
import struct
import subprocess
import zlib

STRING_TABLE = "strings.xml"


class Assets:
    def __init__(self, out):
        self.out = out
        self.written = []
        self._strings = []

    def path(self, name):
        path = os.path.join(self.out, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self.written.append(name)
        return path

    def png(self, name, width, height, pixel):
        """A straight-alpha RGBA picture "name.png"; pixel(x, y) gives (r, g, b, a)."""
        rgba = bytearray()
        for y in range(height):
            for x in range(width):
                rgba.extend(pixel(x, y))
        self.rgba_png(name, width, height, bytes(rgba))

    def picture(self, name, width, height, draw):
        """A picture "name.png" that draw(ctx) paints with cairo (sample/paint.py)."""
        from . import paint
        self.rgba_png(name, width, height, paint.render(width, height, draw))

    def rgba_png(self, name, width, height, rgba):
        """"name.png" of straight-alpha RGBA bytes, row by row."""
        row = width * 4
        rows = b"".join(b"\x00" + rgba[y * row:(y + 1) * row] for y in range(height))  # no filter

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
        data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
        with open(self.path(name + ".png"), "wb") as f:
            f.write(data)

    def tone(self, name, seconds, synth, fade_out):
        """A mono Ogg Vorbis sound "name.ogg" at 22050 Hz made by sox's synth
        ("sine 880"), faded in at once and out over fade_out seconds."""
        if shutil.which("sox") is None:
            raise SystemExit("make_sample_assets: sox is needed for the sounds (apt-get install sox)")
        subprocess.run(["sox", "-R", "-n", "-r", "22050", "-c", "1", self.path(name + ".ogg"),
                        "synth", str(seconds)] + synth.split() + ["fade", "0", str(seconds), str(fade_out)],
                       check=True)

    def animation(self, name, frames, width, height, frame_pixel, picture=None, row_width=None, reg=None,
                  script=None):
        """An XML animation "name.xml" and the picture of its frames beside
        it (picture, by default name + "_strip"): frame i, whose pixels
        frame_pixel(i, x, y) gives as RGBA, sits left to right in rows at most
        row_width pixels wide (one row by default), registered at reg (its
        centre by default). script is the animation's Lua; without one the
        engine plays the frames once."""
        picture = picture or name + "_strip"
        columns = max(1, min(frames, row_width // width)) if row_width else frames
        rows = (frames + columns - 1) // columns

        def pixel(x, y):
            i = (y // height) * columns + x // width
            return frame_pixel(i, x % width, y % height) if i < frames else (0, 0, 0, 0)
        self.png(picture, width * columns, height * rows, pixel)
        regx, regy = reg if reg else (width // 2, height // 2)
        frame_list = "".join('<frame x="%d" y="%d" w="%d" h="%d" regx="%d" regy="%d"/>\n' %
                             ((i % columns) * width, (i // columns) * height, width, height, regx, regy)
                             for i in range(frames))
        if script and any(c in script for c in "<&"):
            raise SystemExit("make_sample_assets: the script of %s needs XML escapes" % name)
        body = "<script>%s</script>\n" % script if script else ""
        self.text(name + ".xml", '<?xml version="1.0" encoding="UTF-8"?>\n<sequence name="%s">\n'
                  '<img name="%s.png" w="%d" h="%d"/>\n<framelist>\n%s</framelist>\n%s</sequence>\n' %
                  (name.rsplit("/", 1)[-1], picture.rsplit("/", 1)[-1], width * columns, height * rows,
                   frame_list, body))

    def text(self, name, content):
        """A text file (an XML animation, say), written as given."""
        with open(self.path(name), "w", encoding="utf-8", newline="\n") as f:
            f.write(content)

    def string(self, label, text):
        """A row of the string table: the label and its text."""
        if any(label == known for known, _ in self._strings):
            raise SystemExit("make_sample_assets: the string %s is added twice" % label)
        self._strings.append((label, text))

    def write_string_table(self):
        """The strings, in the spreadsheet XML the engine's string table reads."""
        def escaped(text):
            return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")

        rows = "".join(
            '<Row><Cell><Data ss:Type="String">%s</Data></Cell><Cell ss:Index="3"><Data ss:Type="String">%s'
            '</Data></Cell></Row>\n' % (escaped(label), escaped(text)) for label, text in self._strings)
        self.text(STRING_TABLE, '<?xml version="1.0" encoding="UTF-8"?>\n<Workbook><Table>\n' + rows +
                  "</Table></Workbook>\n")
