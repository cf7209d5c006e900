// quellmark-text played through a pipe, as a script plays it, and held to
// the engine's conformance trace (tests/trace.txt, engine/trace.h), the one
// every edition is held to: each answer's output must show the narrative
// of the state the trace says the click leads to (where the trace reads a
// new one out), the message it opens, or, where the click writes nothing,
// one line saying so; and then the state's visible choices, numbered by
// their slot with their captions, «*» after them, under a prompt that
// offers exactly those keys. Narratives and messages are compared by the
// trace's digest and first words; what the terminal has no place for (the
// announcement, the keyboard focus) is left out.
//
// The roads: one through a dead end, «*» with a page and without one,
// transitions into GAME OVER and the restart; then every click of the
// trace, each state's own clicks played in one run after its road.
#include "committed_trace.h"
#include "engine/controls.h"
#include "engine/trace.h"
#include "tests/check.h"
#include "text/tests/run_program.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace quellmark;
using namespace quellmark::text::tests;
using Road = std::vector<std::string>;   // buttons clicked, by control name

namespace {

constexpr std::string_view kChoicePrompt = "Ваш выбор (";
constexpr std::string_view kClosePrompt = "-- закрыть: Enter --";
constexpr std::string_view kNoNotes = "К этому месту примечаний нет.";
const std::string kBoxHeader = "── " + std::string(kApplicationTitle) + " ──";

// ---- The committed trace, read -------------------------------------------
struct TraceState {
    Road road;
    std::string narrative;                      // digest «first words»
    std::vector<std::string> buttons;           // visible, "*" among them
    std::map<std::string, std::string> captions;   // where not the button's own
};

struct TraceClick {
    std::size_t to = 0;
    std::string message;   // digest «first words»; empty: no box
    bool readOut = false;  // a new narrative was written and read out
};

struct Trace {
    std::size_t start = 0;
    std::vector<TraceState> states;
    std::vector<std::pair<std::size_t, std::string>> clicks;   // in the trace's order
    std::map<std::pair<std::size_t, std::string>, TraceClick> click;
};

Trace readTrace(std::string_view text)
{
    Trace trace;
    std::istringstream in{std::string(text)};
    TraceClick *current = nullptr;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string word, rest;
        words >> word;
        std::getline(words >> std::ws, rest);
        if (word == "start") {
            trace.start = std::stoul(rest.substr(3));   // "-> N"
        } else if (word == "state") {
            trace.states.emplace_back();
            current = nullptr;
        } else if (word == "click") {
            std::istringstream parts(rest);
            std::size_t from = 0, to = 0;
            std::string button, arrow;
            parts >> from >> button >> arrow >> to;
            trace.clicks.emplace_back(from, button);
            current = &trace.click[{from, button}];
            current->to = to;
        } else if (current && word == "message") {
            current->message = rest;
        } else if (current && word == "announce") {
            current->readOut = true;
        } else if (!current && !trace.states.empty()) {
            TraceState &state = trace.states.back();
            std::istringstream items(rest);
            if (word == "road" && rest != "-")
                for (std::string button; items >> button;)
                    state.road.push_back(button);
            else if (word == "narrative")
                state.narrative = rest;
            else if (word == "buttons")
                for (std::string button; items >> button;)
                    state.buttons.push_back(button);
            else if (word == "caption")   // caption NAME «text»
                state.captions[rest.substr(0, rest.find(' '))] =
                    rest.substr(rest.find("«") + 2, rest.rfind("»") - rest.find("«") - 2);
        }
    }
    return trace;
}

using Choices = std::vector<std::pair<int, std::string>>;   // slot, caption

// What one answer brings on the screen (the first: what start-up does).
struct Step {
    std::string answer;      // the line typed
    std::string narrative;   // digest «first words»; empty: no new narrative
    std::string message;     // digest «first words»; empty: no box
    bool nothingNew = false; // the press wrote nothing at all
    Choices choices;         // empty while a box is open
    bool notesKey = false;   // «*» offered with the choices
};

