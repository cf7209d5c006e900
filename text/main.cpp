// quellmark-text: the game in a terminal. Start-up: the arguments, the
// locale, Ctrl+C, and then the game on standard input and output.
#include "text/console.h"
#include "text/text_game.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>

namespace {

constexpr std::string_view kProgram = "quellmark-text";

constexpr std::string_view kHelp = R"(Usage: quellmark-text [--help | --version]
Play Quellmark, a branching comic text quest in Russian, in a terminal.

Type the number of a choice and press Enter. * shows the author's notes on
this place in the story (a ^ in the text marks a footnote); Enter closes a
message. The end of input (Ctrl+D) or Ctrl+C ends the game.

On a terminal the text is wrapped to its width, and a text longer than the
screen pauses until Enter is pressed. Through a pipe or to a file nothing
pauses and nothing is styled: each paragraph is one line, each prompt a
line of its own, and one answer is read per line, so that a script can play
a road:  printf '3\n\n2\n' | quellmark-text

The story needs a terminal and a locale in UTF-8 (C.UTF-8 will do).

      --help     show this help and exit
      --version  show the version and exit

Exit status: 0 when the game ends, 1 when it cannot be played (a locale that
is not UTF-8, output that cannot be written), 2 for a wrong argument.
See quellmark-text(6).
)";

bool writeAll(std::FILE *stream, std::string_view text)
{
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

// "UTF-8", "utf8", "UTF8" alike.
bool namesUtf8(std::string_view charset)
{
    std::string plain;
    for (char c : charset) {
        if (c != '-' && c != '_')
            plain += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return plain == "utf8";
}

// The character set of the player's locale. A locale that is named but not
// installed here ("ru_RU.UTF-8" on a machine that lacks it) still says by
// its name what the terminal uses.
std::string localeCharset()
{
    if (std::setlocale(LC_ALL, "") || std::setlocale(LC_CTYPE, ""))
        return nl_langinfo(CODESET);
    for (const char *variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char *name = std::getenv(variable);
        if (!name || !*name)
            continue;
        const std::string_view locale = name;
        const std::size_t dot = locale.find('.');
        if (dot == std::string_view::npos)
            break;
        return std::string(locale.substr(dot + 1, locale.find('@', dot) - dot - 1));
    }
    return nl_langinfo(CODESET);
}

// `utf8` in the locale's character set; empty when that set lacks its letters.
std::string inCharset(std::string_view utf8, const std::string &charset)
{
    const iconv_t convert = iconv_open(charset.c_str(), "UTF-8");
    if (convert == iconv_t(-1))
        return {};
    std::string out(utf8.size() * 4, '\0');
    char *in = const_cast<char *>(utf8.data());
    char *to = out.data();
    std::size_t inLeft = utf8.size(), outLeft = out.size();
    const bool whole = iconv(convert, &in, &inLeft, &to, &outLeft) != std::size_t(-1) && inLeft == 0;
    iconv_close(convert);
    return whole ? out.substr(0, out.size() - outLeft) : std::string();
}

// The game is written in UTF-8; in any other character set its letters
// would come out as gibberish. It says so, in Russian too where the
// locale's set has the letters for it, and does not start.
void refuseLocale(const std::string &charset)
{
    std::string text = std::string(kProgram)
                       + ": this game is in Russian and needs a terminal and a locale in UTF-8;"
                         " the locale's character set here is " + charset + ".\n"
                         "Switch the terminal to UTF-8 and start the game, for example, as:"
                         " LC_ALL=C.UTF-8 quellmark-text\n";
    text += inCharset(std::string(kProgram)
                          + ": игре на русском языке нужны терминал и локаль в кодировке UTF-8;"
                            " у этой локали кодировка " + charset + ".\n"
                            "Переключите терминал на UTF-8 и запустите игру, например, так:"
                            " LC_ALL=C.UTF-8 quellmark-text\n",
                      charset);
    writeAll(stderr, text);
}

} // namespace

int main(int argc, char **argv)
{
    using namespace quellmark::text;

    bool help = false, version = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") {
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else {
            std::fprintf(stderr, "%s: unknown argument '%s'\nTry '%s --help' for more information.\n",
                         kProgram.data(), argv[i], kProgram.data());
            return 2;
        }
    }
    if (help || version) {
        const std::string text = help ? std::string(kHelp)
                                      : std::string(kProgram) + " (Quellmark) " + QUELLMARK_VERSION + "\n";
        return writeAll(stdout, text) ? 0 : 1;
    }

    const std::string charset = localeCharset();
    if (!namesUtf8(charset)) {
        refuseLocale(charset);
        return 1;
    }

    endOnInterrupt();
    const Streams streams = standardStreams();
    Console console(STDIN_FILENO, STDOUT_FILENO, streams);
    try {
        play(quellmark::story::theStory(), console, streams.inputIsTerminal);
    } catch (const std::exception &error) {
        console.finish();
        std::fprintf(stderr, "%s: %s\n", kProgram.data(), error.what());
        return 1;
    }
    console.finish();
    if (console.writeError() != 0) {
        std::fprintf(stderr, "%s: the story could not be written: %s\n", kProgram.data(),
                     std::strerror(console.writeError()));
        return 1;
    }
    return 0;
}
