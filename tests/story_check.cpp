// The story's tables and texts checked as a whole, without a window: every
// screen fills its slots, every footnote marker has its note, every text has
// the shape it must have and fits the Windows-1251 code page.
#include "story/story.h"
#include "tests/check.h"
#include "tests/cp1251.h"
#include "tests/expected.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace quellmark;
using story::Choice;
using story::Narrative;
using story::Screen;
using tests::ExpectedText;

namespace {

// Counting bytes is enough here: "^" is ASCII, and every byte of a multi-byte UTF-8 character is
// 0x80 or above, so no part of a Cyrillic letter can match it.
int markersIn(std::string_view text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '^'));
}

// Adds up the paragraphs, so it gives a click's total but not where the marks stand; the shape
// test counts paragraph by paragraph for that. An empty narrative gives 0.
int markersIn(const Narrative &text)
{
    int markers = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        markers += markersIn(text[i]);
    return markers;
}

// The first and the last character of a UTF-8 text (0 when it is empty).
char32_t firstCharacter(std::string_view text)
{
    return tests::Utf8Reader(text).next().value_or(0);
}

char32_t lastCharacter(std::string_view text)
{
    std::size_t start = text.size();
    // Steps back over UTF-8 continuation bytes (10xxxxxx) until `start` is one past the
    // character's lead byte. For "я", bytes D1 8F, `start` goes from 2 to 1 and stops at D1, so
    // the substring from 0 holds the whole letter.
    while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80)
        --start;
    // `start` is 0 for an empty text, and also for one made of nothing but continuation bytes;
    // neither has a character to give.
    return start > 0 ? firstCharacter(text.substr(start - 1)) : 0;
}

// Latin and Cyrillic letters: the story's alphabets.
bool isLetter(char32_t c)
{
    // The whole Cyrillic block is taken, not just а to я, because ё (U+0451) lies outside that
    // run. The 0 that stands for "no character" is not a letter, and the edge cases in
    // misplacedMark rely on that.
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= 0x0400 && c <= 0x04FF);
}

// What is wrong with the place of the "^" at byte `at` of `paragraph`, given
// where the story fixes it; empty when it stands exactly there.
std::string misplacedMark(std::string_view paragraph, std::size_t at, const tests::Mark &mark)
{
    // `at` must be the index of a "^" in `paragraph`. The mark is one byte long, so it is the last
    // character exactly when nothing follows that byte.
    const bool last = at + 1 == paragraph.size();
    // An empty word means the mark is fixed to the end of the paragraph, whatever comes before it;
    // none of the rules about words and punctuation below apply then.
    if (mark.word.empty())
        return last ? std::string() : "must be the paragraph's last character";
    // The word must end right at the mark and must not be the tail of a longer one. With "солнце"
    // expected, "подсолнце^" fails because "д" stands before the match. A word that opens the
    // paragraph passes, since lastCharacter gives 0 for the empty text before it.
    const std::string_view before = paragraph.substr(0, at);
    if (!before.ends_with(mark.word)
        || isLetter(lastCharacter(before.substr(0, before.size() - mark.word.size()))))
        return "must follow the word \"" + std::string(mark.word) + "\"";
    // Right after the word: before . , : ; and dashes, after ! ? and "...".
    const char32_t previous = lastCharacter(before);
    // For a mark after "!" or "?", the expected word has to include that punctuation, as in
    // "концу?", or the match above has already failed.
    const bool afterPunctuation = previous == U'!' || previous == U'?' || before.ends_with("...");
    if (!isLetter(previous) && !afterPunctuation)
        return "must stand right after its word, before the punctuation";
    // Only an exclamation or a question may end with a mark that belongs inside.
    if (last && !afterPunctuation)
        return "belongs inside its paragraph, not at its end";
    // When the mark is last this reads an empty rest and gives 0. Otherwise a letter or digit here
    // means the mark cuts a word, as in "солнце^чко", where "ч" follows.
    const char32_t following = firstCharacter(paragraph.substr(at + 1));
    if (!last && (isLetter(following) || (following >= U'0' && following <= U'9')))
        return "must not split a word";
    // An empty result is the only sign of success; callers test it with empty() and print anything
    // else as the reason.
    return {};
}

