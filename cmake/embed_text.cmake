# cmake -DTEXT=<file> -DHEADER=<header> -DNAME=<identifier> -P embed_text.cmake
# Writes <header> declaring `inline constexpr std::string_view <NAME>`, the
# text of <file>, so that a test program carries it wherever it runs (under
# Wine or node, where the source tree may be out of reach).
file(READ ${TEXT} text)
string(FIND "${text}" ")text\"" clash)
if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${TEXT} holds the raw string's end mark")
endif()
file(WRITE ${HEADER}.new "#pragma once\n#include <string_view>\ninline constexpr std::string_view ${NAME} = R\"text(${text})text\";\n")
file(COPY_FILE ${HEADER}.new ${HEADER} ONLY_IF_DIFFERENT)
file(REMOVE ${HEADER}.new)
