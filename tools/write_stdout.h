// The tools' one way out: their whole output written to stdout as bytes, the
// same on every system (no "\r\n" for "\n" on Windows).
#pragma once

#include <cstdio>
#include <string_view>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace quellmark::tools {

// Writes `text` to stdout and flushes it; false when either fails.
inline bool writeStdout(std::string_view text)
{
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size()
           && std::fflush(stdout) == 0;
}

} // namespace quellmark::tools
