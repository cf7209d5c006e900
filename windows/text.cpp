/*
 * Converts between UTF-8 and UTF-16 in two passes, one to measure and one to fill, and adapts line
 * breaks.
 */
#include "windows/text.h"

#include <windows.h>

namespace quellmark::windows {

std::wstring widen(std::string_view utf8)
{
    // The API fails on a source length of zero, so empty input returns early.
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    // With an explicit size, the view needs no terminator and the length counts none.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), length);
    return text;
}

std::string narrow(std::wstring_view utf16)
{
    if (utf16.empty())
        return {};
    const int size = static_cast<int>(utf16.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

std::wstring withWindowsLineBreaks(std::wstring_view text)
{
    std::wstring lines;
    lines.reserve(text.size() + 16);
    for (const wchar_t c : text) {
        // "a\nb" grows from 3 to 4 characters; a CR already before the "\n" would be doubled.
        if (c == L'\n')
            lines += L'\r';
        lines += c;
    }
    return lines;
}

} // namespace quellmark::windows
