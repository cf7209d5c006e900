// The page's font, taken from the bytes in the page before anything is laid
// out: a face made from bytes is ready at once, where a style sheet's data:
// URL loads in a task of its own, keeps the text invisible until then and
// has the whole page laid out a second time.
'use strict';

// The bytes of a script element that holds base64 (the font, the program).
function bytesOf(id) {
    const base64 = document.getElementById(id).textContent;
    return Uint8Array.fromBase64
        ? Uint8Array.fromBase64(base64)
        : Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
}

document.fonts.add(new FontFace('DejaVu Sans Mono', bytesOf('page-font')));