// Points at the story's own entries instead of copying them, so tests can compare addresses. The
// screen goes along because a choice alone does not tell which screen it stands on, and both the
// lender lookup and the "stays on its screen" check need that.
struct ChoiceOnScreen {
    const Choice *choice;
    const Screen *screen;
};

// Follows the order of the tables, which the caption test relies on when it compares a list of
// names. The restart on the game over screen is included, so tests about ordinary clicks have to
// skip it themselves.
std::vector<ChoiceOnScreen> allChoices()
{
    std::vector<ChoiceOnScreen> all;
    for (const Screen *screen : story::screens()) {
        for (const Choice &choice : screen->choices)
            all.push_back({&choice, screen});
    }
    return all;
}

// The lines of a notes page: the header, then one line per note or continuation.
std::vector<std::string_view> pageLines(int page)
{
    std::vector<std::string_view> lines;
    std::string_view text = story::notePage(page);
    // The condition finds the next "\r" and the step drops the line together with its separator.
    // "A\rB" yields "A" in the loop and leaves "B" for the push after it. Because of that last
    // push the result has at least one line, even for an empty page, so front() can be used on it.
    for (std::size_t end; (end = text.find('\r')) != std::string_view::npos; text.remove_prefix(end + 1))
        lines.push_back(text.substr(0, end));
    lines.push_back(text);
    return lines;
}

// The notes of a page, each with its continuation lines.
struct Note {
    int number;
    // Kept as found, ":" or ".", so that the test of irregularities can tell which note departs
    // from the usual colon.
    char separator;
    // Holds the first line of the note only; continuation lines are counted but their words are
    // not joined on.
    std::string_view text;
    // The default lets numberedNote build a note from three values; notesOf raises the count
    // afterwards.
    int continuations = 0;
};

// A line that starts a note: its number, ":" or "." and a space, then the text.
std::optional<Note> numberedNote(std::string_view line)
{
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9')
        ++digits;
    // The length test must come before the two index reads. It asks for a separator, a space and
    // at least one character of text: "12: x" has 2 digits and 5 bytes and just passes, with its
    // text starting at byte 4. "1: " is too short and counts as no note.
    if (digits == 0 || line.size() < digits + 3 || (line[digits] != ':' && line[digits] != '.')
        || line[digits + 1] != ' ')
        return std::nullopt;
    // At least one digit is certain here, so stoi has something to parse; a number too large for
    // an int would make it throw.
    return Note{std::stoi(std::string(line.substr(0, digits))), line[digits], line.substr(digits + 2)};
}

// The texts are views into the page, not into the vector, so a text taken from a temporary result
// stays usable. Numbers are passed on unchecked; the test of numbered lines compares them with
// their positions.
std::vector<Note> notesOf(int page)
{
    std::vector<Note> notes;
    const std::vector<std::string_view> lines = pageLines(page);
    // Starts at 1 to leave out the header. A line that is not a numbered note belongs to the note
    // before it; one that comes before the first note is dropped, so the test of numbered lines
    // looks at that line separately.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (const std::optional<Note> note = numberedNote(lines[i]))
            notes.push_back(*note);
        else if (!notes.empty())
            ++notes.back().continuations;
    }
    return notes;
}

// Gathers the records from the separate lists. A new list must be added here too, or its buttons
// will show up as having no record.
std::vector<const ExpectedText *> allExpected()
{
    std::vector<const ExpectedText *> all;
    for (const auto *list : {&tests::expectedCell(), &tests::expectedWalls(),
                             &tests::expectedHalls(), &tests::expectedCameraFight(),
                             &tests::expectedChapter2Opening(), &tests::expectedJeanStore(),
                             &tests::expectedJeanDeepStore(), &tests::expectedVasya(),
                             &tests::expectedFinale()}) {
        for (const ExpectedText &expected : *list)
            all.push_back(&expected);
    }
    return all;
}

