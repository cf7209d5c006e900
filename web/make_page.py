#!/usr/bin/env python3
"""Writes the single page of the web edition: the template with the style,
the page's script, the compiled program and the font inlined, so that one
file plays the whole game with nothing else to load.

The WebAssembly goes in as base64 in a script element that the browser does
not run: the page decodes it natively (Uint8Array.fromBase64) and hands it to
the program, which is quicker than a base64 string inside the JavaScript.

The font is the bundled DejaVu Sans Mono cut down to the characters that
the page can show (printable ASCII and every other character in the given
text sources), as WOFF2."""
import argparse
import base64
import pathlib
import re
import subprocess
import sys
import tempfile


def characters(sources):
    found = {chr(c) for c in range(0x20, 0x7F)}
    for source in sources:
        found.update(c for c in pathlib.Path(source).read_text(encoding='utf-8') if ord(c) > 0x7E)
    return ''.join(sorted(found))


def subset_font(pyftsubset, font, text):
    with tempfile.TemporaryDirectory() as scratch:
        chars = pathlib.Path(scratch, 'chars.txt')
        chars.write_text(text, encoding='utf-8')
        out = pathlib.Path(scratch, 'font.woff2')
        subprocess.run([pyftsubset, font, f'--text-file={chars}', '--flavor=woff2',
                        '--no-hinting', '--desubroutinize', '--layout-features=', '--drop-tables+=FFTM',
                        '--name-IDs=0,1,2,3,4,5,6', f'--output-file={out}'], check=True)
        return out.read_bytes()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--template', required=True)
    parser.add_argument('--style', required=True)
    parser.add_argument('--page-script', required=True)
    parser.add_argument('--program', required=True)
    parser.add_argument('--wasm', required=True)
    parser.add_argument('--font', required=True)
    parser.add_argument('--pyftsubset', required=True)
    parser.add_argument('--output', required=True)
    parser.add_argument('texts', nargs='+', help='sources of every text the page shows')
    args = parser.parse_args()

    font = subset_font(args.pyftsubset, args.font, characters(args.texts))
    parts = {
        'FONT': base64.b64encode(font).decode('ascii'),
        'STYLE': pathlib.Path(args.style).read_text(encoding='utf-8'),
        'PAGE_SCRIPT': pathlib.Path(args.page_script).read_text(encoding='utf-8'),
        'PROGRAM': pathlib.Path(args.program).read_text(encoding='utf-8'),
        'WASM': base64.b64encode(pathlib.Path(args.wasm).read_bytes()).decode('ascii'),
    }
    for name in ('PAGE_SCRIPT', 'PROGRAM'):
        if '</script' in parts[name].lower():
            sys.exit(f'make_page: {name} would end its <script> element early')
    template = pathlib.Path(args.template).read_text(encoding='utf-8')
    page = re.sub(r'@([A-Z_]+)@', lambda m: parts[m.group(1)], template)
    pathlib.Path(args.output).write_text(page, encoding='utf-8')


if __name__ == '__main__':
    main()
