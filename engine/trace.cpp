/*
 * Explores a story breadth first and writes down each state it reaches and what each visible
 * button does there. A state is known by its text: roads that lead to the same text share one
 * number. The engine has no way back, so every click is tried on a new game replayed from
 * start-up. The search ends when no click yields a new text.
 */
#include "engine/trace.h"

#include "engine/recording_view.h"
#include "engine/screen_engine.h"

#include <cstdio>
#include <deque>
#include <map>
#include <optional>
#include <vector>

namespace quellmark {

std::string textDigest(std::string_view text)
{
    // 32-bit FNV-1a over the bytes. The cast keeps bytes of Cyrillic text from being sign-extended
    // where char is signed, which would change the digest between platforms.
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    // Eight digits, padded with zeros, and the closing null.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(hash));
    return hex;
}

std::string digestAndWords(std::string_view text)
{
    constexpr std::size_t kWords = 6;
    std::size_t end = 0;
    // Counts separators, so two spaces in a row use up two of the six. For "a b c d e f g" it
    // stops after the sixth space and gives «a b c d e f…»; without " g" the text ends first and
    // no ellipsis is added. Cutting just after a space or line break never splits a UTF-8
    // character.
    for (std::size_t words = 0; end < text.size() && words < kWords; ++end) {
        if (text[end] == ' ' || text[end] == '\n')
            ++words;
    }
    std::string first(text.substr(0, end));
    while (!first.empty() && (first.back() == ' ' || first.back() == '\n'))
        first.pop_back();
    for (char &c : first) {
        if (c == '\n')
            c = ' ';
    }
    return textDigest(text) + " «" + first + (end < text.size() ? "…»" : "»");
}

namespace {

using Road = std::vector<ControlIndex>;

// A game replayed from start-up along a road.
struct Replay {
    // The order of these members matters: each is initialised from those above it, and start()
    // runs before the constructor's body presses the road's buttons.
    const story::Story &story;
    std::vector<Control> roster = controls(story);
    RecordingView view{roster};
    ScreenEngine engine{story, view};
    AfterClick startup = engine.start();

    Replay(const story::Story &s, const Road &road) : story(s)
    {
        for (const ControlIndex button : road)
            engine.press(button);
    }

    // What the window shows, in the trace's words.
    std::string state() const
    {
        // This text is also the state's identity in the search, so whatever is left out cannot
        // tell two states apart. Message boxes are left out: a dead end leads back to the state it
        // was clicked in.
        std::string text = "  narrative " + digestAndWords(joined(view.narrative.paragraphs)) + "\n  buttons";
        for (ControlIndex i = 0; i < roster.size(); ++i) {
            if (view.visible[i])
                (text += ' ') += roster[i].name;
        }
        text += std::string("\n  notes ") + std::to_string(engine.notePage()) + "\n";
        // Only captions that differ from the roster's are listed, in practice the game-over one.
        for (ControlIndex i = 0; i < roster.size(); ++i) {
            if (view.captions[i] != roster[i].caption)
                text += std::string("  caption ") + std::string(roster[i].name) + " «" + view.captions[i] + "»\n";
        }
        return text;
    }

    static std::string joined(const std::vector<std::string> &paragraphs)
    {
        std::string text;
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            if (i > 0)
                text += '\n';
            text += paragraphs[i];
        }
        return text;
    }

};

// A click's follow-up; the focus stays on `pressed` (none at start-up)
// unless the click moves it.
std::string followUp(const Replay &game, const AfterClick &after, std::size_t messagesBefore,
                     std::optional<ControlIndex> pressed)
{
    std::string text;
    // Boxes before messagesBefore were opened while replaying the road and are not this click's.
    for (std::size_t i = messagesBefore; i < game.view.messages.size(); ++i)
        text += "  message " + digestAndWords(game.view.messages[i]) + "\n";
    if (!after.announcement.empty())
        text += "  announce " + textDigest(after.announcement) + "\n";
    if (const std::optional<ControlIndex> focus = after.focus ? after.focus : pressed)
        (text += "  focus ") += std::string(game.roster[*focus].name) + "\n";
    return text;
}

} // namespace

std::string conformanceTrace(const story::Story &story)
{
    std::map<std::string, std::size_t> found;   // a state's text: its number
    std::vector<Road> roads;
    std::deque<std::size_t> waiting;
    const auto stateNumber = [&](const Replay &game, const Road &road) {
        // The next free number is the index the road is about to take in roads, so numbers and
        // roads stay in step. For a known text the offered number is dropped and the first road
        // found, one of the shortest, is kept.
        const auto [at, isNew] = found.try_emplace(game.state(), roads.size());
        if (isNew) {
            roads.push_back(road);
            waiting.push_back(at->second);
        }
        return at->second;
    };

    // Start-up becomes state 0, with an empty road.
    const Replay first(story, {});
    std::string trace = "start -> " + std::to_string(stateNumber(first, {})) + "\n";
    trace += followUp(first, first.startup, 0, std::nullopt);
    while (!waiting.empty()) {
        const std::size_t number = waiting.front();
        waiting.pop_front();
        // A copy, because stateNumber may add to roads during the clicks below and move its
        // elements.
        const Road road = roads[number];
        const Replay here(story, road);
        trace += std::string("state ") + std::to_string(number) + "\n  road";
        for (const ControlIndex button : road)
            (trace += ' ') += here.roster[button].name;
        trace += (road.empty() ? " -\n" : "\n") + here.state();
        for (ControlIndex button = 0; button < here.roster.size(); ++button) {
            if (!here.view.visible[button])
                continue;
            Road next = road;
            next.push_back(button);
            // Pressing changes the game, so each button gets its own replay, while here stays at
            // the state being described.
            Replay game(story, road);
            // Taken after the replay and before the press, to mark where this click's own boxes
            // begin.
            const std::size_t messages = game.view.messages.size();
            const AfterClick after = game.engine.press(button);
            trace += std::string("click ") + std::to_string(number) + " " + std::string(game.roster[button].name) + " -> "
                     + std::to_string(stateNumber(game, next)) + "\n" + followUp(game, after, messages, button);
        }
    }
    return trace;
}

} // namespace quellmark
