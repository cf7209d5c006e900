// quellmark-text on a terminal: a pseudo-terminal of the test's own, of a
// size the test sets, with the keys a player presses. A long narrative
// comes a screenful at a time, wrapped to the width; Ctrl+C and Ctrl+D end
// the game at any prompt with exit code 0 and leave the terminal as it was;
// bold and cursor movement follow TERM and NO_COLOR.
#include "engine/screen_engine.h"
#include "tests/check.h"
#include "tests/story_walk.h"
#include "text/layout.h"
#include "text/tests/run_program.h"

#include <algorithm>
#include <csignal>
#include <initializer_list>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using namespace quellmark;
using namespace quellmark::text::tests;

namespace {

constexpr std::string_view kPause = "-- дальше: Enter --";
constexpr std::string_view kChoicePrompt = "Ваш выбор (";
constexpr std::string_view kClosePrompt = "-- закрыть: Enter --";
constexpr std::string_view kCursorUp = "\x1b[A";

// The game in a pseudo-terminal. The test keeps the terminal's own end
// open too, to read its settings.
class Terminal {
public:
    Terminal(unsigned short rows, unsigned short columns, std::vector<std::pair<std::string, std::string>> env = {})
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            std::abort();
        const std::string name = ptsname(master_);
        const winsize size{rows, columns, 0, 0};
        ioctl(master_, TIOCSWINSZ, &size);
        terminal_ = open(name.c_str(), O_RDWR | O_NOCTTY);
        tcgetattr(terminal_, &settings);
        child_ = fork();
        if (child_ == 0) {
            setsid();
            const int own = open(name.c_str(), O_RDWR);   // the game's controlling terminal
            ioctl(own, TIOCSCTTY, 0);
            dup2(own, 0), dup2(own, 1), dup2(own, 2);
            setenv("LC_ALL", "C.UTF-8", 1);
            setenv("TERM", "xterm", 1);
            unsetenv("NO_COLOR");
            for (const auto &[variable, value] : env) {
                if (value.empty())
                    unsetenv(variable.c_str());
                else
                    setenv(variable.c_str(), value.c_str(), 1);
            }
            execl(kProgram, kProgram, static_cast<char *>(nullptr));
            _exit(127);
        }
        fcntl(master_, F_SETFL, O_NONBLOCK);
    }
    ~Terminal()
    {
        if (child_ > 0 && !exited_) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        close(master_);
        close(terminal_);
    }
    Terminal(const Terminal &) = delete;
    Terminal &operator=(const Terminal &) = delete;

    // Reads until the output after `from` holds one of `texts`; false after 10 s.
    bool waitFor(std::initializer_list<std::string_view> texts, std::size_t from = 0)
    {
        const double deadline = secondsNow() + 10;
        auto found = [&] {
            return std::any_of(texts.begin(), texts.end(),
                               [&](std::string_view text) { return output.find(text, from) != std::string::npos; });
        };
        while (!found()) {
            if (secondsNow() > deadline)
                return false;
            readSome(100);
        }
        return true;
    }
    void type(std::string_view keys) { (void)!write(master_, keys.data(), keys.size()); }

    // The game's exit code once it has ended; -1 if it did not end in 10 s
    // or ended by a signal.
    int exitCode()
    {
        const double deadline = secondsNow() + 10;
        int status = 0;
        while (waitpid(child_, &status, WNOHANG) == 0) {
            if (secondsNow() > deadline)
                return -1;
            readSome(50);
        }
        exited_ = true;
        readSome(0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    termios settingsNow() const
    {
        termios now{};
        tcgetattr(terminal_, &now);
        return now;
    }

    std::string output;   // every byte the game wrote, with the terminal's echo
    termios settings{};   // the terminal's settings before the game started

private:
    void readSome(int milliseconds)
    {
        pollfd wanted{master_, POLLIN, 0};
        if (poll(&wanted, 1, milliseconds) <= 0)
            return;
        char chunk[4096];
        for (ssize_t n; (n = read(master_, chunk, sizeof chunk)) > 0;)
            output.append(chunk, std::size_t(n));
    }

    int master_ = -1, terminal_ = -1;
    pid_t child_ = -1;
    bool exited_ = false;
};

// `raw` without its escape sequences and carriage returns.
std::string visible(std::string_view raw)
{
    std::string text;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\x1b' && i + 1 < raw.size() && raw[i + 1] == '[') {
            i += 2;
            while (i < raw.size() && !(raw[i] >= '@' && raw[i] <= '~'))
                ++i;
        } else if (raw[i] != '\r') {
            text += raw[i];
        }
    }
    return text;
}

// The rows the cursor went down between two prompts: each line break one
// row down, each cursor-up one row back.
long rowsDown(std::string_view raw)
{
    long rows = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        rows += raw[i] == '\n';
        rows -= raw.substr(i).starts_with(kCursorUp);
    }
    return rows;
}

std::string words(std::string_view text)
{
    std::string joined;
    for (char c : text) {
        const bool space = c == ' ' || c == '\n';
        if (!space)
            joined += c;
        else if (!joined.empty() && joined.back() != ' ')
            joined += ' ';
    }
    return joined;
}

