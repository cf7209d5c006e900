// The story is UTF-8; the Windows API speaks UTF-16 through its W functions.
#pragma once

#include <string>
#include <string_view>

namespace quellmark::windows {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

// The engine breaks lines with a plain "\n"; Windows' controls want CR LF.
std::wstring withWindowsLineBreaks(std::wstring_view text);

} // namespace quellmark::windows
