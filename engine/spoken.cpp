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
        const bool sentenceEnd = spoken.ends_with('.') || spoken.ends_with('!') || spoken.ends_with('?') ||
                                 spoken.ends_with("…");
        spoken += sentenceEnd ? kSpokenNoteMark.substr(1) : kSpokenNoteMark;
    }
    return spoken;
}

} // namespace quellmark
