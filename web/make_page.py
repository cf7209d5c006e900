#!/usr/bin/env python3
"""Writes the single page of the web edition: the template with the style,
the page's script, the compiled program and the font inlined, so that one
file plays the whole game with nothing else to load.

The opening is in the page as the program leaves it at start-up (its
narrative, the buttons it shows, the names of "*" and of the panel), taken
from the engine by the opening tool: a phone shows it as soon as the page
arrives, and the program takes those elements over when it starts.

The program, its script and its WebAssembly, goes in gzipped (the story's
text is most of it) as seven-bit text (as_text) in script elements that the
browser does not run, after the content: the page unpacks it, runs the script and compiles
the WebAssembly in the background once the opening is on screen. Packed,
the page is 40 % of its size: on a slow network a phone shows the opening
round trips sooner.

The font is the bundled DejaVu Sans Mono cut down to the characters that
the page can show (printable ASCII and every other character in the given
text sources), as WOFF2, in seven-bit text ahead of the content: the page's font
script makes it the page's font before anything is laid out.

The game's icon is in the page too, as data: URLs: a browser that finds
none asks the server for /favicon.ico.

The content security policy allows the page's own scripts (the program's
too, which the page inserts) and style by their hashes, computed here, the
icon's data: URLs, and nothing else but the WebAssembly compile: no fetch
of any kind."""
import argparse
import base64
import gzip
import hashlib
import html
import json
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


def marked(text):
    """`text` as HTML, each footnote mark held on one line with its word, as
    web/page.js writes it (writeText)."""
    pieces = re.split(r'(\S*\^)', text)
    return ''.join(f'<span class="marked">{html.escape(piece, quote=False)}</span>' if i % 2
                   else html.escape(piece, quote=False) for i, piece in enumerate(pieces) if piece)


def icon_links(icons):
    """A link to each PNG of the icon, as a data: URL, with its size."""
    links = []
    for icon in icons:
        data = pathlib.Path(icon).read_bytes()
        if data[:8] != b'\x89PNG\r\n\x1a\n' or data[12:16] != b'IHDR':
            sys.exit(f'make_page: the icon {icon} is no PNG')
        width, height = int.from_bytes(data[16:20], 'big'), int.from_bytes(data[20:24], 'big')
        links.append(f'<link rel="icon" type="image/png" sizes="{width}x{height}" '
                     f'href="data:image/png;base64,{base64.b64encode(data).decode("ascii")}">')
    return '\n'.join(links)


def opening_parts(window):
    """The opening's elements, as web/page.js builds them. The page holds
    the roster's buttons from the first to the last one shown at start-up,
    so that the ones the program adds after them keep the declaration order.
    A button's place goes into the style sheet, since the policy allows no
    style attributes."""
    shown = [i for i, button in enumerate(window['buttons']) if button['visible']]
    buttons, places = [], []
    for button in window['buttons'][:shown[-1] + 1]:
        name = button['name']
        if not re.fullmatch(r'[A-Za-z][A-Za-z0-9]*', name):
            sys.exit(f'make_page: a control name unfit for an id: {name!r}')
        attributes = f'type="button" id="{name}" class="control{" notes" if button["notes"] else ""}"'
        if button['accessibleName']:
            attributes += f' aria-label="{html.escape(button["accessibleName"])}"'
        if button['toolTip']:
            attributes += f' title="{html.escape(button["toolTip"])}"'
        if not button['visible']:
            attributes += ' hidden'
        buttons.append(f'<button {attributes}>{marked(button["caption"])}</button>')
        left, top, width, height = button['place']
        places.append(f'#{name} {{ --left: {left}; --top: {top}; --width: {width}; --height: {height}; }}')
    narrative = ''.join(f'<p>{marked(text)}</p>' for text in window['narrative'])
    names = {'TITLE': 'title', 'CAPTION': 'caption', 'FORM_NAME': 'formName', 'PANEL_NAME': 'panelName',
             'PANEL_ACCESSIBLE_NAME': 'panelAccessibleName'}
    return {
        'OPENING_BUTTONS': ''.join(buttons),
        'OPENING_PLACES': '\n'.join(places),
        'OPENING_NARRATIVE': narrative,
        **{part: html.escape(window[key]) for part, key in names.items()},
    }


# The page's own script and style go in without their comments and
# indentation: what a phone on a slow network need not wait for. Only whole
# comment lines go from the script, so no line is joined to another.
def compact_script(text):
    lines = (line.strip() for line in text.splitlines())
    return '\n'.join(line for line in lines if line and not line.startswith('//'))


def compact_style(text):
    text = ' '.join(re.sub(r'/\*.*?\*/', '', text, flags=re.S).split())
    # No space is needed after these, nor before the braces and ';' (a space
    # before ':' could be a selector's and stays).
    return re.sub(r'\s*([{};])\s*|([:,])\s+', lambda m: m.group(1) or m.group(2), text)


