// Whether a text survives a round trip through the Windows-1251 code page,
// the encoding the story's texts have always been written in.
#pragma once

#include <QString>

#include <algorithm>
#include <array>

namespace quellmark::tests {

// The code points of bytes 0x80..0xBF that are not Cyrillic letters;
// 0xC0..0xFF are А..я. 0x98 is unassigned.
inline constexpr std::array<char16_t, 63> kCp1251Upper = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E,
    0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC,
    0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

inline bool encodableInCp1251(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return true;
    if (u >= 0x0410 && u <= 0x044F)
        return true;
    return std::find(kCp1251Upper.begin(), kCp1251Upper.end(), u) != kCp1251Upper.end();
}

// The first character that Windows-1251 cannot hold, or a null QChar.
inline QChar firstNotInCp1251(const QString &text)
{
    for (QChar c : text) {
        if (!encodableInCp1251(c))
            return c;
    }
    return {};
}

} // namespace quellmark::tests
