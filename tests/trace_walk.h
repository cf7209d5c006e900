// An edition's window held to the engine's conformance trace (engine/trace.h,
// committed as tests/trace.txt): the walk replays every state's road and
// every click of the committed trace on real windows, writes down what each
// window showed in the trace's own words, and the two texts must be the
// same. An edition's test only says how to drive and read its window.
#pragma once

#include "engine/spoken.h"
#include "engine/trace.h"
#include "story/story.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace quellmark::tests {

// A window of the edition under test, as a player finds it: shown, with the
// keyboard where start-up put it.
class TracedWindow {
public:
    virtual ~TracedWindow() = default;
    // Gives the keyboard to the visible button of this name and presses it
    // as a player would, a box it opens closed again.
    virtual void press(std::string_view button) = 0;
    // A click on the way to a state, or to read the notes, where only what
    // it shows counts: an edition may make it cheaper than press().
    virtual void click(std::string_view button) { press(button); }
    // The panel's text, paragraphs joined by "\n".
    virtual std::string narrative() = 0;
    // The control names of the visible buttons, "*" among them, in the
    // roster's order.
    virtual std::vector<std::string> visibleButtons() = 0;
    virtual std::string caption(std::string_view button) = 0;
    // What the boxes said and what was read out since last asked (a box's
    // text with "\n" line breaks).
    virtual std::vector<std::string> takeMessages() = 0;
    virtual std::vector<std::string> takeAnnouncements() = 0;
    // The control name of the control with the keyboard focus ("" for none).
    virtual std::string focused() = 0;
};

struct TracedEdition {
    const story::Story &story;
    std::vector<std::string> roster;   // control names in the roster's order
    std::vector<std::string> captions;   // each button's own caption
    std::string notesButton;
    // A new window of the edition, started.
    std::function<std::unique_ptr<TracedWindow>()> open;
};

namespace trace_detail {

inline std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> all;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        all.push_back(line);
    return all;
}

inline std::vector<std::string> words(std::string_view line)
{
    std::vector<std::string> all;
    std::istringstream in{std::string(line)};
    for (std::string word; in >> word;)
        all.push_back(word);
    return all;
}

} // namespace trace_detail

