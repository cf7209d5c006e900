/*
 * Breaks text into lines of a given width, and checks and measures UTF-8. Each line of the text
 * goes through wrapLine, which fills output lines greedily with the groups unbreakableGroups
 * finds, measured by columns. Words are views into the caller's text until joined or placed as
 * strings. columns does not validate, so its result is a character count only for text that isUtf8
 * accepts. No state is kept between calls.
 */
#include "text/layout.h"

namespace quellmark::text {

namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

bool isDash(std::string_view word)
{
    return word == "-" || word == "\u2013" || word == "\u2014";
}

// The words of one line of text, each a group that is never broken: a word
// with the dashes glued to it.
std::vector<std::vector<std::string_view>> unbreakableGroups(std::string_view line)
{
    std::vector<std::vector<std::string_view>> groups;
    bool glueToNext = false;
    std::size_t start = 0;
    // With <= an empty line, or one ending in a space, takes one more turn with an empty word,
    // which is skipped; runs of spaces collapse the same way.
    while (start <= line.size()) {
        std::size_t end = line.find(' ', start);
        if (end == std::string_view::npos)
            end = line.size();
        const std::string_view word = line.substr(start, end - start);
        start = end + 1;
        if (word.empty())
            continue;
        // "— Да — нет" gives {"—", "Да", "—"} and {"нет"}: the opening dash takes the next word,
        // the later one joins the group before it.
        if (glueToNext || (isDash(word) && !groups.empty())) {
            groups.back().push_back(word);
            glueToNext = false;
        } else {
            groups.push_back({word});
            glueToNext = isDash(word);
        }
    }
    return groups;
}

std::string joined(const std::vector<std::string_view> &words)
{
    std::string text;
    for (std::string_view word : words) {
        if (!text.empty())
            text += ' ';
        text.append(word);
    }
    return text;
}

void wrapLine(std::string_view line, std::size_t width, std::vector<std::string> &lines)
{
    std::string current;
    auto place = [&](const std::string &piece) {
        if (current.empty()) {
            current = piece;
        } else if (columns(current) + 1 + columns(piece) <= width) {
            current += ' ';
            current += piece;
        } else {
            lines.push_back(std::move(current));
            current = piece;
        }
    };
    for (const std::vector<std::string_view> &group : unbreakableGroups(line)) {
        const std::string text = joined(group);
        // A group that cannot fit even on a line of its own is broken into
        // its words after all: only a single word may be wider than a line.
        if (group.size() > 1 && columns(text) > width) {
            for (std::string_view word : group)
                place(std::string(word));
        } else {
            place(text);
        }
    }
    // A line without words gives no groups, so this pushes an empty string and the blank line
    // survives.
    lines.push_back(std::move(current));
}

} // namespace

bool isUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length;
        char32_t code;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, code = lead & 0x07;
        } else {
            return false;
        }
        // Must come before the loop, which reads length - 1 bytes past the lead.
        if (bytes.size() - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(bytes[i + k]);
            if (!isContinuation(byte))
                return false;
            code = (code << 6) | (byte & 0x3F);
        }
        // Indexed by sequence length, so the first two entries are never used. C0 80 decodes to 0,
        // below 0x80, and is refused as overlong.
        constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

std::size_t columns(std::string_view utf8)
{
    std::size_t count = 0;
    for (char c : utf8)
        count += !isContinuation(static_cast<unsigned char>(c));
    return count;
}

std::vector<std::string> wrap(std::string_view text, std::size_t width)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (width == 0)
            lines.emplace_back(line);
        else
            wrapLine(line, width, lines);
        // Tested after the line is added, so empty text gives one empty line and a final line
        // break adds one.
        if (end == std::string_view::npos)
            return lines;
        start = end + 1;
    }
}

} // namespace quellmark::text