bool tcEqual(const termios &a, const termios &b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag
           && std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

// Enter at every pause until the choices are asked for; false if they never are.
bool toTheChoices(Terminal &terminal, std::vector<std::string> *pages = nullptr)
{
    std::size_t from = 0;
    for (int page = 0; page < 40; ++page) {
        if (!terminal.waitFor({kPause, kChoicePrompt}, from))
            return false;
        const std::size_t pause = terminal.output.find(kPause, from);
        const std::size_t choices = terminal.output.find(kChoicePrompt, from);
        const bool last = choices != std::string::npos && (pause == std::string::npos || choices < pause);
        const std::size_t end = last ? choices : pause;
        if (pages)
            pages->push_back(terminal.output.substr(from, end - from));
        if (last)
            return true;
        terminal.type("\r");
        from = end + kPause.size();
    }
    return false;
}

} // namespace

TEST_CASE("the opening comes a screenful at a time, wrapped to the terminal's width")
{
    quellmark::tests::Game game;
    for (unsigned short columns : {80, 40}) {
        const check::Context context(std::to_string(columns) + " x 24");
        Terminal terminal(24, columns);
        std::vector<std::string> pages;
        REQUIRE(toTheChoices(terminal, &pages));
        CHECK(pages.size() > 1);
        std::string all;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const check::Context where("page " + std::to_string(i + 1) + ":\n" + visible(pages[i]));
            // The page and the prompt under it fit on the screen.
            CHECK(rowsDown(pages[i]) <= 23);
            for (const std::string &line : linesOf(visible(pages[i])))
                CHECK(text::columns(line) <= columns);
            all += visible(pages[i]);
        }
        // Every word of the opening is shown, in order, once the pauses are taken out.
        std::string shown = words(all);
        for (const std::string &paragraph : game.view.narrative()) {
            const std::size_t at = shown.find(words(paragraph));
            CHECK_MESSAGE(at != std::string::npos, paragraph);
            if (at != std::string::npos)
                shown.erase(0, at);
        }
        // The choices and their prompt came together, after the last pause.
        for (const std::string &name : game.view.visibleButtons())
            CHECK(words(visible(pages.back())).find(words(game.captionOf(name))) != std::string::npos);
        terminal.type("\x04");
        CHECK_EQ(terminal.exitCode(), 0);
    }
}

TEST_CASE("Ctrl+C and Ctrl+D end the game at any prompt, the terminal as it was")
{
    std::string deadEnd;
    {
        quellmark::tests::Game game;
        for (const std::string &name : game.view.visibleButtons()) {
            const Control &control = game.engine.controls()[game.indexOf(name)];
            if (control.choice->click.isDeadEnd() && deadEnd.empty())
                deadEnd = std::to_string(control.choice->slot);
        }
    }
    REQUIRE(!deadEnd.empty());
    struct Row {
        const char *name;
        const char *where;   // "pause", "choices" or "message"
        std::string keys;    // typed there, the last one ending the game
    };
    const Row rows[] = {
        {"Ctrl+C at a pause", "pause", "\x03"},
        {"Ctrl+D at a pause", "pause", "\x04"},
        {"Ctrl+C at the choices, a number typed", "choices", "3\x03"},
        {"Ctrl+D at the choices", "choices", "\x04"},
        {"Ctrl+C at a message", "message", "\x03"},
        {"Ctrl+D at a message", "message", "\x04"},
    };
    for (const Row &row : rows) {
        const check::Context context(row.name);
        Terminal terminal(24, 80);
        const std::string_view where = row.where;
        if (where == "pause") {
            REQUIRE(terminal.waitFor({kPause}));
        } else {
            REQUIRE(toTheChoices(terminal));
            if (where == "message") {
                terminal.type(deadEnd + "\r");
                REQUIRE(terminal.waitFor({kClosePrompt}));
            }
        }
        terminal.type(row.keys);
        CHECK_EQ(terminal.exitCode(), 0);
        CHECK(tcEqual(terminal.settingsNow(), terminal.settings));
        // The cursor on a line of its own, and no bold left on.
        CHECK_MESSAGE(terminal.output.ends_with("\r\n"), visible(terminal.output.substr(terminal.output.size() - 40)));
        const std::size_t bold = terminal.output.rfind("\x1b[1m");
        CHECK(bold == std::string::npos || terminal.output.find("\x1b[22m", bold) != std::string::npos
              || terminal.output.find("\x1b[0m", bold) != std::string::npos);
    }
}

TEST_CASE("bold and cursor movement follow TERM and NO_COLOR")
{
    struct Row {
        const char *name;
        std::vector<std::pair<std::string, std::string>> env;   // an empty value unsets
        bool bold, cursorMoves;
    };
    const Row rows[] = {
        {"TERM=xterm", {}, true, true},
        {"NO_COLOR=1", {{"NO_COLOR", "1"}}, false, true},
        {"TERM=dumb", {{"TERM", "dumb"}}, false, false},
        {"no TERM", {{"TERM", ""}}, false, false},
    };
    for (const Row &row : rows) {
        const check::Context context(row.name);
        Terminal terminal(24, 80, row.env);
        REQUIRE(toTheChoices(terminal));
        terminal.type("\x04");
        CHECK_EQ(terminal.exitCode(), 0);
        CHECK_EQ(terminal.output.find("\x1b[1m") != std::string::npos, row.bold);
        CHECK_EQ(terminal.output.find(kCursorUp) != std::string::npos, row.cursorMoves);
        if (!row.bold && !row.cursorMoves)
            CHECK(terminal.output.find('\x1b') == std::string::npos);
    }
}

QUELLMARK_TEST_MAIN