// The paragraphs a button's click writes: the opening for the restart,
// the message for a dead end.
std::vector<std::string_view> textOf(std::string_view button)
{
    std::vector<std::string_view> paragraphs;
    // Has to come first: the restart's text is the opening, which is not taken from its own entry
    // in the tables.
    if (button == story::kGameOverButton) {
        for (std::size_t i = 0; i < story::kOpeningNarrative.size(); ++i)
            paragraphs.push_back(story::kOpeningNarrative[i]);
        return paragraphs;
    }
    // An unknown name gives no paragraphs instead of an error, so a mistyped button shows up
    // through the paragraph counts the callers check.
    const Choice *choice = story::findChoice(button);
    if (!choice)
        return paragraphs;
    // A dead end counts as one paragraph even if its message is empty, which lets the code page
    // test catch an empty message.
    if (choice->click.isDeadEnd()) {
        paragraphs.push_back(choice->click.message);
        return paragraphs;
    }
    // The views keep the address of the original characters. The test of shared passages depends
    // on this, since it compares addresses and not just wording.
    for (std::size_t i = 0; i < choice->click.text.size(); ++i)
        paragraphs.push_back(choice->click.text[i]);
    return paragraphs;
}

} // namespace


TEST_CASE("screens fill their slots from the top")
{
    CHECK_EQ(story::screens().size(), std::size_t(38));
    int buttons = 0;
    for (const Screen *screen : story::screens()) {
        const check::Context context(std::string(screen->name));
        CHECK(!screen->choices.empty());
        CHECK(screen->choices.size() <= 7);
        // The game over screen starts at a slot of its own. From the first slot on, choices must
        // be listed in slot order without gaps, so a screen of three has 1, 2, 3.
        const int first = screen->name == story::kGameOverScreen ? story::kGameOverSlot : 1;
        int slot = first;
        for (const Choice &choice : screen->choices) {
            CHECK_MESSAGE(choice.slot == slot, std::string(choice.name));
            ++slot;
        }
        buttons += static_cast<int>(screen->choices.size());
    }
    // 118 choice buttons; "*" makes the window's 119.
    CHECK_EQ(buttons, 118);
    // Only one button ever stands in the bottom slot, beside "*".
    int bottomSlot = 0;
    // The comparison adds 1 for a choice in slot 7 and 0 for any other.
    for (const ChoiceOnScreen &c : allChoices())
        bottomSlot += c.choice->slot == 7;
    CHECK_EQ(bottomSlot, 1);
}

TEST_CASE("every button has its own name")
{
    // Screens and buttons are kept in separate sets, so a screen may share its name with a button.
    // insert() reports false for a name already there, which is how a duplicate is caught.
    std::set<std::string_view> names, screenNames;
    for (const Screen *screen : story::screens()) {
        CHECK_MESSAGE(screenNames.insert(screen->name).second, std::string(screen->name));
        for (const Choice &choice : screen->choices) {
            CHECK_MESSAGE(names.insert(choice.name).second, std::string(choice.name));
            CHECK(!choice.caption.empty());
        }
    }
    CHECK(!names.contains("Button5"));
}