// The choices and «*» of `state`, as the window shows them.
void showChoices(Step &step, const TraceState &state, const std::vector<Control> &roster)
{
    for (const std::string &name : state.buttons) {
        const Control &control = *findControl(roster, name);
        const auto own = state.captions.find(name);
        if (control.isNotes())
            step.notesKey = true;
        else
            step.choices.emplace_back(control.choice->slot,
                                      own == state.captions.end() ? std::string(control.caption) : own->second);
    }
    std::sort(step.choices.begin(), step.choices.end());
}

// The steps of `road` (control names) as the trace tells them; each click
// played is added to `played`.
std::vector<Step> traceRoad(const Trace &trace, const Road &road, std::set<std::pair<std::size_t, std::string>> &played)
{
    const std::vector<Control> roster = controls(story::theStory());
    std::size_t state = trace.start;
    std::vector<Step> steps(1);
    steps.back().narrative = trace.states.at(state).narrative;
    showChoices(steps.back(), trace.states.at(state), roster);
    for (const std::string &name : road) {
        const Control *control = findControl(roster, name);
        const TraceClick &click = trace.click.at({state, name});
        played.insert({state, name});
        Step step;
        step.answer = control->isNotes() ? std::string(control->caption) : std::to_string(control->choice->slot);
        if (click.readOut)
            step.narrative = trace.states.at(click.to).narrative;
        step.nothingNew = !click.readOut && click.message.empty();
        if (!click.message.empty()) {
            step.message = click.message;
            steps.push_back(step);
            step = Step();   // an empty line, Enter, closes the box
        }
        showChoices(step, trace.states.at(click.to), roster);
        steps.push_back(step);
        state = click.to;
    }
    return steps;
}

std::string joinedLines(const std::vector<std::string> &paragraphs)
{
    std::string text;
    for (const std::string &paragraph : paragraphs)
        text += (text.empty() ? "" : "\n") + paragraph;
    return text;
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

void playAndCompare(const Trace &trace, const Road &road, std::set<std::pair<std::size_t, std::string>> &played)
{
    std::string roadText;
    for (const std::string &button : road)
        roadText += " " + button;
    const check::Context context("road:" + (roadText.empty() ? std::string(" -") : roadText));
    const std::vector<Step> steps = traceRoad(trace, road, played);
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
            CHECK_EQ(shown.paragraphs.empty() ? std::string() : digestAndWords(joinedLines(shown.paragraphs)),
                     step.narrative);
        CHECK_EQ(shown.box, !step.message.empty());
        CHECK_EQ(shown.box ? digestAndWords(shown.message) : std::string(), step.message);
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
    const Trace trace = readTrace(kCommittedTrace);
    std::set<std::pair<std::size_t, std::string>> played;
    playAndCompare(trace, {"Button1", "Button5", "Button2", "Button5", "Button1StartVar2", "Button5",
                           "Button1Var1Left", "Button1Var1Right", "ButtonGameOver", "Button3"},
                   played);
}

TEST_CASE("every click of the trace")
{
    const Trace trace = readTrace(kCommittedTrace);
    REQUIRE(trace.states.size() > 1);
    std::set<std::pair<std::size_t, std::string>> played;
    // Each state's road, then the clicks that leave it where it is (dead
    // ends, «*», a narrative rewritten in place) one after another.
    for (std::size_t state = 0; state < trace.states.size(); ++state) {
        Road road = trace.states[state].road;
        for (const auto &[from, button] : trace.clicks) {
            if (from == state && trace.click.at({from, button}).to == state)
                road.push_back(button);
        }
        playAndCompare(trace, road, played);
    }
    // Each click that leads elsewhere and no road took, on its own.
    for (const auto &[from, button] : trace.clicks) {
        if (played.count({from, button}))
            continue;
        Road road = trace.states[from].road;
        road.push_back(button);
        playAndCompare(trace, road, played);
    }
    CHECK_EQ(played.size(), trace.clicks.size());
    bool longerCaption = false;
    for (const TraceState &state : trace.states)
        longerCaption |= !state.captions.empty();
    CHECK_MESSAGE(longerCaption, "some road changes a caption");
}

QUELLMARK_TEST_MAIN
