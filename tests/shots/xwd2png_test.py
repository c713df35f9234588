#!/usr/bin/env python3
"""scripts/xwd2png on dumps laid out as X servers write them: the PNG holds the colours
the dump's pixels hold, whatever their size, byte order, masks and row padding."""
import os, struct, subprocess, sys, tempfile, unittest, zlib

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts', 'xwd2png')

# A small picture of pure and mixed colours, as (red, green, blue).
PICTURE = [
    [(255, 0, 0), (0, 255, 0), (0, 0, 255), (192, 192, 192)],
    [(255, 255, 255), (12, 34, 56), (0, 0, 0), (240, 128, 7)],
]


def place(value, mask):
    shift = (mask & -mask).bit_length() - 1
    return (value << shift) & mask


def dump(bpp, lsb_first, masks, pad_to, colormap_entries=0, visual=4, name=b'Zelkan\0'):
    """An xwd file of PICTURE: header, window name, colour map, then the rows."""
    height, width = len(PICTURE), len(PICTURE[0])
    step = bpp // 8
    bpl = -(-(width * step) // pad_to) * pad_to
    header_size = 100 + len(name)
    fields = [header_size, 7, 2, 24, width, height, 0, 0 if lsb_first else 1, 32, 0, pad_to * 8, bpp, bpl,
              visual, masks[0], masks[1], masks[2], 8, 256, colormap_entries, width, height, 0, 0, 0]
    out = struct.pack('>25I', *fields) + name + b'\x55' * (12 * colormap_entries)
    for row in PICTURE:
        line = b''
        for r, g, b in row:
            p = place(r, masks[0]) | place(g, masks[1]) | place(b, masks[2])
            line += p.to_bytes(step, 'little' if lsb_first else 'big')
        out += line + b'\0' * (bpl - len(line))
    return out


def png_pixels(path):
    with open(path, 'rb') as f:
        data = f.read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n'
    pos, idat, size = 8, b'', None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            size = struct.unpack('>II', body[:8])
            assert body[8:10] == b'\x08\x02', 'eight bits a channel, RGB'
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    width, height = size
    raw = zlib.decompress(idat)
    rows = []
    for y in range(height):
        line = raw[y * (1 + 3 * width):(y + 1) * (1 + 3 * width)]
        assert line[0] == 0, 'rows are stored unfiltered'
        rows.append([tuple(line[1 + 3 * x:4 + 3 * x]) for x in range(width)])
    return rows


class Xwd2Png(unittest.TestCase):
    def convert(self, dump_bytes):
        with tempfile.TemporaryDirectory() as d:
            src, dst = os.path.join(d, 'screen.xwd'), os.path.join(d, 'screen.png')
            with open(src, 'wb') as f:
                f.write(dump_bytes)
            run = subprocess.run([sys.executable, SCRIPT, src, dst], capture_output=True, text=True)
            return run, (png_pixels(dst) if run.returncode == 0 else None)

    def test_every_layout_gives_the_dumps_colours(self):
        rgb, bgr = (0xff0000, 0x00ff00, 0x0000ff), (0x0000ff, 0x00ff00, 0xff0000)
        cases = [
            ('three bytes a pixel, rows padded to four bytes a pixel (Xvfb at depth 24)', 24, True, rgb, 8),
            ('three bytes a pixel, rows padded to 32 bits', 24, True, rgb, 4),
            ('four bytes a pixel', 32, True, rgb, 4),
            ('four bytes a pixel, most significant byte first', 32, False, rgb, 4),
            ('three bytes a pixel, most significant byte first', 24, False, rgb, 4),
            ('blue in the high byte', 32, True, bgr, 4),
        ]
        for name, bpp, lsb, masks, pad in cases:
            with self.subTest(name):
                run, pixels = self.convert(dump(bpp, lsb, masks, pad, colormap_entries=3))
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(pixels, PICTURE)

    def test_a_dump_it_cannot_read_is_refused_not_turned_into_stripes(self):
        cases = [
            ('a colour-mapped screen', dict(bpp=32, lsb_first=True, masks=(0xff0000, 0xff00, 0xff), pad_to=4, visual=3)),
            ('sixteen bits a pixel', dict(bpp=16, lsb_first=True, masks=(0xf800, 0x7e0, 0x1f), pad_to=4)),
        ]
        for name, layout in cases:
            with self.subTest(name):
                run, _ = self.convert(dump(**layout))
                self.assertNotEqual(run.returncode, 0)
                self.assertIn('not a true-colour picture', run.stderr)


if __name__ == '__main__':
    unittest.main()