TEST_CASE("the story value holds the game's screens, opening, game over and notes")
{
    const story::Story &story = story::theStory();
    // The form with both end iterators also compares the lengths. The elements are pointers, so
    // the very same screens must stand in the same order; equal copies would not pass.
    CHECK(std::equal(story.screens.begin(), story.screens.end(), story::screens().begin(), story::screens().end()));
    CHECK_EQ(story.opening, &story::kOpening);
    CHECK_EQ(story.gameOver, &story::kGameOver);
    CHECK_EQ(story.gameOver->choices.size(), std::size_t(1));
    CHECK_EQ(story.openingNarrative.size(), story::kOpeningNarrative.size());
    // Compares addresses, so the opening must be the same text in memory and not a copy with the
    // same words.
    CHECK_EQ(story.openingNarrative[0].data(), story::kOpeningNarrative[0].data());
    CHECK_EQ(story.notePages.size(), std::size_t(story::kNotePageCount));
    // Runs past both ends of the valid range 1 to kNotePageCount on purpose: -1, 0 and the page
    // after the last must give the same answer through either lookup.
    for (int page = -1; page <= story::kNotePageCount + 1; ++page)
        CHECK_EQ(story.notePage(page).data(), story::notePage(page).data());
}

TEST_CASE("scripts are dead ends or transitions")
{
    // How many of each kind, and which notes page each sets, is read in
    // docs/story-transcript.txt; here, what every script must be.
    int borrowed = 0;
    for (const ChoiceOnScreen &c : allChoices()) {
        const story::Click &click = c.choice->click;
        // The restart has neither a message nor a transition of the ordinary kind, so the rules
        // below do not fit it.
        if (c.screen == &story::kGameOver)
            continue;   // the restart
        const check::Context context(std::string(c.choice->name));
        // A shared handler names a button of the same screen.
        CHECK(click.handler.empty() || click.handler == c.choice->name
              || story::handlerLender(*c.screen, *c.choice));
        // A choice that borrows its handler is checked only for who borrows from whom. The shape
        // of the script is checked when the loop comes to the lender itself.
        if (const Choice *lender = story::handlerLender(*c.screen, *c.choice)) {
            ++borrowed;
            CHECK_EQ(c.choice->name, "ButtonVasyaStartCamera3");
            CHECK_EQ(lender->name, "ButtonVasyaStartCamera1");
            continue;
        }
        // The message is all a dead end has; text or a target beside it would make the click two
        // kinds at once.
        if (click.isDeadEnd()) {
            CHECK_EQ(click.text.size(), std::size_t(0));
            CHECK(click.target == nullptr);
            continue;
        }
        CHECK(click.text.size() >= 1 && click.text.size() <= 33);
    }
    CHECK_EQ(borrowed, 1);
}

TEST_CASE("transitions lead to existing screens")
{
    int longerCaptions = 0;
    for (const ChoiceOnScreen &c : allChoices()) {
        const story::Click &click = c.choice->click;
        // These clicks have no ordinary transition, so there is no target to demand of them.
        if (click.isDeadEnd() || c.screen == &story::kGameOver)
            continue;
        const check::Context context(std::string(c.choice->name));
        const Screen *target = click.target;
        REQUIRE(target);
        // Looks for the pointer, so a screen that is defined but not listed in screens() fails
        // here.
        CHECK(std::find(story::screens().begin(), story::screens().end(), target) != story::screens().end());
        if (click.swap != story::Swap::Screens)
            CHECK(target == c.screen);   // the exceptions stay on their own screen
        // A caption of its own makes sense only on the way to game over, and it must extend the
        // standard caption, not replace it.
        if (!click.gameOverCaption.empty()) {
            ++longerCaptions;
            CHECK(target == &story::kGameOver);
            CHECK(click.gameOverCaption.starts_with(story::kGameOverCaption));
        }
    }
    CHECK_EQ(longerCaptions, 1);
}

