// What the story's texts must look like, written down independently of the
// texts themselves: paragraph counts, where the footnote markers stand,
// which paragraphs are dialogue and which lines are quoted exactly.
#pragma once

#include <string_view>
#include <vector>

namespace quellmark::tests {

// Where one footnote mark stands. The story fixes each mark either at the very
// end of its paragraph or inside it, right after the word it annotates (the
// house rule: before . , : ; and dashes, after ! ? and "...").
struct Mark {
    int paragraph;          // 1-based
    std::string_view word;  // the word it follows; empty: the paragraph's last character
};

constexpr Mark markAtEnd(int paragraph)
{
    return {paragraph, {}};
}

constexpr Mark markAfter(int paragraph, std::string_view word)
{
    return {paragraph, word};
}

struct ExpectedText {
    std::string_view button;               // the button whose click writes the text
    int paragraphs;                        // a dead end's message counts as 1
    std::vector<Mark> markers;             // every "^", in order
    std::vector<int> dialogue;             // paragraphs that begin with "- "
    std::vector<std::string_view> quotes;  // lines that must appear, whole, as paragraphs
    std::vector<std::string_view> endings = {}; // prompts that must end some paragraph
};

// One list per story file; each is defined beside the others in tests/expect/.
const std::vector<ExpectedText> &expectedCell();        // opening and the cell
const std::vector<ExpectedText> &expectedWalls();       // walls, well, control room
const std::vector<ExpectedText> &expectedHalls();
const std::vector<ExpectedText> &expectedCameraFight();
const std::vector<ExpectedText> &expectedChapter2Opening();
const std::vector<ExpectedText> &expectedJeanStore();
const std::vector<ExpectedText> &expectedJeanDeepStore();
const std::vector<ExpectedText> &expectedVasya();
const std::vector<ExpectedText> &expectedFinale();

} // namespace quellmark::tests
