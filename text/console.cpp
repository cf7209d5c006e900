#include "text/console.h"

#include "text/layout.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <sys/ioctl.h>
#include <sys/select.h>
#include <unistd.h>

namespace quellmark::text {

namespace {

// The longest answer kept: far more than any answer needs. The rest of a
// longer line is read and dropped, so that a megabyte costs no memory.
constexpr std::size_t kLongestAnswer = 1024;

constexpr std::string_view kPausePrompt = "-- дальше: Enter --";
constexpr std::string_view kBold = "\x1b[1m", kNotBold = "\x1b[22m", kAllPlain = "\x1b[0m";
// Up a row, to the first column, and the row cleared.
constexpr std::string_view kEraseRowAbove = "\x1b[A\r\x1b[2K";

volatile std::sig_atomic_t interrupted = 0;

extern "C" void noteInterrupt(int)
{
    interrupted = 1;
}

} // namespace

Streams standardStreams()
{
    Streams streams;
    streams.outputIsTerminal = isatty(STDOUT_FILENO) == 1;
    streams.inputIsTerminal = isatty(STDIN_FILENO) == 1;
    const char *term = std::getenv("TERM");
    streams.cursorMoves = streams.outputIsTerminal && term && *term && std::strcmp(term, "dumb") != 0;
    const char *noColor = std::getenv("NO_COLOR");
    streams.styles = streams.cursorMoves && !(noColor && *noColor);
    return streams;
}

void endOnInterrupt()
{
    struct sigaction action {};
    action.sa_handler = noteInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;   // no SA_RESTART: a write or a wait is cut short
    sigaction(SIGINT, &action, nullptr);
}

Console::Console(int input, int output, Streams streams) : input_(input), output_(output), streams_(streams)
{
    measure();
}

void Console::measure()
{
    winsize size{};
    if (streams_.outputIsTerminal && ioctl(output_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        width_ = size.ws_col;
        height_ = size.ws_row;
    }
}

void Console::line(std::string_view emphasised, std::string_view text)
{
    if (closed_)
        return;
    const std::size_t length = columns(emphasised) + columns(text);
    // A line wider than the terminal (a word longer than a line) takes more rows.
    const std::size_t rows = width_ > 0 && length > width_ ? (length + width_ - 1) / width_ : 1;
    if (pauses() && rowsUsed_ > 0 && rowsUsed_ + rows > height_ - 1) {
        pause();
        if (closed_)
            return;
    }
    std::string bytes;
    if (!emphasised.empty() && streams_.styles) {
        bytes.append(kBold).append(emphasised).append(kNotBold);
        boldOpen_ = true;
    } else {
        bytes.append(emphasised);
    }
    bytes.append(text).append("\n");
    write(bytes);
    if (!closed_)
        boldOpen_ = false;
    rowsUsed_ += rows;
    afterBlank_ = length == 0;
}

void Console::gap()
{
    if (!afterBlank_)
        line({}, {});
}

void Console::keepTogether(std::size_t rows)
{
    if (!closed_ && pauses() && rowsUsed_ > 0 && rowsUsed_ + rows > height_ - 1 && rows <= height_ - 1)
        pause();
}

void Console::pause()
{
    const std::string prompt = streams_.styles ? std::string(kBold) + std::string(kPausePrompt) + std::string(kNotBold)
                                               : std::string(kPausePrompt);
    boldOpen_ = streams_.styles;
    write(prompt + " ");
    if (closed_)
        return;
    boldOpen_ = false;
    midLine_ = true;
    // Any answer turns the page; the end of input ends the game.
    if (nextLine().kind == Input::End)
        return;
    midLine_ = false;
    if (streams_.cursorMoves)
        write(kEraseRowAbove);
    rowsUsed_ = streams_.cursorMoves ? 0 : 1;   // a prompt not erased keeps its row
    measure();
}

void Console::prompt(std::string_view text)
{
    if (!answersFollowPrompts()) {
        line(text);
        return;
    }
    if (closed_)
        return;
    write(std::string(text) + " ");
    midLine_ = true;
    afterBlank_ = false;
}

Input Console::read()
{
    Input answer = nextLine();
    if (answer.kind == Input::End)
        return answer;   // the cursor is still after the prompt
    midLine_ = false;    // the player's Enter ended the line
    afterBlank_ = false;
    rowsUsed_ = 0;
    measure();
    return answer;
}

Input Console::nextLine()
{
    while (!closed_ && lines_.empty()) {
        if (inputEnded_) {
            // A last line without its line break is still an answer.
            if (!partial_.empty() || partialTooLong_)
                lines_.push_back({partialTooLong_ ? Input::TooLong : Input::Line, std::move(partial_)});
            else
                closed_ = true;
            partial_.clear();
            partialTooLong_ = false;
        } else if (!fill()) {
            closed_ = true;
        }
    }
    if (closed_)
        return {};
    Input answer = std::move(lines_.front());
    lines_.pop_front();
    return answer;
}

// Waits for input and reads what has come; false when the game is to end
// (Ctrl+C, or an input that cannot be waited for).
// Ctrl+C is held back between the look at its flag and the wait, so that
// one pressed in that moment still ends the wait.
bool Console::fill()
{
    sigset_t held, open;
    sigemptyset(&held);
    sigaddset(&held, SIGINT);
    sigprocmask(SIG_BLOCK, &held, &open);
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(input_, &readable);
    const bool stop = interrupted != 0;
    const int ready = stop ? -1 : pselect(input_ + 1, &readable, nullptr, nullptr, nullptr, &open);
    const int waitError = errno;
    sigprocmask(SIG_SETMASK, &open, nullptr);
    if (stop || interrupted)
        return false;
    if (ready < 0)
        return waitError == EINTR;   // another signal: wait again; a closed input ends the game
    char chunk[4096];
    const ssize_t got = ::read(input_, chunk, sizeof chunk);
    if (got < 0) {
        if (errno == EINTR)
            return interrupted == 0;
        inputEnded_ = true;   // an input that cannot be read has ended
        return true;
    }
    if (got == 0)
        inputEnded_ = true;
    for (ssize_t i = 0; i < got; ++i) {
        if (chunk[i] == '\n') {
            lines_.push_back({partialTooLong_ ? Input::TooLong : Input::Line,
                              partialTooLong_ ? std::string() : std::move(partial_)});
            partial_.clear();
            partialTooLong_ = false;
        } else if (partial_.size() < kLongestAnswer && !partialTooLong_) {
            partial_ += chunk[i];
        } else {
            partial_.clear();
            partialTooLong_ = true;
        }
    }
    return true;
}

void Console::write(std::string_view bytes)
{
    if (closed_)
        return;
    while (!bytes.empty() && writeError_ == 0) {
        const ssize_t written = ::write(output_, bytes.data(), bytes.size());
        if (written >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno != EINTR) {
            writeError_ = errno;
            closed_ = true;
        } else if (interrupted) {
            closed_ = true;   // Ctrl+C while writing: the game ends without the rest
            return;
        }
    }
}

void Console::finish()
{
    // The last words are written even after Ctrl+C: they only end the line.
    closed_ = false;
    interrupted = 0;
    if (boldOpen_)
        write(kAllPlain);
    if (midLine_)
        write("\n");
    boldOpen_ = midLine_ = false;
    closed_ = true;
}

} // namespace quellmark::text