# Bytes as the text of a script element that does not run: seven bits a
# character, the first byte's highest bit first, the last character padded
# with zero bits; 8/7 of the bytes, where base64 takes 4/3 (the page's font
# and program are 10 KB smaller, a round trip less on a slow phone network).
# The three values that the HTML parser would change ("\0", "\r") or that
# could end the element ("<") are written as U+0100, U+0101 and U+0102 (two
# bytes of UTF-8). The page's font script reads it back (bytesOf, web/font.js).
UNSAFE_SEVEN_BITS = (0x00, 0x0D, 0x3C)


def as_text(data):
    characters, bits, count = [], 0, 0

    def put(value):
        characters.append(chr(0x100 + UNSAFE_SEVEN_BITS.index(value)) if value in UNSAFE_SEVEN_BITS
                          else chr(value))

    for byte in data:
        bits, count = (bits << 8) | byte, count + 8
        while count >= 7:
            count -= 7
            put(bits >> count)
            bits &= (1 << count) - 1
    if count:
        put(bits << (7 - count))
    return ''.join(characters)


def packed(data):
    return as_text(gzip.compress(data, 9, mtime=0))


def sha256_source(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode('utf-8')).digest()).decode('ascii') + "'"


def content_security_policy(page, inserted_scripts):
    """The policy for the finished page: each inline script that runs, each
    script the page inserts and each style element, by hash. A script
    element with a type of its own (the program's bytes) does not run and
    needs none."""
    scripts = re.findall(r'<script>(.*?)</script>', page, re.S)
    styles = re.findall(r'<style>(.*?)</style>', page, re.S)
    if len(re.findall(r'<script\b', page)) != len(scripts) + page.count('<script type="application/octet-stream"'):
        sys.exit('make_page: a script element the policy does not know how to allow')
    return '; '.join([
        "default-src 'none'",
        'script-src ' + ' '.join(map(sha256_source, scripts + inserted_scripts)) + " 'wasm-unsafe-eval'",
        'style-src ' + ' '.join(map(sha256_source, styles)),
        'img-src data:',   # the icon
        "base-uri 'none'",
        "form-action 'none'",
    ])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--template', required=True)
    parser.add_argument('--style', required=True)
    parser.add_argument('--font-script', required=True)
    parser.add_argument('--page-script', required=True)
    parser.add_argument('--program', required=True)
    parser.add_argument('--wasm', required=True)
    parser.add_argument('--opening-tool', required=True, help='the opening tool, compiled for node')
    parser.add_argument('--node', required=True)
    parser.add_argument('--font', required=True)
    parser.add_argument('--pyftsubset', required=True)
    parser.add_argument('--icon', action='append', required=True, help="a PNG of the game's icon")
    parser.add_argument('--output', required=True)
    parser.add_argument('texts', nargs='+', help='sources of every text the page shows')
    args = parser.parse_args()

    window = json.loads(subprocess.run([args.node, args.opening_tool], check=True,
                                       capture_output=True, encoding='utf-8').stdout)
    font = subset_font(args.pyftsubset, args.font, characters(args.texts))
    parts = {
        'FONT': as_text(font),
        'STYLE': compact_style(pathlib.Path(args.style).read_text(encoding='utf-8')),
        'FONT_SCRIPT': compact_script(pathlib.Path(args.font_script).read_text(encoding='utf-8')),
        'PAGE_SCRIPT': compact_script(pathlib.Path(args.page_script).read_text(encoding='utf-8')),
        'PROGRAM': packed(pathlib.Path(args.program).read_bytes()),
        'WASM': packed(pathlib.Path(args.wasm).read_bytes()),
        'ICONS': icon_links(args.icon),
        **opening_parts(window),
    }
    for script in ('FONT_SCRIPT', 'PAGE_SCRIPT'):
        if '</script' in parts[script].lower():
            sys.exit(f'make_page: {script} would end its <script> element early')
    if '</style' in parts['STYLE'].lower():
        sys.exit('make_page: STYLE would end its <style> element early')
    template = pathlib.Path(args.template).read_text(encoding='utf-8')
    policy = '@CONTENT_SECURITY_POLICY@'
    page = re.sub(r'@([A-Z_]+)@', lambda m: m.group(0) if m.group(0) == policy else parts[m.group(1)],
                  template)
    # The policy goes where the template's head marks it, ahead of everything it hashes.
    program = pathlib.Path(args.program).read_text(encoding='utf-8')
    page = page.replace(policy, content_security_policy(page, [program]), 1)
    pathlib.Path(args.output).write_text(page, encoding='utf-8')


if __name__ == '__main__':
    main()
