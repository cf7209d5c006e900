#!/bin/sh
# Makes DejaVuSansMono.ttf in this folder: Debian's DejaVu Sans Mono
# (package fonts-dejavu-core) cut down to the characters the game can show,
# which are those of Windows-1251, so that start-up loads a small font.
# Needs pyftsubset (Debian package fonttools). See README.md here.
#
# usage: sh resources/fonts/make_subset.sh [SOURCE_TTF]
set -eu
source=${1:-/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf}
here=$(dirname "$0")

# Every printable character of Windows-1251 (one byte, 0x98, has none).
unicodes=$(python3 -c '
chars = []
for byte in range(0x20, 0x100):
    try:
        chars.append("U+%04X" % ord(bytes([byte]).decode("cp1251")))
    except UnicodeDecodeError:
        pass
print(",".join(chars))')

# Every name record is kept: the copyright and the licence notice travel
# inside the font too. The glyph for a missing character keeps its outline.
pyftsubset "$source" \
    --unicodes="$unicodes" \
    --name-IDs='*' --name-languages='*' \
    --notdef-outline \
    --output-file="$here/DejaVuSansMono.ttf"
