// Walks the whole story graph on the engine with a fake window: every state
// the game can reach, with the shortest road of clicks that reaches it.
#pragma once

#include "engine/screen_engine.h"
#include "tests/fake_view.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace quellmark::tests {

using Road = std::vector<std::string>;   // buttons clicked, in order

// A game on the fake window, started as the window starts it.
struct Game {
    FakeView view;
    ScreenEngine engine{view};

    Game() { engine.enterOpening(); }
    // A copy would drive the original's window: replay the road instead.
    Game(const Game &) = delete;
    Game &operator=(const Game &) = delete;
    explicit Game(const Road &road) : Game()
    {
        for (const std::string &button : road)
            click(button);
    }
    // A click on the button with this control name ("Button5" is "*").
    void click(std::string_view button) { engine.press(*findControl(button)); }
    WindowState state() const { return view.state(engine.notePage()); }
};

struct ReachedState {
    Road road;
    WindowState state;
};

// Every distinct state reachable from start-up by clicking visible choice
// buttons, breadth first (so each road is a shortest one).
inline std::vector<ReachedState> reachableStates()
{
    std::vector<ReachedState> reached;
    std::map<std::vector<std::string>, bool> seen;   // visible buttons + narrative + page
    auto key = [](const Game &game) {
        std::vector<std::string> k = game.view.visibleButtons();
        k.insert(k.end(), game.view.narrative().begin(), game.view.narrative().end());
        k.push_back(std::to_string(game.engine.notePage()));
        k.push_back(game.view.buttonCaption(story::kGameOverButton));
        return k;
    };
    std::deque<Road> queue{Road{}};
    seen[key(Game{})] = true;
    while (!queue.empty()) {
        Road road = std::move(queue.front());
        queue.pop_front();
        Game game(road);
        reached.push_back({road, game.state()});
        for (const std::string &button : game.view.visibleButtons()) {
            Road next = road;
            next.push_back(button);
            Game after(next);
            if (auto [it, inserted] = seen.try_emplace(key(after), true); inserted)
                queue.push_back(std::move(next));
        }
    }
    return reached;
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
inline const story::Screen *screenShown(const std::vector<std::string> &visible)
{
    for (const story::Screen *screen : story::screens()) {
        if (namesOf(*screen) == visible)
            return screen;
    }
    return nullptr;
}

} // namespace quellmark::tests
