// Walks a story's graph on the engine with a fake window: every state the
// game can reach, with the shortest road of clicks that reaches it. The walk
// is bounded: a story (or an engine fault) that keeps making new states ends
// it with a message naming the road it was on, instead of running on.
#pragma once

#include "engine/screen_engine.h"
#include "tests/fake_view.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace quellmark::tests {

using Road = std::vector<std::string>;   // buttons clicked, in order, by control name

// A game on the fake window, started as the window starts it.
struct Game {
    FakeView view;
    ScreenEngine engine;
    AfterClick startup;   // what followed start-up

    explicit Game(const story::Story &story = story::theStory()) : engine(story, view)
    {
        view.build(engine.controls());
        startup = engine.start();
    }
    // A copy would drive the original's window: replay the road instead.
    Game(const Game &) = delete;
    Game &operator=(const Game &) = delete;
    explicit Game(const Road &road, const story::Story &story = story::theStory()) : Game(story)
    {
        for (const std::string &button : road)
            click(button);
    }

    // The roster's button with this control name ("Button5" is "*"). A name
    // the roster lacks is a fault of the test itself: it stops at once.
    ControlIndex indexOf(std::string_view button) const
    {
        const Control *control = findControl(engine.controls(), button);
        if (!control) {
            std::fprintf(stderr, "no button named %.*s in this story\n", int(button.size()), button.data());
            std::abort();
        }
        return static_cast<ControlIndex>(control - engine.controls().data());
    }
    AfterClick click(std::string_view button) { return engine.press(indexOf(button)); }
    WindowState state() const { return view.state(engine.notePage()); }
    std::string_view captionOf(std::string_view button) const { return view.caption(indexOf(button)); }
};

// A road as a reader follows it: the captions clicked from the opening.
inline std::string roadText(const Road &road, const story::Story &story = story::theStory())
{
    const std::vector<Control> roster = controls(story);
    std::string text = "from the opening";
    for (std::size_t i = 0; i < road.size(); ++i) {
        const Control *control = findControl(roster, road[i]);
        text += (i == 0 ? ": " : " > ") + std::to_string(i + 1) + " «"
                + std::string(control ? control->caption : std::string_view(road[i])) + "»";
    }
    return text;
}

struct ReachedState {
    Road road;
    WindowState state;
};

// How far a walk may go before it is taken for one that never ends: far more
// than the game's story needs.
struct WalkLimits {
    std::size_t states = 2000;
    std::size_t roadLength = 60;
};

struct Walk {
    std::vector<ReachedState> states;
    std::string failure;   // empty when the walk found every state within its limits
};

// Every distinct state reachable from start-up by clicking visible choice
// buttons, breadth first (so each road is a shortest one).
inline Walk walkStory(const story::Story &story = story::theStory(), WalkLimits limits = {})
{
    Walk walk;
    std::set<std::vector<std::string>> seen;   // visible buttons + narrative + page + caption
    auto key = [](const Game &game) {
        const WindowState state = game.state();
        std::vector<std::string> k = game.view.visibleButtons();
        k.insert(k.end(), state.narrative.begin(), state.narrative.end());
        k.push_back(std::to_string(state.notePage));
        k.push_back(state.gameOverCaption);
        return k;
    };
    std::deque<Road> queue{Road{}};
    seen.insert(key(Game(story)));
    while (!queue.empty()) {
        Road road = std::move(queue.front());
        queue.pop_front();
        Game game(road, story);
        walk.states.push_back({road, game.state()});
        for (const std::string &button : game.view.visibleButtons()) {
            Road next = road;
            next.push_back(button);
            Game after(next, story);
            if (!seen.insert(key(after)).second)
                continue;
            if (seen.size() > limits.states || next.size() > limits.roadLength) {
                walk.failure = (seen.size() > limits.states
                                    ? "the walk passed " + std::to_string(limits.states) + " states"
                                    : "a shortest road passed " + std::to_string(limits.roadLength) + " clicks")
                               + " at step " + std::to_string(next.size()) + " of the road "
                               + roadText(next, story);
                return walk;
            }
            queue.push_back(std::move(next));
        }
    }
    return walk;
}

// The walk of the game's story for the tests that replay it on a window: a
// walk that breaks its limits ends the test program with its message.
inline std::vector<ReachedState> reachableStates()
{
    Walk walk = walkStory();
    if (!walk.failure.empty()) {
        std::fprintf(stderr, "story walk: %s\n", walk.failure.c_str());
        std::exit(1);
    }
    return std::move(walk.states);
}

// The control names of a screen's buttons, in declaration order.
inline std::vector<std::string> namesOf(const story::Screen &screen)
{
    std::vector<std::string> names;
    for (const story::Choice &choice : screen.choices)
        names.emplace_back(choice.name);
    return names;
}

// The screen whose buttons are exactly the visible ones, or nullptr.
inline const story::Screen *screenShown(const std::vector<std::string> &visible,
                                        const story::Story &story = story::theStory())
{
    for (const story::Screen *screen : story.screens) {
        if (namesOf(*screen) == visible)
            return screen;
    }
    return nullptr;
}

} // namespace quellmark::tests
