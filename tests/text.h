// The story's UTF-8 text as Qt strings, for comparisons with the window.
#pragma once

#include <QString>

#include <string_view>

namespace quellmark::tests {

inline QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace quellmark::tests
