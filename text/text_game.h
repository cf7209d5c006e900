// The player's side of the text edition: reads the answers, hands each
// chosen button to the engine, and answers in one line whatever it cannot
// take, showing the same screen again, so that no mistyped line costs the
// player anything.
#pragma once

#include "story/story.h"
#include "text/console.h"

#include <string>
#include <string_view>

namespace quellmark::text {

// What a line typed at the choices' prompt asks for.
struct Answer {
    enum Kind {
        Number,    // `text`: digits without leading zeros ("0" for zero)
        Key,       // `text`: anything else, as typed («*» is the notes' key)
        Empty,
        TooLong,
        NotUtf8,
    };
    Kind kind = Empty;
    std::string text;
};

// A line as the player typed it; spaces around it do not count.
Answer parseAnswer(const Input &input);

// Plays `story` on `console` until the input ends or Ctrl+C is pressed.
// `intro`: a line on how to play comes first (for a player at a keyboard).
void play(const story::Story &story, Console &console, bool intro);

} // namespace quellmark::text