TEST_CASE("notes pages answer their markers")
{
    struct Row {
        std::string button;
        int page;
        int markers;
    };
    // The opening is shown without a click, so no choice stands for it and its row is written by
    // hand.
    std::vector<Row> rows{{"the opening", 1, markersIn(story::kOpeningNarrative)}};
    for (const ChoiceOnScreen &c : allChoices()) {
        const story::Click &click = c.choice->click;
        if (click.isDeadEnd() || click.notePage <= 0)
            continue;
        // The page has to answer the marks in the new text and those in the captions of the target
        // screen, since both are on show with it. Two marks in the text and one in a caption call
        // for a page of three notes.
        int markers = markersIn(click.text);
        if (const Screen *target = click.target) {
            for (const Choice &shown : target->choices)
                markers += markersIn(shown.caption);
        }
        rows.push_back({std::string(c.choice->name), click.notePage, markers});
    }
    for (const Row &row : rows) {
        const check::Context context(row.button + ", page " + std::to_string(row.page));
        CHECK(row.page >= 1 && row.page <= story::kNotePageCount);
        // Continuation lines do not count as notes. Each row is held to its page by itself, so a
        // page set by two clicks must suit both.
        CHECK_EQ(static_cast<int>(notesOf(row.page).size()), row.markers);
    }
}

TEST_CASE("markers only where a page is set")
{
    // A marker is only worth writing where a page of notes answers it.
    for (const ChoiceOnScreen &c : allChoices()) {
        const story::Click &click = c.choice->click;
        const check::Context context(std::string(c.choice->name));
        // Placed before the skip below so that it covers the dead ends, whose message is their
        // whole text.
        CHECK(markersIn(click.message) == 0);
        if (click.isDeadEnd() || click.notePage > 0)
            continue;
        CHECK(markersIn(click.text) == 0);
        // Captions are looked at only when the click changes screens. With the other swaps the
        // target is the screen the player is already on, as the test of transitions demands.
        if (const Screen *target = click.target; target && click.swap == story::Swap::Screens) {
            for (const Choice &shown : target->choices)
                CHECK_MESSAGE(markersIn(shown.caption) == 0, std::string(shown.name));
        }
    }
    CHECK(story::notePage(0).empty());
    CHECK(story::notePage(-1).empty());
    CHECK(story::notePage(story::kNotePageCount + 1).empty());
}

TEST_CASE("notes pages are numbered lines")
{
    for (int page = 1; page <= story::kNotePageCount; ++page) {
        const check::Context context("page " + std::to_string(page));
        const std::string_view text = story::notePage(page);
        CHECK(text.find('\n') == std::string_view::npos);
        // A trailing "\r" would give pageLines an empty last line, and notesOf would then count it
        // as a continuation of the last note.
        CHECK(!text.ends_with('\r'));
        const std::vector<std::string_view> lines = pageLines(page);
        CHECK_EQ(lines.front(), "ПРИМЕЧАНИЯ:");
        const std::vector<Note> notes = notesOf(page);
        CHECK(!notes.empty());
        for (std::size_t i = 0; i < notes.size(); ++i) {
            // Numbers must run from 1 without gaps or repeats: the note at index 0 is 1, the next
            // is 2.
            CHECK_EQ(notes[i].number, static_cast<int>(i) + 1);
            // numberedNote accepts any character after the first space, so "1:  " would pass there
            // with a single space as its text.
            CHECK(notes[i].text.find_first_not_of(' ') != std::string_view::npos);
        }
        // Every line after the header is a note or a continuation of one.
        CHECK(lines.size() > 1 && numberedNote(lines[1]));
    }
}

TEST_CASE("notes pages keep their irregularities")
{
    int continuations = 0;
    for (int page = 1; page <= story::kNotePageCount; ++page) {
        for (const Note &note : notesOf(page)) {
            const check::Context context("page " + std::to_string(page) + ", note " + std::to_string(note.number));
            continuations += note.continuations;
            const bool fullStop = page == 15 && note.number == 3;
            CHECK_EQ(note.separator, fullStop ? '.' : ':');
            const bool apostrophe = page == 10 && note.number == 1;
            // Checked in both directions: the one named note must have its "^", and no other note
            // may have any.
            CHECK_EQ(note.text.find('^') != std::string_view::npos, apostrophe);
        }
    }
    CHECK_EQ(continuations, 2);
    // Page 10's own "^" stands in place of an apostrophe, between two letters.
    const std::string_view quote = notesOf(10).front().text;
    const std::size_t apostrophe = quote.find('^');
    // Whole characters are compared because a Cyrillic letter takes two bytes, and the byte next
    // to the "^" alone would not tell a letter.
    CHECK(apostrophe != std::string_view::npos && apostrophe > 0
          && isLetter(lastCharacter(quote.substr(0, apostrophe)))
          && isLetter(firstCharacter(quote.substr(apostrophe + 1))));
    // Together with the total of 2 above, this line and the next fix where both continuations are:
    // the first note of page 5 and the second note of page 6.
    CHECK_EQ(notesOf(5).front().continuations, 1);
    CHECK_EQ(notesOf(6).at(1).continuations, 1);
    // Jean's question about the ladder is answered the same from both sides.
    CHECK_EQ(notesOf(13).front().text, notesOf(9).at(4).text);
}

