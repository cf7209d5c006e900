#!/usr/bin/env python3
"""Pack icon images into a Windows .ico file, using only Python's standard library.

    python3 make_ico.py OUT.ico BITS:IMAGE.png [BITS:IMAGE.png ...]

BITS is 4 or 8 for a palette frame, stored as a bitmap with that many bits per
pixel, and IMAGE.png must then be an 8-bit-or-less palette PNG (colour type 3)
using at most 2**BITS colours, counting black, which transparent pixels get. BITS is "png" for a frame stored as the PNG file itself (used for 256 px,
32-bit RGBA).

A palette frame is laid out as the ICO format documents it: a 40-byte
BITMAPINFOHEADER whose height is twice the image's, a colour table of 2**BITS
BGRX entries, the colour (XOR) bitmap and the 1-bit transparency (AND) mask,
both stored bottom row first with rows padded to 4 bytes. A pixel whose tRNS
alpha is below 128 is transparent: its mask bit is 1 and its colour index is
that of black, so that it leaves the screen as it is.
"""

import struct
import sys
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def read_chunks(data):
    if data[:8] != PNG_SIGNATURE:
        raise ValueError("not a PNG file")
    at = 8
    while at < len(data):
        length, kind = struct.unpack_from(">I4s", data, at)
        yield kind, data[at + 8 : at + 8 + length]
        at += 12 + length


def unfilter(raw, width, height, bits, channels):
    """The PNG's scanlines with their filters undone, as a list of bytearrays."""
    stride = (width * bits * channels + 7) // 8
    step = max(1, bits * channels // 8)
    rows, prior, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, row = raw[at], bytearray(raw[at + 1 : at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = row[i - step] if i >= step else 0
            up = prior[i]
            corner = prior[i - step] if i >= step else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                row[i] = (row[i] + pred) & 0xFF
            elif kind != 0:
                raise ValueError("unknown PNG filter %d" % kind)
        rows.append(row)
        prior = row
    return rows


def read_palette_png(path):
    """(width, height, palette [(r, g, b, a)], rows of colour indices)."""
    data = open(path, "rb").read()
    header, palette, alphas, idat = None, [], b"", b""
    for kind, body in read_chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i : i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            alphas = body
        elif kind == b"IDAT":
            idat += body
    width, height, bits, colour_type, _, _, interlace = header
    if colour_type != 3 or interlace != 0:
        raise ValueError("%s: need a non-interlaced palette PNG" % path)
    palette = [rgb + (alphas[i] if i < len(alphas) else 255,) for i, rgb in enumerate(palette)]
    rows = []
    for row in unfilter(zlib.decompress(idat), width, height, bits, 1):
        per_byte = 8 // bits
        indices = []
        for x in range(width):
            byte = row[x // per_byte]
            shift = 8 - bits * (x % per_byte + 1)
            indices.append((byte >> shift) & ((1 << bits) - 1))
        rows.append(indices)
    return width, height, palette, rows


def pack_bits(values, bits):
    """Values of BITS bits each, packed high bits first, padded to 4 bytes."""
    out, acc, filled = bytearray(), 0, 0
    for v in values:
        acc = (acc << bits) | v
        filled += bits
        if filled == 8:
            out.append(acc)
            acc, filled = 0, 0
    if filled:
        out.append(acc << (8 - filled))
    while len(out) % 4:
        out.append(0)
    return bytes(out)


def palette_frame(path, bits):
    width, height, palette, rows = read_palette_png(path)
    used = sorted({i for row in rows for i in row})
    opaque = [i for i in used if palette[i][3] >= 128]
    colours = [palette[i][:3] for i in opaque]
    remap = {i: n for n, i in enumerate(opaque)}
    if len(opaque) < len(used):
        if (0, 0, 0) not in colours:
            colours.append((0, 0, 0))
        for i in used:
            if palette[i][3] < 128:
                remap[i] = colours.index((0, 0, 0))
    if len(colours) > 1 << bits:
        raise ValueError("%s: %d colours do not fit %d bits" % (path, len(colours), bits))
    colours += [(0, 0, 0)] * ((1 << bits) - len(colours))
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in colours)
    xor = b"".join(pack_bits([remap[i] for i in row], bits) for row in reversed(rows))
    mask = b"".join(
        pack_bits([1 if palette[i][3] < 128 else 0 for i in row], 1) for row in reversed(rows)
    )
    info = struct.pack(
        "<IiiHHIIiiII", 40, width, 2 * height, 1, bits, 0, len(xor) + len(mask), 0, 0, 0, 0
    )
    return width, height, 1 << bits if bits < 8 else 0, bits, info + table + xor + mask


def png_frame(path):
    data = open(path, "rb").read()
    header = dict(read_chunks(data))[b"IHDR"]
    width, height = struct.unpack(">II", header[:8])
    return width, height, 0, 32, data


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    frames = []
    for arg in argv[2:]:
        kind, _, path = arg.partition(":")
        frames.append(png_frame(path) if kind == "png" else palette_frame(path, int(kind)))
    out = struct.pack("<HHH", 0, 1, len(frames))
    offset = 6 + 16 * len(frames)
    for width, height, count, bits, blob in frames:
        out += struct.pack(
            "<BBBBHHII", width % 256, height % 256, count, 0, 1, bits, len(blob), offset
        )
        offset += len(blob)
    out += b"".join(blob for *_, blob in frames)
    open(argv[1], "wb").write(out)


if __name__ == "__main__":
    main(sys.argv)
