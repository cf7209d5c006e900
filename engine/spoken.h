// What a screen reader is given to read for a text of the story, and the
// one place where the story's line breaks become the windows' own. In
// narratives and captions "^" marks a footnote: read out as a character it
// means nothing to a listener, yet a listener should learn that a note
// exists, so every edition speaks each mark as the word «сноска». The boxes'
// texts are read as written: inside a note "^" is the author's apostrophe
// ("I^ll be back"), not a mark.
#pragma once

#include <string>
#include <string_view>

namespace quellmark {

// The spoken word for a footnote mark, as it follows a word.
inline constexpr std::string_view kSpokenNoteMark = ", сноска";

// `text` with each footnote mark spoken: "спят!^" becomes "спят! сноска",
// "стену^" becomes "стену, сноска" (no comma after a sentence's end).
std::string spokenText(std::string_view text);

// `text` with every line break a plain "\n": the story's notes and messages
// break lines with a bare carriage return, as the old systems did.
std::string plainLines(std::string_view text);

} // namespace quellmark