TEST_CASE("every text has its record")
{
    std::map<std::string_view, int> records;
    for (const ExpectedText *expected : allExpected())
        ++records[expected->button];
    // The lookup by [] adds a missing name with a count of 0, so after this loop the map holds
    // every choice, including the restart and the one that borrows.
    for (const ChoiceOnScreen &c : allChoices()) {
        const bool borrowed = story::handlerLender(*c.screen, *c.choice) != nullptr;
        CHECK_MESSAGE(records[c.choice->name] == (borrowed ? 0 : 1), std::string(c.choice->name));
    }
    // Since every choice is in the map by now, a larger size means a record names a button the
    // story does not have: one such record among 118 choices makes 119.
    CHECK_EQ(records.size(), allChoices().size());
}

TEST_CASE("texts have their shape")
{
    for (const ExpectedText *expected : allExpected()) {
        const check::Context context(std::string(expected->button));
        const std::vector<std::string_view> text = textOf(expected->button);
        CHECK_EQ(static_cast<int>(text.size()), expected->paragraphs);

        std::vector<int> markers, dialogue;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Notes the paragraph's number, from 1, once for each mark, so a third paragraph with
            // two marks gives 3, 3. The record must list its marks in the same reading order.
            for (int m = markersIn(text[i]); m > 0; --m)
                markers.push_back(static_cast<int>(i) + 1);
            if (text[i].starts_with("- "))
                dialogue.push_back(static_cast<int>(i) + 1);
        }
        std::vector<int> expectedMarkers;
        for (const tests::Mark &mark : expected->markers)
            expectedMarkers.push_back(mark.paragraph);
        CHECK_EQ(markers, expectedMarkers);
        CHECK_EQ(dialogue, expected->dialogue);

        // Each mark exactly where the story fixes it, in order within its paragraph.
        std::size_t next = 0;
        // `next` runs on across paragraphs, pairing the nth mark of the text with the nth of the
        // record. Its bound stops the loops when the text has more marks than the record; the
        // comparison above has already reported that.
        for (std::size_t i = 0; i < text.size() && next < expected->markers.size(); ++i) {
            const std::string_view paragraph = text[i];
            for (std::size_t at = paragraph.find('^'); at != std::string_view::npos && next < expected->markers.size();
                 at = paragraph.find('^', at + 1)) {
                const std::string fault = misplacedMark(paragraph, at, expected->markers[next++]);
                // The excerpt is measured in bytes: up to 60 before the mark and 9 after it. A
                // mark at 100 gives bytes 40 to 109, one at 5 starts from 0; substr shortens it
                // where the paragraph ends.
                const std::size_t from = at > 60 ? at - 60 : 0;
                CHECK_MESSAGE(fault.empty(), "paragraph " + std::to_string(i + 1) + ": the mark " + fault
                                                 + ": ..." + std::string(paragraph.substr(from, at + 10 - from)));
            }
        }

        // A quote must be a whole paragraph, while an ending below need only close one.
        for (std::string_view quote : expected->quotes)
            CHECK_MESSAGE(std::find(text.begin(), text.end(), quote) != text.end(), std::string(quote));
        for (std::string_view ending : expected->endings) {
            CHECK_MESSAGE(std::any_of(text.begin(), text.end(),
                                      [&](std::string_view p) { return p.ends_with(ending); }),
                          std::string(ending));
        }
    }
}

