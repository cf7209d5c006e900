#include "tools/story_roads.h"

#include "engine/recording_view.h"
#include "engine/screen_engine.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <span>

namespace quellmark::tools {

namespace story = quellmark::story;

bool operator==(const Scene &a, const Scene &b)
{
    auto sameButtons = [](const std::vector<Button> &x, const std::vector<Button> &y) {
        return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                          [](const Button &p, const Button &q) { return p.index == q.index; });
    };
    return sameButtons(a.shown, b.shown) && a.notePage == b.notePage && a.gameOverCaption == b.gameOverCaption
           && a.narrative == b.narrative;
}

std::vector<Button> storyButtons(const story::Story &story)
{
    std::vector<Button> buttons;
    for (const story::Screen *screen : story.screens) {
        for (const story::Choice &choice : screen->choices)
            buttons.push_back({buttons.size(), screen, &choice});
    }
    return buttons;
}

namespace {

bool restartShown(const story::Story &story, const Scene &scene)
{
    return std::any_of(scene.shown.begin(), scene.shown.end(),
                       [&story](const Button &b) { return b.screen == story.gameOver; });
}

// The scene the engine shows after `clicks` from start-up.
Scene sceneAfter(const story::Story &story, std::vector<std::size_t> clicks)
{
    const std::vector<Button> buttons = storyButtons(story);
    const std::vector<Control> roster = controls(story);
    // A story button's place in the roster, and back.
    std::vector<ControlIndex> placeOf;
    std::vector<std::optional<std::size_t>> buttonAt(roster.size());
    for (ControlIndex i = 0; i < roster.size(); ++i) {
        if (!roster[i].isNotes()) {
            buttonAt[i] = placeOf.size();
            placeOf.push_back(i);
        }
    }
    RecordingView view(roster);
    ScreenEngine engine(story, view);
    engine.start();
    for (const std::size_t button : clicks)
        engine.press(placeOf.at(button));

    Scene scene{{}, engine.notePage(), {}, view.narrative.paragraphs, std::move(clicks)};
    for (ControlIndex i = 0; i < roster.size(); ++i) {
        if (buttonAt[i] && view.visible[i])
            scene.shown.push_back(buttons[*buttonAt[i]]);
        if (roster[i].isRestart())
            scene.gameOverCaption = view.captions[i];
    }
    return scene;
}

} // namespace

Scene openingScene(const story::Story &story)
{
    return sceneAfter(story, {});
}

Scene afterClick(const story::Story &story, const Scene &scene, const Button &button)
{
    if (button.screen == story.gameOver)
        return scene;
    std::vector<std::size_t> clicks = scene.clicks;
    clicks.push_back(button.index);
    Scene after = sceneAfter(story, std::move(clicks));
    // A dead end shows a box and leaves everything as it was: the scene is
    // the one it was clicked in, reached by the clicks that reached it.
    return after == scene ? scene : after;
}

namespace {

// A click that changes the scene.
struct Move {
    std::size_t button;   // index among the story's buttons
    std::size_t to;       // the scene it makes
};

// Every scene the game can reach, and the clicks that change one into another.

struct SceneGraph {
    std::vector<Button> buttons;
    std::vector<Scene> scenes;             // scenes[0] is the opening
    std::vector<std::vector<Move>> moves;  // each scene's, its buttons from the top
    std::vector<bool> ending;
    std::vector<bool> gameOver;
};

SceneGraph sceneGraph(const story::Story &story)
{
    SceneGraph graph{storyButtons(story), {openingScene(story)}, {}, {}, {}};
    for (std::size_t from = 0; from < graph.scenes.size(); ++from) {
        const bool lost = restartShown(story, graph.scenes[from]);
        std::vector<Move> moves;
        for (const Button &button : lost ? std::vector<Button>() : graph.scenes[from].shown) {
            Scene next = afterClick(story, graph.scenes[from], button);
            if (next == graph.scenes[from])
                continue;   // a dead end, or a click that changes nothing any more
            const auto known = std::find(graph.scenes.begin(), graph.scenes.end(), next);
            const std::size_t to = static_cast<std::size_t>(known - graph.scenes.begin());
            if (known == graph.scenes.end())
                graph.scenes.push_back(std::move(next));
            moves.push_back({button.index, to});
        }
        graph.ending.push_back(lost || moves.empty());
        graph.gameOver.push_back(lost);
        graph.moves.push_back(std::move(moves));
    }
    return graph;
}

// A road through the graph: the moves made from a scene.
struct Path {
    std::size_t from = 0;
    std::vector<Move> moves;

