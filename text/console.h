// The two ends of the game: the player's terminal, or the pipes a script
// plays through. Lines of text go out, lines of answers come in.
//
// On a terminal a long text pauses: whatever an answer brings is shown a
// screenful at a time, with «-- дальше: Enter --» on the last row. The game
// does not rely on the terminal's scroll-back, because not every terminal
// has one (the Linux console has none since kernel 5.9, a screen reader's
// review cursor reads only what is on the screen), and because a reader
// should meet the start of a long passage without having to go back for
// it. Everywhere else (a pipe, a file) nothing pauses and nothing is
// styled: every line is written as it comes, a paragraph to a line.
//
// The terminal's own settings are never changed: answers are read a line at
// a time, as the terminal hands them over, so that Ctrl+C or a lost
// connection leave nothing to restore but the bold text the game may be
// writing at that moment, which it ends.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace quellmark::text {

// What stands at each end of the game, found once at start-up.
struct Streams {
    bool outputIsTerminal = false;
    bool inputIsTerminal = false;
    bool cursorMoves = false;   // the pause's prompt is erased once answered
    bool styles = false;        // bold where the screen asks for emphasis
};

// Standard input and output as they are: terminals or not, and what TERM
// and NO_COLOR allow on a terminal.
Streams standardStreams();

// From now on Ctrl+C (SIGINT) ends the game as the end of input does.
void endOnInterrupt();

struct Input {
    enum Kind {
        Line,      // `text` is the line, without its line break
        TooLong,   // a line longer than any answer; `text` is empty
        End,       // end of input or Ctrl+C: the game ends
    };
    Kind kind = End;
    std::string text;
};

class Console {
public:
    Console(int input, int output, Streams streams);

    // The columns to wrap at; 0 when the output is no terminal.
    std::size_t width() const { return streams_.outputIsTerminal ? width_ : 0; }

    // One line of text, its first part in bold where the terminal shows it.
    void line(std::string_view text) { line({}, text); }
    void line(std::string_view emphasised, std::string_view text);
    // A blank line between two blocks of text: none at the very top, and
    // never two in a row.
    void gap();
    // The next `rows` rows go with the prompt after them (the choices): on
    // a terminal that pauses they are not split by a pause, but start a
    // new screenful if the rest of this one cannot hold them.
    void keepTogether(std::size_t rows);
    // Asks for an answer: on the player's terminal the answer is typed
    // after the prompt; elsewhere the prompt is a line of its own.
    void prompt(std::string_view text);
    Input read();

    // Whether the game is over for the console: the input ended, Ctrl+C
    // was pressed or the output could not be written.
    bool closed() const { return closed_; }
    // The error that stopped the output (an errno value); 0 when none did.
    int writeError() const { return writeError_; }
    // Leaves the terminal as the game found it: the cursor on a line of its
    // own, no bold left on.
    void finish();

private:
    bool pauses() const { return streams_.outputIsTerminal && streams_.inputIsTerminal && height_ >= 2; }
    bool answersFollowPrompts() const { return streams_.outputIsTerminal && streams_.inputIsTerminal; }
    void measure();
    void pause();
    Input nextLine();
    bool fill();
    void write(std::string_view bytes);

    int input_, output_;
    Streams streams_;
    std::size_t width_ = 80, height_ = 24;
    std::size_t rowsUsed_ = 0;     // rows written since the player last answered
    bool midLine_ = false;         // a prompt waits on the cursor's line
    bool afterBlank_ = true;       // nothing written yet, or a blank line last
    bool boldOpen_ = false;        // a write that turned bold on was cut short
    bool closed_ = false;
    int writeError_ = 0;
    // Input read but not yet answered: whole lines, and the line begun.
    std::deque<Input> lines_;
    std::string partial_;
    bool partialTooLong_ = false;
    bool inputEnded_ = false;
};

} // namespace quellmark::text