// The trace of `edition`'s windows, walked along the states and clicks of
// `committed`. Equal to `committed` when the edition conforms. One window
// goes from state to state by the trace's own clicks (through GAME OVER and
// the restart where that is the way); a new one is opened only where no
// click leads on (the end of the story).
inline std::string tracedEdition(const TracedEdition &edition, const std::string &committed)
{
    using namespace trace_detail;
    struct StateLine {
        std::string number;
        std::vector<std::string> road;
        std::string text;   // the lines after the road
    };
    struct ClickLine {
        std::string from, button, to;
    };
    std::vector<StateLine> states;
    std::vector<ClickLine> clicks;
    bool inState = false;   // the lines that follow belong to a state
    for (const std::string &line : lines(committed)) {
        const std::vector<std::string> w = words(line);
        if (!line.starts_with("  ")) {
            inState = w.size() == 2 && w[0] == "state";
            if (inState)
                states.push_back({w[1], {}, {}});
            else if (w.size() == 5 && w[0] == "click")
                clicks.push_back({w[1], w[2], w[4]});
        } else if (inState && w[0] == "road") {
            if (w.size() > 1 && w[1] != "-")
                states.back().road.assign(w.begin() + 1, w.end());
        } else if (inState) {
            states.back().text += line + "\n";
        }
    }
    std::map<std::string, std::string> numbers;   // what a state shows: its number
    std::map<std::string, const StateLine *> byNumber;
    for (const StateLine &state : states) {
        numbers.try_emplace(state.text, state.number);
        byNumber[state.number] = &state;
    }
    const auto numberOf = [&numbers](const std::string &text) {
        const auto found = numbers.find(text);
        return found == numbers.end() ? std::string("?") : found->second;
    };
    std::map<std::string, std::vector<const ClickLine *>> clicksFrom;
    for (const ClickLine &click : clicks)
        clicksFrom[click.from].push_back(&click);

    std::map<std::string, std::string> notesPages;   // a page's digest: its number
    for (int page = 1; !edition.story.notePage(page).empty(); ++page)
        notesPages[textDigest(plainLines(edition.story.notePage(page)))] = std::to_string(page);

    // What a window shows, as the lines under "state N" after its road.
    const auto shown = [&](TracedWindow &window) {
        std::string text = "  narrative " + digestAndWords(window.narrative()) + "\n  buttons";
        for (const std::string &button : window.visibleButtons())
            (text += ' ') += button;
        window.click(edition.notesButton);
        const std::vector<std::string> notes = window.takeMessages();
        const auto page = notes.size() == 1 ? notesPages.find(textDigest(notes[0])) : notesPages.end();
        text += "\n  notes " + (notes.empty() ? std::string("0") : page != notesPages.end() ? page->second : "?")
                + "\n";
        for (std::size_t i = 0; i < edition.roster.size(); ++i) {
            if (const std::string caption = window.caption(edition.roster[i]); caption != edition.captions[i])
                text += "  caption " + edition.roster[i] + " «" + caption + "»\n";
        }
        return text;
    };
    const auto followUp = [](TracedWindow &window) {
        std::string text;
        for (const std::string &message : window.takeMessages())
            text += "  message " + digestAndWords(message) + "\n";
        for (const std::string &spoken : window.takeAnnouncements())
            text += "  announce " + textDigest(spoken) + "\n";
        if (const std::string focus = window.focused(); !focus.empty())
            text += "  focus " + focus + "\n";
        return text;
    };

    std::unique_ptr<TracedWindow> window = edition.open();
    const std::string startUp = followUp(*window);
    std::string at = numberOf(shown(*window));   // the state the window shows
    std::string trace = "start -> " + at + "\n" + startUp;
    // The shortest way by the trace's clicks from the state the window shows
    // to `target`; from a new window by the state's road where there is none.
    const auto goTo = [&](const std::string &target) {
        std::map<std::string, std::pair<std::string, std::string>> cameFrom;   // state: (state, button)
        std::deque<std::string> queue{at};
        cameFrom[at] = {};
        while (!queue.empty() && !cameFrom.count(target)) {
            const std::string here = queue.front();
            queue.pop_front();
            for (const ClickLine *click : clicksFrom[here]) {
                if (cameFrom.try_emplace(click->to, here, click->button).second)
                    queue.push_back(click->to);
            }
        }
        std::vector<std::string> way;
        if (cameFrom.count(target)) {
            for (std::string state = target; state != at; state = cameFrom[state].first)
                way.insert(way.begin(), cameFrom[state].second);
        } else {
            window = edition.open();
            way = byNumber.at(target)->road;
        }
        for (const std::string &button : way)
            window->click(button);
        window->takeMessages();
        window->takeAnnouncements();
        at = target;
    };

    for (const StateLine &state : states) {
        goTo(state.number);
        std::string road;
        for (const std::string &button : state.road)
            (road += ' ') += button;
        trace += "state " + state.number + "\n  road" + (road.empty() ? " -" : road) + "\n" + shown(*window);
        for (const ClickLine *click : clicksFrom[state.number]) {
            goTo(state.number);
            window->press(click->button);
            const std::string after = followUp(*window);
            at = numberOf(shown(*window));
            trace += "click " + state.number + " " + click->button + " -> " + at + "\n" + after;
        }
    }
    return trace;
}

// The first line where `got` differs from `expected`, with the lines before
// it back to the state it belongs to; empty when they are the same.
inline std::string firstDifference(const std::string &got, const std::string &expected)
{
    const std::vector<std::string> a = trace_detail::lines(got), b = trace_detail::lines(expected);
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string left = i < a.size() ? a[i] : "(nothing)";
        const std::string right = i < b.size() ? b[i] : "(nothing)";
        if (left == right)
            continue;
        std::string context;
        for (std::size_t j = i; j-- > 0;) {
            context = b[j] + "\n" + context;
            if (b[j].starts_with("state ") || b[j].starts_with("click "))
                break;
        }
        return "line " + std::to_string(i + 1) + ", after\n" + context + "the window: " + left
               + "\nthe engine: " + right;
    }
    return {};
}

} // namespace quellmark::tests