    std::size_t end() const { return moves.empty() ? from : moves.back().to; }
};

constexpr std::size_t kNowhere = std::numeric_limits<std::size_t>::max();

// The shortest paths from one scene, breadth first: of two equally short,
// the one that takes the higher buttons.
class ShortestPaths {
public:
    ShortestPaths(const SceneGraph &graph, std::size_t from)
        : from_(from), distance_(graph.scenes.size(), kNowhere), came_(graph.scenes.size())
    {
        distance_[from] = 0;
        std::deque<std::size_t> queue{from};
        while (!queue.empty()) {
            const std::size_t scene = queue.front();
            queue.pop_front();
            for (const Move &move : graph.moves[scene]) {
                if (distance_[move.to] != kNowhere)
                    continue;
                distance_[move.to] = distance_[scene] + 1;
                came_[move.to] = {scene, move};
                queue.push_back(move.to);
            }
        }
    }

    std::size_t distance(std::size_t to) const { return distance_[to]; }

    Path to(std::size_t scene) const
    {
        Path path{from_, {}};
        for (; scene != from_; scene = came_[scene].first)
            path.moves.push_back(came_[scene].second);
        std::reverse(path.moves.begin(), path.moves.end());
        return path;
    }

    // The shortest path that ends with a click on `button` into an ending, if any.
    std::optional<Path> toEndingBy(const SceneGraph &graph, std::size_t button) const
    {
        std::optional<Path> best;
        for (std::size_t scene = 0; scene < graph.scenes.size(); ++scene) {
            if (distance_[scene] == kNowhere || (best && distance_[scene] + 1 >= best->moves.size()))
                continue;
            for (const Move &move : graph.moves[scene]) {
                if (move.button == button && graph.ending[move.to]) {
                    best = to(scene);
                    best->moves.push_back(move);
                    break;
                }
            }
        }
        return best;
    }

    // The shortest path to any ending.
    std::optional<Path> toAnyEnding(const SceneGraph &graph) const
    {
        std::optional<Path> best;
        for (std::size_t scene = 0; scene < graph.scenes.size(); ++scene) {
            if (graph.ending[scene] && distance_[scene] != kNowhere
                && (!best || distance_[scene] < best->moves.size()))
                best = to(scene);
        }
        return best;
    }

private:
    std::size_t from_;
    std::vector<std::size_t> distance_;
    std::vector<std::pair<std::size_t, Move>> came_;
};

std::vector<std::size_t> buttonsOf(const Path &path)
{
    std::vector<std::size_t> buttons;
    for (const Move &move : path.moves)
        buttons.push_back(move.button);
    return buttons;
}

// Chooses the roads: first the shortest road to each click that ends the
// game; then each button no road takes yet, from the top, brought onto a
// road by the detour that adds the fewest clicks without leaving out a
// button that only the changed road took, or onto a road of its own when
// that is shorter or no road can take it. Last, a road grown longer than it
// need be is made the shortest to its ending again, and a road whose every
// click another road takes too is left out, wherever no button is lost by it.
class RoadChooser {
public:
    explicit RoadChooser(const SceneGraph &graph) : graph_(graph), fromOpening_(graph, 0)
    {
        for (std::size_t scene = 0; scene < graph.scenes.size(); ++scene) {
            for (const Move &move : graph.moves[scene]) {
                if (graph.ending[move.to] && reached(scene))
                    endingButtons_.insert(move.button);
            }
        }
    }

    std::vector<Path> roads()
    {
        roads_.clear();
        for (std::size_t button : endingButtons_)
            roads_.push_back(*fromOpening_.toEndingBy(graph_, button));
        for (const Button &button : graph_.buttons) {
            if (!clicks().contains(button.index))
                takeOnto(button.index);
        }
        for (Path &road : roads_) {
            const Path shortest = *fromOpening_.toEndingBy(graph_, road.moves.back().button);
            if (shortest.moves.size() < road.moves.size() && keepsEveryButton(clicks(), road, shortest))
                road = shortest;
        }
        for (std::size_t r = roads_.size(); r-- > 0;) {
            if (keepsEveryButton(clicks(), roads_[r], Path{}))
                roads_.erase(roads_.begin() + std::ptrdiff_t(r));
        }
        std::sort(roads_.begin(), roads_.end(),
                  [](const Path &a, const Path &b) { return buttonsOf(a) < buttonsOf(b); });
        return roads_;
    }

private:
    bool reached(std::size_t scene) const { return fromOpening_.distance(scene) != kNowhere; }

