// The conformance trace: every state the game can reach from start-up and
// every click in each, as the engine plays them: what the window then shows,
// the box a click opens, what is read out and where the focus goes. Its
// committed copy (tests/trace.txt) is what every edition's walk test holds
// its own window to, so that no two editions can drift apart.
//
// The format, one item a line:
//   start -> 0                          start-up, then its follow-up lines
//   state N                             a state, numbered in the order found
//     road Button2 Button1StartVar2     the clicks from start-up ("-": none)
//     narrative <digest> «first words»  the panel's text
//     buttons Button1 Button2 ...       the visible buttons, in roster order
//     notes 1                           the notes page "*" shows
//     caption ButtonGameOver «...»      the restart's caption, when not its own
//   click N Button1 -> M                a click in state N that leads to M
//     message <digest> «first words»    the box it opens
//     announce <digest>                 what is read out
//     focus Button1StartVar1            where the keyboard is then, for a
//                                       player who pressed the button from it
// A digest is textDigest() of the text in full: the narrative's paragraphs
// joined by "\n", a box's text, an announcement as spoken.
#pragma once

#include "story/story.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quellmark {

// FNV-1a of the UTF-8 bytes, as 8 lower-case hex digits: short, and the same
// in every language an edition's test is written in.
std::string textDigest(std::string_view text);

// The digest of `text` and its first six words, as the trace shows a
// narrative or a box: "fb3836a1 «Сегодня мы начинаем жечь дома...…»".
std::string digestAndWords(std::string_view text);

// The trace of `story`, as described above.
std::string conformanceTrace(const story::Story &story);

} // namespace quellmark
