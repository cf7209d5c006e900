// How the story's text is laid out in a terminal. Widths are counted in
// characters, not bytes: a Cyrillic letter is two bytes of UTF-8 and one
// column on the screen. Every character the story uses takes one column
// (its texts are all in Windows-1251's repertoire: no wide or combining
// characters), so a character is a column here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quellmark::text {

// Whether `bytes` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF, no sequence cut short).
bool isUtf8(std::string_view bytes);

// The columns `utf8` takes: one per character.
std::size_t columns(std::string_view utf8);

// `text` broken into lines of at most `width` columns at its spaces; its own
// line breaks ("\n") are kept. A word is never cut: one longer than the
// width stands alone on a line of its own. A dash standing between words
// stays with the word before it, and the dash that opens a line of
// dialogue with the word after it, so that no line starts with a dash that
// continues a sentence. Width 0 leaves every line of `text` as it is.
std::vector<std::string> wrap(std::string_view text, std::size_t width);

} // namespace quellmark::text
