// quellmark-text played through a pipe, as a script plays it, and checked
// answer by answer against the engine run here on a window that records
// what it is told: each answer's output must show the new narrative
// paragraph for paragraph, the message of a dead end or the notes page
// whole, and the choices now visible, numbered by their slot with their
// captions, «*» after them.
//
// The roads: one through a dead end, «*» with a page and without one,
// transitions into GAME OVER and the restart; then every state the story
// can reach, by its shortest road, with «*» pressed there.
//
// The expectations come from engineRoad(). A trace of the engine's states
// and clicks written to a file (every state's road, narrative, visible
// buttons and captions; every click's message) can take its place: read
// each state's road and the clicks from it into the same Step list, and
// compare the printed texts by the trace's fingerprints (narrativeText and
// the box are kept whole here so that a failure shows the words).
#include "engine/screen_engine.h"
#include "tests/check.h"
#include "tests/fake_view.h"
#include "tests/story_walk.h"
#include "text/tests/run_program.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

using namespace quellmark;
using namespace quellmark::text::tests;
using quellmark::tests::Road;

namespace {

constexpr std::string_view kChoicePrompt = "Ваш выбор (";
constexpr std::string_view kClosePrompt = "-- закрыть: Enter --";
constexpr std::string_view kNoNotes = "К этому месту примечаний нет.";
const std::string kBoxHeader = "── " + std::string(kApplicationTitle) + " ──";

// The fake window, counting what the engine writes to it.
class RecordingView : public quellmark::tests::FakeView {
public:
    int writes = 0;

    void showNarrative(const NarrativeText &narrative) override
    {
        ++writes;
        FakeView::showNarrative(narrative);
    }
    void setButtonCaption(ControlIndex button, std::string_view caption, std::string_view name) override
    {
        ++writes;
        FakeView::setButtonCaption(button, caption, name);
    }
    void setButtonVisible(ControlIndex button, bool visible) override
    {
        ++writes;
        FakeView::setButtonVisible(button, visible);
    }
    void showMessage(std::string_view text) override
    {
        ++writes;
        FakeView::showMessage(text);
    }
};

using Choices = std::vector<std::pair<int, std::string>>;   // slot, caption

// What one answer brings on the screen (the first: what start-up does).
struct Step {
    std::string answer;                   // the line typed
    std::vector<std::string> narrative;   // empty: no new narrative
    std::string message;                  // empty: no box
    bool nothingNew = false;              // the press wrote nothing at all
    Choices choices;                      // empty while a box is open
    bool notesKey = false;                // «*» offered with the choices
};

// The choices and «*» as the window shows them now.
void showChoices(Step &step, const RecordingView &view, std::span<const Control> roster)
{
    for (ControlIndex i = 0; i < roster.size(); ++i) {
        if (roster[i].isNotes())
            step.notesKey = view.isVisible(i);
        else if (view.isVisible(i))
            step.choices.emplace_back(roster[i].choice->slot, view.caption(i));
    }
    std::sort(step.choices.begin(), step.choices.end());
}

// The steps of `road` (control names) as the engine plays them.
std::vector<Step> engineRoad(const Road &road)
{
    RecordingView view;
    ScreenEngine engine(story::theStory(), view);
    view.build(engine.controls());
    const std::span<const Control> roster = engine.controls();
    engine.start();
    std::vector<Step> steps(1);
    steps.back().narrative = view.narrative();
    showChoices(steps.back(), view, roster);
    for (const std::string &name : road) {
        const Control *control = findControl(roster, name);
        const auto button = static_cast<ControlIndex>(control - roster.data());
        const std::size_t messages = view.messages.size();
        view.writes = 0;
        const AfterClick after = engine.press(button);
        Step step;
        step.answer = control->isNotes() ? std::string(control->caption) : std::to_string(control->choice->slot);
        if (!after.announcement.empty())
            step.narrative = view.narrative();
        step.nothingNew = view.writes == 0;
        if (view.messages.size() > messages) {
            step.message = view.messages.back();
            steps.push_back(step);
            step = Step();   // an empty line, Enter, closes the box
        }
        showChoices(step, view, roster);
        steps.push_back(step);
    }
    return steps;
}

// One answer's output, read back from the transcript.
struct Shown {
    std::vector<std::string> paragraphs;
    std::string message;
    bool box = false;
    Choices choices;
    bool notesKey = false;
};

Shown parse(const std::vector<std::string> &lines)
{
    Shown shown;
    std::string block;
    auto endBlock = [&] {
        if (!block.empty())
            shown.paragraphs.push_back(std::exchange(block, {}));
    };
    const std::string notesLine = "  " + std::string(kNotesCaption) + " — " + std::string(kNotesAccessibleName);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        const std::size_t dot = line.find(". ");
        if (line == kBoxHeader) {
            endBlock();
            shown.box = true;
            for (std::size_t k = i + 1; k < lines.size(); ++k)
                shown.message += (k > i + 1 ? "\n" : "") + lines[k];
            break;
        } else if (line == notesLine) {
            shown.notesKey = true;
        } else if (line.starts_with("  ") && dot != std::string::npos && dot > 2 && dot < 5
                   && line.find_first_not_of("0123456789", 2) == dot) {
            shown.choices.emplace_back(std::stoi(line.substr(2, dot - 2)), line.substr(dot + 2));
        } else if (line.empty()) {
            endBlock();
        } else {
            block += (block.empty() ? "" : "\n") + line;
        }
    }
    endBlock();
    return shown;
}