    // How many roads click each button.
    std::map<std::size_t, std::size_t> clicks() const
    {
        std::map<std::size_t, std::size_t> count;
        for (const Path &road : roads_) {
            const std::vector<std::size_t> buttons = buttonsOf(road);
            for (std::size_t button : std::set<std::size_t>(buttons.begin(), buttons.end()))
                ++count[button];
        }
        return count;
    }

    // Whether putting `replacement` in place of `road` leaves every button
    // clicked; `count` is clicks().
    static bool keepsEveryButton(const std::map<std::size_t, std::size_t> &count, const Path &road,
                                 const Path &replacement)
    {
        const std::vector<std::size_t> kept = buttonsOf(replacement);
        for (std::size_t button : buttonsOf(road)) {
            if (count.at(button) == 1 && std::find(kept.begin(), kept.end(), button) == kept.end())
                return false;
        }
        return true;
    }

    const ShortestPaths &from(std::size_t scene)
    {
        auto known = from_.find(scene);
        if (known == from_.end())
            known = from_.emplace(scene, ShortestPaths(graph_, scene)).first;
        return known->second;
    }

    static Path joined(Path head, const Path &tail)
    {
        head.moves.insert(head.moves.end(), tail.moves.begin(), tail.moves.end());
        return head;
    }

    // Brings `button` onto the roads by the cheapest detour: a road keeps
    // its clicks up to some scene, goes the shortest way to a scene where the
    // button is shown, clicks it and goes the shortest way to some ending.
    void takeOnto(std::size_t button)
    {
        struct Detour {
            std::ptrdiff_t cost;     // clicks it adds to the roads
            std::size_t replaces;    // a road's place, or kNowhere for a road of its own
            Path road;
        };
        std::optional<Detour> best;
        auto consider = [&best](std::ptrdiff_t cost, std::size_t replaces, const Path &road) {
            if (!best || cost < best->cost)
                best = Detour{cost, replaces, road};
        };
        const std::map<std::size_t, std::size_t> count = clicks();
        for (std::size_t scene = 0; scene < graph_.scenes.size(); ++scene) {
            for (const Move &move : graph_.moves[scene]) {
                if (move.button != button || !reached(scene))
                    continue;
                const Path click{scene, {move}};
                std::vector<Path> tails;
                if (graph_.ending[move.to]) {
                    tails.push_back(Path{move.to, {}});
                } else {
                    for (std::size_t ending : endingButtons_) {
                        if (std::optional<Path> tail = from(move.to).toEndingBy(graph_, ending))
                            tails.push_back(std::move(*tail));
                    }
                }
                for (std::size_t r = 0; r < roads_.size(); ++r) {
                    const Path &road = roads_[r];
                    for (std::size_t kept = 0; kept <= road.moves.size(); ++kept) {
                        Path head{road.from, {road.moves.begin(), road.moves.begin() + std::ptrdiff_t(kept)}};
                        if (from(head.end()).distance(scene) == kNowhere)
                            continue;
                        head = joined(joined(head, from(head.end()).to(scene)), click);
                        for (const Path &tail : tails) {
                            const Path changed = joined(head, tail);
                            const std::ptrdiff_t longer = std::ptrdiff_t(changed.moves.size())
                                                          - std::ptrdiff_t(road.moves.size());
                            if (keepsEveryButton(count, road, changed))
                                consider(longer, r, changed);
                        }
                    }
                }
                if (const std::optional<Path> tail = from(move.to).toAnyEnding(graph_)) {
                    const Path own = joined(joined(fromOpening_.to(scene), click), *tail);
                    consider(std::ptrdiff_t(own.moves.size()), kNowhere, own);
                }
            }
        }
        if (!best)
            return;   // a button no player can reach
        if (best->replaces == kNowhere)
            roads_.push_back(std::move(best->road));
        else
            roads_[best->replaces] = std::move(best->road);
    }

    const SceneGraph &graph_;
    const ShortestPaths fromOpening_;
    std::map<std::size_t, ShortestPaths> from_;   // from each scene, made when first asked for
    std::set<std::size_t> endingButtons_;
    std::vector<Path> roads_;
};

Road roadOf(const SceneGraph &graph, const Path &path)
{
    Road road{graph.scenes[path.from], {}, graph.gameOver[path.end()]};
    for (const Move &move : path.moves)
        road.steps.push_back({graph.buttons[move.button], graph.scenes[move.to]});
    return road;
}

} // namespace

std::vector<Road> storyRoads(const story::Story &story)
{
    const SceneGraph graph = sceneGraph(story);
    std::vector<Road> roads;
    for (const Path &path : RoadChooser(graph).roads())
        roads.push_back(roadOf(graph, path));
    return roads;
}

} // namespace quellmark::tools
