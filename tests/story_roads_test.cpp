// The roads that quellmark-story-transcript --roads tells (tools/story_roads.h),
// played on the screen engine: each road shows, click by click, what the tool
// says it shows and ends at GAME OVER or where no click changes anything any
// more, and together the roads take every click that changes the game. The
// tool gets each scene by replaying the engine from start-up; here each road
// is played once, in one game, as a player plays it.
#include "tests/check.h"
#include "tests/story_walk.h"
#include "tools/story_roads.h"

#include <algorithm>
#include <map>
#include <set>

using namespace quellmark;
using namespace quellmark::tests;
using story::Story;

namespace {

// ---- Small stories whose best roads are known ------------------------------
namespace small {

using namespace story;

extern const Screen kStart, kHall, kTrap, kEnd, kLost;

constexpr Paragraph kOpeningText[] = {"Перед тобой две двери."};
constexpr Paragraph kLeftText[] = {"Ты вошёл в левую дверь.^"};
constexpr Paragraph kRightText[] = {"Ты вошёл в правую дверь."};
constexpr Paragraph kHideText[] = {"Ты спрятался за колонной."};
constexpr Paragraph kLookText[] = {"Всё тот же зал."};
constexpr Paragraph kJumpText[] = {"Ты прыгнул в окно."};
constexpr Paragraph kOnText[] = {"Ты дошёл до конца."};
constexpr Paragraph kSitText[] = {"Ты сел на стул, и стул тебя не отпускает."};
constexpr Paragraph kPostscript[] = {"P.S. Спасибо, что дочитал."};

// Every kind of click: two doors into one hall, a button that goes once
// taken, one that only rewrites the text, a death with a caption of its own,
// a seat that nothing gets the player out of, and an end read by one more click.
constexpr Choice kStartChoices[] = {
    {"Left", 1, "Налево", transition(kHall, 2, narrative(kLeftText))},
    {"Right", 2, "Направо", transition(kHall, 0, narrative(kRightText))},
    {"Wall", 3, "Пнуть стену", deadEnd("Стена крепче.")},
};
constexpr Choice kHallChoices[] = {
    {"Hide", 1, "Спрятаться",
     withSwap(transition(kHall, 0, narrative(kHideText)), Swap::HideClickedOnly)},
    {"Look", 2, "Осмотреться",
     withSwap(transition(kHall, kKeepNotePage, narrative(kLookText)), Swap::ShowClickedOnly)},
    {"Jump", 3, "Прыгнуть в окно",
     withGameOverCaption(transition(kLost, 0, narrative(kJumpText)), "GAME OVER (и окно тоже)")},
    {"On", 4, "Дальше", transition(kEnd, 1, narrative(kOnText))},
    {"Sit", 5, "Сесть", transition(kTrap, kKeepNotePage, narrative(kSitText))},
};
constexpr Choice kTrapChoices[] = {{"Stand", 1, "Встать", deadEnd("Стул не пускает.")}};
constexpr Choice kEndChoices[] = {
    {"Ps", 1, "P.S.",
     withSwap(transition(kEnd, kKeepNotePage, narrative(kPostscript)), Swap::ShowClickedOnly)},
};
constexpr Choice kLostChoices[] = {{"Restart", 4, "GAME OVER", {}}};

constinit const Screen kStart{"Start", 1, kStartChoices};
constinit const Screen kHall{"Hall", 1, kHallChoices};
constinit const Screen kTrap{"Trap", 1, kTrapChoices};
constinit const Screen kEnd{"End", 1, kEndChoices};
constinit const Screen kLost{"Lost", 0, kLostChoices};

constexpr const Screen *kScreens[] = {&kStart, &kLost, &kHall, &kTrap, &kEnd};
constexpr std::string_view kPages[] = {"ПРИМЕЧАНИЯ:\r1: о конце", "ПРИМЕЧАНИЯ:\r1: о левой двери"};

const Story kStory{kScreens, &kStart, narrative(kOpeningText), &kLost, kPages};

// Two doors into a room with one way out, to GAME OVER: both doors must be
// taken, so two roads end with the same click.
extern const Screen kFork, kRoom;
constexpr Choice kForkChoices[] = {
    {"Left", 1, "Налево", transition(kRoom, 0, narrative(kLeftText))},
    {"Right", 2, "Направо", transition(kRoom, 0, narrative(kRightText))},
};
constexpr Choice kRoomChoices[] = {
    {"Jump", 1, "Прыгнуть в окно", transition(kLost, 0, narrative(kJumpText))},
};
constinit const Screen kFork{"Fork", 1, kForkChoices};
constinit const Screen kRoom{"Room", 1, kRoomChoices};
constexpr const Screen *kForkScreens[] = {&kFork, &kLost, &kRoom};

const Story kForkStory{kForkScreens, &kFork, narrative(kOpeningText), &kLost, kPages};

// Three ways into a last hall, one of them the long way round, and three ways
// out of it, two of them to the end. Every way in ends in the same hall, so
// that the shortest road to a way out is always through the first door:
// three roads, each one way in and one way out, the long way in among them.
extern const Screen kDoors, kSide, kLastHall;
constexpr Choice kDoorsChoices[] = {
    {"Left", 1, "Налево", transition(kLastHall, 0, narrative(kLeftText))},
    {"Right", 2, "Направо", transition(kLastHall, 0, narrative(kLeftText))},
    {"Round", 3, "В обход", transition(kSide, 0, narrative(kLookText))},
};
constexpr Choice kSideChoices[] = {
    {"On", 1, "Дальше", transition(kLastHall, 0, narrative(kLeftText))},
};
constexpr Choice kLastHallChoices[] = {
    {"Jump", 1, "Прыгнуть в окно", transition(kLost, 0, narrative(kJumpText))},
    {"Stairs", 2, "По лестнице", transition(kEnd, 0, narrative(kOnText))},
    {"Lift", 3, "На лифте", transition(kEnd, 0, narrative(kSitText))},
};
constinit const Screen kDoors{"Doors", 1, kDoorsChoices};
constinit const Screen kSide{"Side", 1, kSideChoices};
constinit const Screen kLastHall{"LastHall", 1, kLastHallChoices};
constexpr const Screen *kThreeWaysScreens[] = {&kDoors, &kLost, &kSide, &kLastHall, &kEnd};

const Story kThreeWaysStory{kThreeWaysScreens, &kDoors, narrative(kOpeningText), &kLost, kPages};

} // namespace small

using Roads = std::vector<tools::Road>;

Road clicksOf(const tools::Road &road)
{
    Road clicks;
    for (const tools::Step &step : road.steps)
        clicks.emplace_back(step.clicked.choice->name);
    return clicks;
}

std::vector<std::string> shownNames(const tools::Scene &scene)
{
    std::vector<std::string> names;
    for (const tools::Button &button : scene.shown)
        names.emplace_back(button.choice->name);
    return names;
}

// The engine's window against the tool's scene, part by part.
void checkScene(const Game &game, const tools::Scene &scene)
{
    CHECK_EQ(game.view.visibleButtons(), shownNames(scene));
    CHECK_EQ(game.view.narrative(), scene.narrative);
    CHECK_EQ(game.engine.notePage(), scene.notePage);
    CHECK_EQ(game.state().gameOverCaption, std::string(scene.gameOverCaption));
}

bool restartShown(const Game &game, const Story &story)
{
    for (const story::Choice &restart : story.gameOver->choices) {
        if (game.view.isVisible(game.indexOf(restart.name)))
            return true;
    }
    return false;
}

// Whether any shown button of the game at the end of `road` changes its window.
bool somethingLeftToClick(const Road &road, const Story &story)
{
    const Game game(road, story);
    for (const std::string &button : game.view.visibleButtons()) {
        Road next = road;
        next.push_back(button);
        if (!(Game(next, story).state() == game.state()))
            return true;
    }
    return false;
}

// Each road played on the engine, and where it ends.
void checkRoadsPlay(const Roads &roads, const Story &story)
{
    for (std::size_t r = 0; r < roads.size(); ++r) {
        const Road clicks = clicksOf(roads[r]);
        const check::Context context("road " + std::to_string(r + 1) + ": " + roadText(clicks, story));
        Game game(story);
        checkScene(game, roads[r].opening);
        for (std::size_t i = 0; i < clicks.size(); ++i) {
            const check::Context step("step " + std::to_string(i + 1) + ", " + clicks[i]);
            REQUIRE(!restartShown(game, story));   // the road went on past GAME OVER
            REQUIRE(game.view.isVisible(game.indexOf(clicks[i])));
            const WindowState before = game.state();
            game.click(clicks[i]);
            CHECK_MESSAGE(!(game.state() == before), std::string("the click changed nothing"));
            checkScene(game, roads[r].steps[i].after);
        }
        const bool lost = restartShown(game, story);
        CHECK_EQ(roads[r].gameOver, lost);
        CHECK_MESSAGE(lost || !somethingLeftToClick(clicks, story),
                      std::string("the road stops where a click still changes the game"));
    }
}

// Every click that changes the game, as the engine plays it from every state
// it can reach, and every button of the tables that leads on, is on a road;
// and every road takes some click that no other road takes.
void checkRoadsCover(const Roads &roads, const Story &story)
{
    std::map<std::string, int> taken;   // how many roads click each button
    for (const tools::Road &road : roads) {
        const Road clicks = clicksOf(road);
        for (const std::string &button : std::set<std::string>(clicks.begin(), clicks.end()))
            ++taken[button];
    }

    // The engine's clicks that change the game, each with the first road to it.
    std::map<std::string, Road> leadingOn;
    Walk walk = walkStory(story);
    REQUIRE_EQ(walk.failure, std::string());
    for (const ReachedState &reached : walk.states) {
        const Game game(reached.road, story);
        if (restartShown(game, story))
            continue;   // the restart starts the roads again
        for (const std::string &button : game.view.visibleButtons()) {
            Road next = reached.road;
            next.push_back(button);
            if (!(Game(next, story).state() == reached.state))
                leadingOn.try_emplace(button, reached.road);
        }
    }
    for (const auto &[button, road] : leadingOn) {
        CHECK_MESSAGE(taken.contains(button),
                      "no road clicks " + button + ", which changes the game on the road "
                          + roadText(road, story));
    }
    for (const story::Screen *screen : story.screens) {
        for (const story::Choice &choice : screen->choices) {
            const std::string name(choice.name);
            if (screen != story.gameOver && !choice.click.isDeadEnd())
                CHECK_MESSAGE(taken.contains(name), "no road clicks " + name + " of " + std::string(screen->name));
        }
    }

    for (std::size_t r = 0; r < roads.size(); ++r) {
        const Road clicks = clicksOf(roads[r]);
        const bool own = std::any_of(clicks.begin(), clicks.end(),
                                     [&taken](const std::string &button) { return taken[button] == 1; });
        CHECK_MESSAGE(own, "road " + std::to_string(r + 1) + " takes no click of its own: "
                               + roadText(clicks, story));
    }
}

std::size_t clickCount(const Roads &roads)
{
    std::size_t count = 0;
    for (const tools::Road &road : roads)
        count += road.steps.size();
    return count;
}

TEST_CASE("the game's roads play on the engine as the tool tells them")
{
    checkRoadsPlay(tools::storyRoads(story::theStory()), story::theStory());
}

TEST_CASE("the game's roads take every click that leads on")
{
    const Roads roads = tools::storyRoads(story::theStory());
    REQUIRE(!roads.empty());
    checkRoadsCover(roads, story::theStory());
}

// The small stories: the fewest roads there can be, and no click taken twice
// where that can be helped.
TEST_CASE("small stories: every kind of click, few and short roads")
{
    struct Case {
        const char *name;
        const Story &story;
        std::size_t roads;
        std::size_t clicks;
    };
    // Every kind of click: three endings, each road through one of two doors,
    // the hiding place and the look-around on the way (9 clicks). The fork:
    // two roads to one death, one through each door (4 clicks). Three ways in
    // and out: 1 + 1 + 2 clicks in, 1 + 2 + 2 out.
    const Case cases[] = {
        {"every kind of click", small::kStory, 3, 9},
        {"two doors, one death", small::kForkStory, 2, 4},
        {"three ways in, three ways out", small::kThreeWaysStory, 3, 9},
    };
    for (const Case &c : cases) {
        const check::Context context(c.name);
        const Roads roads = tools::storyRoads(c.story);
        checkRoadsPlay(roads, c.story);
        checkRoadsCover(roads, c.story);
        CHECK_EQ(roads.size(), c.roads);
        CHECK_EQ(clickCount(roads), c.clicks);
    }
}

} // namespace

QUELLMARK_TEST_MAIN