// The transcript cut at its prompts: what start-up wrote, then what each
// answer brought, each part with the prompt that ends it.
struct Part {
    std::vector<std::string> lines;
    std::string prompt;   // empty: the transcript ended without one
};

std::vector<Part> answers(const std::string &out)
{
    std::vector<Part> parts(1);
    for (const std::string &line : linesOf(out)) {
        if (line.starts_with(kChoicePrompt) || line == kClosePrompt) {
            parts.back().prompt = line;
            parts.emplace_back();
        } else {
            parts.back().lines.push_back(line);
        }
    }
    return parts;
}

// The keys a choices' prompt offers: «Ваш выбор (1–3, 5 или *):» offers
// 1, 2, 3, 5 and *.
std::vector<std::string> keysOffered(std::string_view prompt)
{
    std::vector<std::string> keys;
    if (!prompt.starts_with(kChoicePrompt) || !prompt.ends_with("):"))
        return keys;
    std::string list(prompt.substr(kChoicePrompt.size(), prompt.size() - kChoicePrompt.size() - 2));
    for (const std::string_view separator : {", ", " или "}) {
        for (std::size_t at; (at = list.find(separator)) != std::string::npos;)
            list.replace(at, separator.size(), "|");
    }
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find('|', start), list.size());
        const std::string key = list.substr(start, end - start);
        const std::size_t dash = key.find("–");
        if (dash != std::string::npos) {
            for (int slot = std::stoi(key.substr(0, dash)); slot <= std::stoi(key.substr(dash + 3)); ++slot)
                keys.push_back(std::to_string(slot));
        } else {
            keys.push_back(key);
        }
        start = end + 1;
    }
    return keys;
}

void playAndCompare(const Road &road)
{
    const check::Context context("road " + quellmark::tests::roadText(road));
    const std::vector<Step> steps = engineRoad(road);
    std::string input;
    for (std::size_t i = 1; i < steps.size(); ++i)
        input += steps[i].answer + "\n";
    const Run run = runProgram({.input = input});
    CHECK_EQ(run.exitCode, 0);
    CHECK_EQ(run.err, "");
    CHECK_MESSAGE(run.out.find('\x1b') == std::string::npos, "a pipe gets no escape sequences");
    const std::vector<Part> parts = answers(run.out);
    // Every answer was asked for, and the game waited once more at the end.
    REQUIRE_EQ(parts.size(), steps.size() + 1);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step &step = steps[i];
        const check::Context where(i == 0 ? std::string("start-up") : "answer " + std::to_string(i) + " «" + step.answer + "»");
        const Shown shown = parse(parts[i].lines);
        if (step.nothingNew)
            CHECK_EQ(shown.paragraphs, std::vector<std::string>{std::string(kNoNotes)});
        else
            CHECK_EQ(shown.paragraphs, step.narrative);
        CHECK_EQ(shown.box, !step.message.empty());
        CHECK_EQ(shown.message, step.message);
        CHECK_EQ(shown.choices, step.choices);
        CHECK_EQ(shown.notesKey, step.notesKey);
        // The prompt names the keys the screen offers, or asks to close the box.
        if (step.choices.empty()) {
            CHECK_EQ(parts[i].prompt, kClosePrompt);
        } else {
            std::vector<std::string> keys;
            for (const auto &[slot, caption] : step.choices)
                keys.push_back(std::to_string(slot));
            if (step.notesKey)
                keys.emplace_back(kNotesCaption);
            CHECK_EQ(keysOffered(parts[i].prompt), keys);
        }
    }
}

} // namespace

TEST_CASE("a road through a dead end, the notes, GAME OVER and the restart")
{
    playAndCompare({"Button1", "Button5", "Button2", "Button5", "Button1StartVar2", "Button5",
                    "Button1Var1Left", "Button1Var1Right", "ButtonGameOver", "Button3"});
}

TEST_CASE("every state the story reaches, with its notes")
{
    const std::vector<quellmark::tests::ReachedState> states = quellmark::tests::reachableStates();
    REQUIRE(states.size() > 1);
    bool longerCaption = false;
    for (const quellmark::tests::ReachedState &state : states) {
        longerCaption |= state.state.gameOverCaption != story::kGameOverCaption;
        Road road = state.road;
        road.push_back(std::string(kNotesButton));
        playAndCompare(road);
        // The restart from every state that offers it.
        if (state.state.visible.at(std::string(story::kGameOverButton))) {
            road.push_back(std::string(story::kGameOverButton));
            playAndCompare(road);
        }
    }
    CHECK_MESSAGE(longerCaption, "some road changes the GAME OVER caption");
}

QUELLMARK_TEST_MAIN