TEST_CASE("misplaced marks are caught")
{
    // The check above must see a mark that an edit has moved, however slightly.
    const struct {
        const char *name, *paragraph, *word;
        bool inPlace;
    } rows[] = {
        {"at the end", "Его никто и не таранил.^", "", true},
        {"at the end, moved before the full stop", "Его никто и не таранил^.", "", false},
        {"at the end, after an exclamation", "Люди кругом спят!^", "", true},
        {"at the end, moved onto a word", "Было солнце^. Оно сияло.", "", false},
        {"after its word", "Первым было солнце^. Оно сияло.", "солнце", true},
        {"after its word, before a dash", "Дуло пушки^ - торчало.", "пушки", true},
        {"after its word, moved past the full stop", "Первым было солнце.^ Оно сияло.", "солнце", false},
        {"after its word, moved to the paragraph's end", "Первым было солнце. Оно сияло.^", "солнце", false},
        {"after its word, moved onto another word", "Первым^ было солнце. Оно сияло.", "солнце", false},
        {"after its word, ending a bare paragraph", "Первым было солнце^", "солнце", false},
        {"after the end of a longer word", "Первым был подсолнце^.", "солнце", false},
        {"inside a word", "Первым было солнце^чко.", "солнце", false},
        {"after an exclamation that ends the line", "- Люди! Вас обманывают!^", "обманывают!", true},
        {"after a question", "- А к какому концу?^ - спросил он.", "концу?", true},
    };
    for (const auto &row : rows) {
        const check::Context context(row.name);
        const std::string_view paragraph = row.paragraph;
        const std::string_view word = row.word;
        // An empty word in the table selects the end-of-paragraph rule. The paragraph number is 1
        // throughout because misplacedMark does not read it.
        const tests::Mark mark = word.empty() ? tests::markAtEnd(1) : tests::markAfter(1, word);
        // Only the verdict is compared, not the wording of the reason. "Первым было солнце^"
        // follows its word correctly and fails only at the last step: the mark ends the paragraph
        // without "!", "?" or "..." before it.
        CHECK_EQ(misplacedMark(paragraph, paragraph.find('^'), mark).empty(), row.inPlace);
    }
}

TEST_CASE("caption marks end their captions")
{
    // A caption's mark is always its last character, and only these four carry one.
    std::vector<std::string_view> marked;
    for (const ChoiceOnScreen &c : allChoices()) {
        const std::string_view caption = c.choice->caption;
        if (markersIn(caption) == 0)
            continue;
        const check::Context context(std::string(c.choice->name));
        marked.push_back(c.choice->name);
        CHECK(markersIn(caption) == 1 && caption.ends_with('^'));
    }
    // The names are compared in table order, so moving a screen or a choice can call for
    // reordering this list.
    CHECK_EQ(marked, (std::vector<std::string_view>{"Button1Var1Front", "ButtonJeanSklad1Var4",
                                                    "ButtonJeanSklad3Var1", "ButtonJeanSklad4Var1"}));
}

