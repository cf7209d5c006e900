// The window font: DejaVu Sans Mono, kept in the program's own resources so
// that the game looks the same on every Windows (and under Wine).
#pragma once

#include <windows.h>

#include <string_view>

namespace quellmark::windows {

// Makes the bundled font available to this process; false if the resource
// is missing or the system refused it.
bool loadBundledFont();

inline constexpr wchar_t kFontFace[] = L"DejaVu Sans Mono";

// The window font with a character cell `cellHeight` pixels high.
HFONT createWindowFont(int cellHeight);

// The measured line height of `font`: the height of its character cell.
int lineHeightOf(HFONT font);


// The width of `text` drawn in `font`, in pixels.
int textWidth(HFONT font, std::wstring_view text);

} // namespace quellmark::windows
