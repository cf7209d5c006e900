// The page's font, taken from the bytes in the page before anything is laid
// out: a face made from bytes is ready at once, where a style sheet's data:
// URL loads in a task of its own, keeps the text invisible until then and
// has the whole page laid out a second time.
'use strict';

// The bytes of a script element that holds them as text (the font, the
// program): seven bits a character, the first byte's highest bit first, and
// U+0100, U+0101 and U+0102 for the three values that HTML would change or
// end the element on (web/make_page.py, as_text).
const unsafeSevenBits = [0x00, 0x0D, 0x3C];
function bytesOf(id) {
    const text = document.getElementById(id).textContent;
    const bytes = new Uint8Array(Math.floor(text.length * 7 / 8));
    let bits = 0;
    let count = 0;
    let at = 0;
    for (let i = 0; i < text.length; ++i) {
        const code = text.charCodeAt(i);
        bits = (bits << 7) | (code < 0x80 ? code : unsafeSevenBits[code - 0x100]);
        count += 7;
        if (count >= 8) {
            count -= 8;
            bytes[at++] = bits >> count;
            bits &= (1 << count) - 1;
        }
    }
    return bytes;
}

document.fonts.add(new FontFace('DejaVu Sans Mono', bytesOf('page-font')));