TEST_CASE("shared passages are written once")
{
    const struct {
        const char *name, *first;
        // The starting paragraphs count from 1. The first row compares paragraphs 3 to 12 of one
        // text with 2 to 11 of the other.
        int firstFrom;
        const char *second;
        int secondFrom, count;
    } rows[] = {
        {"the doctor, after the sleep", "Button1StartVar2", 3, "Button1StartVar3", 2, 10},
        {"the doctor, after the stare", "Button1StartVar2", 3, "Button1Var11", 2, 10},
        {"the alarm at the door", "Button12VarDoor", 1, "Button12OtvOut", 1, 1},
        {"footsteps in the corridor", "Button10Zal1VarRight", 1, "Button10Zal1VarLeft", 1, 1},
        {"caught in the last hall", "Button10Zal5VarLeft", 1, "Button10Zal5VarRight", 1, 1},
        {"the run for the exit", "Button1BedThrow", 2, "Button1BedTaran", 2, 1},
        {"the hero chosen", "Button2ChooseJean", 1, "Button2ChooseVasya", 1, 1},
        {"the answer to Jean", "ButtonVasyaStartCamera1", 3, "ButtonVasyaStartCamera2", 1, 9},
        {"the call through the camera", "ButtonJeanSklad4Var5", 14, "ButtonVasyaBunker2Var3", 5, 9},
    };
    for (const auto &row : rows) {
        const check::Context context(row.name);
        const auto a = textOf(row.first);
        const auto b = textOf(row.second);
        // One less than the start plus the count is the number of paragraphs needed: 3 - 1 + 10 =
        // 12, with indices 2 to 11 read below. Both lengths are required before the loop indexes
        // them.
        REQUIRE(a.size() >= std::size_t(row.firstFrom - 1 + row.count));
        REQUIRE(b.size() >= std::size_t(row.secondFrom - 1 + row.count));
        for (int i = 0; i < row.count; ++i) {
            const std::string_view pa = a[std::size_t(row.firstFrom - 1 + i)];
            const std::string_view pb = b[std::size_t(row.secondFrom - 1 + i)];
            // The very same characters in memory, not a copy that may drift apart.
            CHECK_MESSAGE(pa.data() == pb.data() && pa.size() == pb.size(), std::string(pa));
        }
    }
}

TEST_CASE("texts fit the code page")
{
    std::vector<std::string_view> texts;
    for (const ChoiceOnScreen &c : allChoices()) {
        texts.push_back(c.choice->caption);
        // Choices without such a caption add an empty text, which passes the checks below; that is
        // why emptiness is tested separately, on paragraphs alone.
        texts.push_back(c.choice->click.gameOverCaption);
        texts.push_back(c.choice->click.message);
        for (std::string_view p : textOf(c.choice->name))
            texts.push_back(p);
    }
    for (std::string_view p : textOf(story::kGameOverButton))
        texts.push_back(p);
    for (std::string_view text : texts) {
        const check::Context context{std::string(text)};
        const std::optional<char32_t> bad = tests::firstNotInCp1251(text);
        CHECK_MESSAGE(!bad, "U+" + std::to_string(static_cast<unsigned long>(bad.value_or(0))));
        // Each paragraph and caption is a single line; "\r" has a meaning only in the notes pages,
        // where it separates lines.
        CHECK(text.find('\n') == std::string_view::npos && text.find('\r') == std::string_view::npos);
        // Leading spaces may centre a line; nothing trails.
        CHECK(!text.ends_with(' ') && !text.starts_with('\t'));
    }
    for (const ChoiceOnScreen &c : allChoices()) {
        for (std::string_view p : textOf(c.choice->name))
            CHECK_MESSAGE(!p.empty(), std::string(c.choice->name));
    }
    // The pages are checked apart from the other texts because their "\r" separators would fail
    // the line break check.
    for (int page = 1; page <= story::kNotePageCount; ++page)
        CHECK_MESSAGE(!tests::firstNotInCp1251(story::notePage(page)), "page " + std::to_string(page));
    // A character outside the code page is caught, a Cyrillic one is not.
    CHECK(tests::firstNotInCp1251("ПРИМЕЧАНИЯ: «ёж» №1 …") == std::nullopt);
    CHECK(tests::firstNotInCp1251("ç") == std::optional<char32_t>(U'ç'));
    // A lead byte with nothing after it is broken UTF-8 and must be reported as such, not taken
    // for the end of the text.
    CHECK(tests::firstNotInCp1251("\xD0") == std::optional<char32_t>(tests::Utf8Reader::kBroken));
}

QUELLMARK_TEST_MAIN
