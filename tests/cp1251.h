// Whether a text survives a round trip through the Windows-1251 code page,
// the encoding the story's texts have always been written in.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace quellmark::tests {

// The code points of bytes 0x80..0xBF that are not Cyrillic letters;
// 0xC0..0xFF are А..я. 0x98 is unassigned.
inline constexpr std::array<char32_t, 63> kCp1251Upper = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E,
    0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC,
    0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

inline bool encodableInCp1251(char32_t c)
{
    if (c < 0x80)
        return true;
    if (c >= 0x0410 && c <= 0x044F)
        return true;
    return std::find(kCp1251Upper.begin(), kCp1251Upper.end(), c) != kCp1251Upper.end();
}

// The code points of a UTF-8 text, one at a time; U+FFFD for a broken sequence
// (which Windows-1251 cannot hold either).
class Utf8Reader {
public:
    explicit Utf8Reader(std::string_view text) : text_(text) {}

    std::optional<char32_t> next()
    {
        if (at_ >= text_.size())
            return std::nullopt;
        const auto byte = [this](std::size_t i) { return static_cast<unsigned char>(text_[i]); };
        const unsigned char lead = byte(at_++);
        const int more = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        if (more < 0)
            return kBroken;
        char32_t c = more == 0 ? lead : lead & (0x3F >> more);
        for (int i = 0; i < more; ++i) {
            if (at_ >= text_.size() || (byte(at_) & 0xC0) != 0x80)
                return kBroken;
            c = (c << 6) | (byte(at_++) & 0x3F);
        }
        return c;
    }

    static constexpr char32_t kBroken = 0xFFFD;

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// The first character that Windows-1251 cannot hold, if any.
inline std::optional<char32_t> firstNotInCp1251(std::string_view utf8)
{
    Utf8Reader reader(utf8);
    while (const std::optional<char32_t> c = reader.next()) {
        if (!encodableInCp1251(*c))
            return c;
    }
    return std::nullopt;
}

} // namespace quellmark::tests
