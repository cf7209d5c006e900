/*
 * Two single passes over a text, one for footnote marks and one for line breaks. Neither touches
 * what the other replaces.
 */
#include "engine/spoken.h"

namespace quellmark {

std::string spokenText(std::string_view text)
{
    std::string spoken;
    spoken.reserve(text.size() + 16);
    for (const char c : text) {
        if (c != '^') {
            spoken += c;
            continue;
        }
        // Looks at the output so far, so in "стену^^" the second mark follows "сноска" and gets
        // its comma too.
        const bool sentenceEnd = spoken.ends_with('.') || spoken.ends_with('!') || spoken.ends_with('?') ||
                                 spoken.ends_with("…");
        // substr(1) drops the comma and keeps the space.
        spoken += sentenceEnd ? kSpokenNoteMark.substr(1) : kSpokenNoteMark;
    }
    return spoken;
}

std::string plainLines(std::string_view text)
{
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            lines += text[i];
            continue;
        }
        lines += '\n';
        if (i + 1 < text.size() && text[i + 1] == '\n')
            ++i;   // "\r\n" is one break
    }
    return lines;
}

} // namespace quellmark
