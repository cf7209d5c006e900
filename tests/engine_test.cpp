// The screen engine played on a fake window: on a small story made for the
// test, where each kind of click stands alone, and on the game's own story,
// where every state is reached and checked against the rules that hold in
// all of them.
#include "engine/spoken.h"
#include "engine/story_faults.h"
#include "tests/check.h"
#include "tests/pages_in_force.h"
#include "tests/small_story.h"
#include "tests/story_walk.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

using namespace quellmark;
using namespace quellmark::tests;
using story::Story;

namespace {


// Returns a reference because the cases below take its address to loop over both stories, and the
// table rows keep it as a reference.
const Story &realStory()
{
    return story::theStory();
}

// Copies the paragraphs into owned strings so that they compare directly with what the fake window
// recorded. Footnote marks stay as written; nothing is converted to spoken form here.
std::vector<std::string> textOf(const story::Narrative &text)
{
    std::vector<std::string> paragraphs;
    for (std::size_t i = 0; i < text.size(); ++i)
        paragraphs.emplace_back(text[i]);
    return paragraphs;
}

// The game's story walked once; a walk that broke its limits is reported by
// every case that uses it, which then check the states it did reach.
const std::vector<ReachedState> &everyState()
{
    // The static keeps the walk alive until the program ends, so callers may hold the returned
    // reference. The check below sits outside the initialisation and so runs on each call, not
    // just the first.
    static const Walk walk = walkStory();
    CHECK_MESSAGE(walk.failure.empty(), walk.failure);
    return walk.states;
}

// The shortest road that shows `screen` whole; empty if none does.
std::optional<Road> roadTo(const story::Screen &screen)
{
    for (const ReachedState &s : everyState()) {
        // Replays the road in a fresh game and compares the whole button list, so a state that has
        // lost a button does not count as its screen. The first match wins, which makes it the
        // shortest road only as long as the walk lists shorter roads first.
        if (Game(s.road).view.visibleButtons() == namesOf(screen))
            return s.road;
    }
    return std::nullopt;
}

// The one screen that can lose a button and go on: Vasya's first bunker
// room, once its third choice has been taken.
bool isBunkerWithoutSlot3(const std::vector<std::string> &visible)
{
    std::vector<std::string> names = namesOf(story::kVasyaBunker1);
    // Relies on the third choice being last in the screen's list. If the screen's choices are
    // reordered, this drops the wrong name and the state is no longer recognised.
    names.pop_back();
    return visible == names;
}

// What the fake window shows as its top choice, found from its own record.
std::optional<std::string> topChoiceShown(const Game &game)
{
    std::optional<std::string> top;
    int topSlot = 0;
    for (const Control &control : game.engine.controls()) {
        // The test for "*" has to come first: that button has no choice, and the slot is read
        // through the choice pointer below. Hidden buttons are skipped because other screens use
        // the same slot numbers.
        if (control.isNotes() || !game.view.isVisible(game.indexOf(control.name)))
            continue;
        // Roster order is not trusted to be slot order, so the lowest slot is searched for: with
        // slots 2 and 1 visible, the button in slot 1 wins even if it comes second. On equal slots
        // the earlier one stays. With no choice visible the result is empty.
        if (!top || control.choice->slot < topSlot) {
            top = std::string(control.name);
            topSlot = control.choice->slot;
        }
    }
    return top;
}

// An AfterClick with the focus by control name, for readable comparisons.
struct Follow {
    // Holds just whether anything was announced. The wording of an announcement is compared in the
    // case about the order of follow-ups.
    bool announce;
    std::optional<std::string> focus;
    bool operator==(const Follow &) const = default;
};

// Gives, for example, "announce, focus Hide" after a transition and "silent, focus stays" after a
// dead end.
std::ostream &operator<<(std::ostream &out, const Follow &f)
{
    return out << (f.announce ? "announce, " : "silent, ") << "focus " << (f.focus ? *f.focus : "stays");
}

Follow follow(const Game &game, const AfterClick &after)
{
    // The engine names the focus by its index in the roster, which is turned into a name here. An
    // empty focus means that the click leaves the focus where it was, and it stays empty.
    return {!after.announcement.empty(),
            after.focus ? std::optional<std::string>(game.engine.controls()[*after.focus].name) : std::nullopt};
}

} // namespace

// ---- What follows a click: one rule for every edition --------------------

TEST_CASE("after each kind of click: whether to announce, and which button takes the focus")
{
    const std::optional<Road> toBunker = roadTo(story::kVasyaBunker1);
    const std::optional<Road> toEpilogue = roadTo(story::kEpilogue);
    // The rows below dereference both roads while the table is being built, so the case must stop
    // here if either was not found.
    REQUIRE(toBunker && toEpilogue);
    const Road intoGameOver{"Button2", "Button1StartVar2", "Button1Var1Video", "Button1VideoProtect"};
    // The same road without its last click: three of the four, ending with Button1Var1Video. The
    // row that uses it presses Button1VideoProtect itself.
    const Road toLastFight(intoGameOver.begin(), intoGameOver.end() - 1);
    const std::optional<std::string> stays;
    const struct Row {
        const char *kind;
        const Story &story;
        Road road;
        const char *click;
        Follow expected;
    } rows[] = {
        {"transition", small::kStory, {}, "Door", {true, "Hide"}},
        {"dead end", small::kStory, {}, "Wall", {false, stays}},
        {"notes", small::kStory, {}, "Button5", {false, stays}},
        {"notes without a page", small::kStory, {"Door", "Hide"}, "Button5", {false, stays}},
        {"a choice that hides only itself", small::kStory, {"Door"}, "Hide", {true, "Look"}},
        {"a choice that only rewrites the text", small::kStory, {"Door", "Hide"}, "Look", {true, "Look"}},
        {"into game over", small::kStory, {"Door"}, "Jump", {true, "Restart"}},
        {"restart", small::kStory, {"Door", "Jump"}, "Restart", {true, "Door"}},
        {"transition", realStory(), {}, "Button2", {true, "Button1StartVar1"}},
        {"dead end", realStory(), {}, "Button1", {false, stays}},
        {"notes", realStory(), {}, "Button5", {false, stays}},
        {"into game over", realStory(), toLastFight, "Button1VideoProtect", {true, "ButtonGameOver"}},
        {"restart", realStory(), intoGameOver, "ButtonGameOver", {true, "Button1"}},
        {"the bunker choice that hides only itself", realStory(), *toBunker, "ButtonVasyaBunker1Var3",
         {true, "ButtonVasyaBunker1Var1"}},
        {"the epilogue's button, which only rewrites the text", realStory(), *toEpilogue, "Button3PS",
         {true, "Button3PS"}},
    };
    for (const Row &row : rows) {
        const check::Context context(std::string(row.kind) + ": " + row.click + " after "
                                     + roadText(row.road, row.story));
        // Each row gets its own game, brought to the starting state by its road, so no row depends
        // on the clicks of another.
        Game game(row.road, row.story);
        const Follow got = follow(game, game.click(row.click));
        CHECK_EQ(got, row.expected);
        // A name alone would not show that the button can take the focus, so it must also be
        // visible once the click has been carried out.
        if (got.focus)
            CHECK(game.view.isVisible(game.indexOf(*got.focus)));
    }
}

TEST_CASE("in every state, every click is followed by the rule")
{
    for (const Story *story : {&small::kStory, &realStory()}) {
        const Walk walk = walkStory(*story);
        CHECK_EQ(walk.failure, "");
        for (const ReachedState &s : walk.states) {
            // This game is never clicked. It keeps the window as it was before the click, for
            // comparison with the second game, which replays the same road for every button.
            Game here(s.road, *story);
            std::vector<std::string> buttons = here.view.visibleButtons();
            // The visible buttons listed by the fake window leave out "*", so it is added by hand
            // to have its clicks checked as well.
            buttons.emplace_back(kNotesButton);
            for (const std::string &button : buttons) {
                const check::Context context(button + " after " + roadText(s.road, *story));
                Game game(s.road, *story);
                const Follow got = follow(game, game.click(button));
                const bool rewritten = game.view.narrative() != here.view.narrative()
                                       || game.view.visibleButtons() != here.view.visibleButtons();
                const story::Choice *choice = findControl(game.engine.controls(), button)->choice;
                // A click is quiet if it is on "*", which has no choice, or on a dead end. All the
                // others must announce and move the focus.
                const bool quiet = !choice || choice->click.isDeadEnd();
                // The expected focus is worked out from the window after the click, so a choice
                // that hides itself cannot be the answer. Only quiet clicks are held to leaving
                // the window unchanged: a loud one may well rewrite it with the same text, as a
                // second press of Look does.
                CHECK_EQ(got, (quiet ? Follow{false, std::nullopt} : Follow{true, topChoiceShown(game)}));
                if (quiet)
                    CHECK(!rewritten);
            }
        }
    }
}

// ---- The small story: each kind of click alone ---------------------------

TEST_CASE("small story: start-up, a transition, a dead end, notes, game over and the restart")
{
    Game game(small::kStory);
    // Kept to compare with later. The messages shown are not part of this state, which is why it
    // can still be equal after the dead end and the notes have each shown one.
    const WindowState startUp = game.state();
    CHECK_EQ(game.view.narrative(), textOf(small::kStory.openingNarrative));
    CHECK_EQ(game.view.visibleButtons(), (std::vector<std::string>{"Door", "Wall"}));
    CHECK_EQ(game.engine.notePage(), 1);

    game.click("Wall");
    game.click("Button5");
    // The page's line breaks come as the windows' own.
    CHECK_EQ(game.view.messages, (std::vector<std::string>{"Стена крепче.", "ПРИМЕЧАНИЯ:\n1: о пробуждении"}));
    CHECK(game.state() == startUp);

    game.click("Door");
    CHECK_EQ(game.view.narrative(), (std::vector<std::string>{"Комната.^"}));
    CHECK_EQ(game.view.visibleButtons(), (std::vector<std::string>{"Hide", "Look", "Jump"}));
    CHECK_EQ(game.engine.notePage(), 2);

    game.click("Jump");
    CHECK_EQ(game.view.visibleButtons(), (std::vector<std::string>{"Restart"}));
    CHECK_EQ(game.captionOf("Restart"), "GAME OVER (и окно тоже)");
    // The fake window collects messages from the whole game, and two are there already. Without
    // clearing them the next check could not tell whether page 0 had stayed silent.
    game.view.messages.clear();
    game.click("Button5");
    CHECK(game.view.messages.empty());   // page 0: "*" shows nothing

    // The whole state must match, so the restart also has to bring back note page 1 and the
    // opening's text and buttons.
    game.click("Restart");
    CHECK(game.state() == startUp);
}

TEST_CASE("small story: the screen that goes on without a choice, and the text rewritten in place")
{
    // Hide has removed itself on this road, so the screen goes on with Look and Jump, under a new
    // text and with note page 0.
    Game game(Road{"Door", "Hide"}, small::kStory);
    CHECK_EQ(game.view.visibleButtons(), (std::vector<std::string>{"Look", "Jump"}));
    CHECK_EQ(game.view.narrative(), textOf(story::narrative(small::kHideText)));
    CHECK_EQ(game.engine.notePage(), 0);
    game.click("Look");
    const WindowState once = game.state();
    // The second press must give the very same state. If the text were appended instead of
    // replaced, the narrative would grow with each press.
    game.click("Look");
    CHECK(game.state() == once);
    CHECK_EQ(game.view.visibleButtons(), (std::vector<std::string>{"Look", "Jump"}));
    CHECK_EQ(game.view.narrative(), (std::vector<std::string>{"Всё та же комната."}));
}

TEST_CASE("small story: the roster puts \"*\" after the opening's choices and marks the restart")
{
    const std::vector<Control> roster = controls(small::kStory);
    std::vector<std::string> names;
    for (const Control &control : roster)
        names.emplace_back(control.name);
    // The order matters beyond appearance: a button's position in this list is the index by which
    // the engine names the button that takes the focus.
    CHECK_EQ(names, (std::vector<std::string>{"Door", "Wall", "Button5", "Restart", "Hide", "Look", "Jump"}));
    CHECK(roster[2].isNotes() && roster[2].visibleAtStart);
    CHECK(roster[3].isRestart() && !roster[3].visibleAtStart);
    CHECK_EQ(std::count_if(roster.begin(), roster.end(), std::mem_fn(&Control::isRestart)), 1);
    CHECK_EQ(findControl(roster, "Button99"), nullptr);
}

TEST_CASE("a walk that breaks its limits stops and names the road it was on")
{
    // The small story has six states, so a limit of 3 is sure to be passed, while 60 clicks are
    // far more than its roads need. The message must carry both the limit and the road with its
    // captions.
    const Walk walk = walkStory(small::kStory, {.states = 3, .roadLength = 60});
    CHECK_MESSAGE(walk.failure.find("the walk passed 3 states at step 2 of the road from the opening: "
                                    "1 «Открыть дверь» > 2 «")
                      != std::string::npos,
                  walk.failure);
    // Now the other limit is the tight one: 100 states are plenty, but reaching the room without
    // Hide takes two clicks, one more than allowed.
    const Walk shallow = walkStory(small::kStory, {.states = 100, .roadLength = 1});
    CHECK_MESSAGE(shallow.failure.find("a shortest road passed 1 clicks at step 2") != std::string::npos,
                  shallow.failure);
    const Walk whole = walkStory(small::kStory);
    CHECK_EQ(whole.failure, "");
    // The six are the opening, the room, the room rewritten by Look, the room without Hide, that
    // room rewritten by Look, and game over. The restart leads back to the first and adds none.
    CHECK_EQ(whole.states.size(), std::size_t(6));
}

// ---- The game's own story ------------------------------------------------

TEST_CASE("start-up shows the opening")
{
    Game game;
    CHECK_EQ(game.engine.notePage(), 1);
    CHECK_EQ(game.view.narrative(), textOf(story::kOpeningNarrative));
    CHECK_EQ(game.view.narrative().size(), std::size_t(17));
    CHECK_EQ(game.view.visibleButtons(), (std::vector<std::string>{"Button1", "Button2", "Button3", "Button4"}));
    // The restart button is hidden at this point, but its caption is already set and can be read.
    CHECK_EQ(game.captionOf("ButtonGameOver"), "GAME OVER");
    CHECK(game.view.messages.empty());
}

TEST_CASE("every screen is reached, within the walk's limits")
{
    const Walk walk = walkStory();
    CHECK_EQ(walk.failure, "");
    std::set<std::string_view> reached;
    for (const ReachedState &s : walk.states) {
        // The bunker room that has lost a button matches no screen and is passed over here. Names
        // go into a set, so a screen met in many states counts once.
        if (const story::Screen *screen = screenShown(Game(s.road).view.visibleButtons()))
            reached.insert(screen->name);
    }
    CHECK_EQ(reached.size(), std::size_t(38));
}

TEST_CASE("every state keeps the rules")
{
    for (const ReachedState &s : everyState()) {
        const check::Context context(roadText(s.road));
        Game game(s.road);
        const std::vector<std::string> visible = game.view.visibleButtons();
        const story::Screen *screen = screenShown(visible);
        // The one allowed exception to the rule that the visible buttons are exactly those of some
        // screen. For its note pages it is looked up under the name of the full room.
        const bool bunker = isBunkerWithoutSlot3(visible);
        CHECK_MESSAGE(screen || bunker, "the visible buttons are no screen: " + check::describe(visible));
        CHECK(!game.view.narrative().empty());
        const std::string_view name = screen ? screen->name : std::string_view("VasyaBunker1");
        const int page = game.engine.notePage();
        const auto pages = kPagesInForce.find(name);
        CHECK_MESSAGE(pages != kPagesInForce.end() && pages->second.count(page),
                      "page " + std::to_string(page) + " on " + std::string(name));
        // The opening has an empty road and so no last click to ask about. A negative answer means
        // that no particular page is expected after that button, and just the set of allowed pages
        // applies.
        if (!s.road.empty() && pageOnArrival(s.road.back()) >= 0)
            CHECK_EQ(page, pageOnArrival(s.road.back()));
        // Holds in both directions: the reduced room appears after this choice and after no other
        // click.
        CHECK_EQ(bunker, !s.road.empty() && s.road.back() == "ButtonVasyaBunker1Var3");
    }
}

TEST_CASE("dead ends show their message and change nothing")
{
    for (const Story *story : {&small::kStory, &realStory()}) {
        int deadEnds = 0;
        // The loop binds to a member of the temporary walk, which keeps the whole walk alive until
        // the loop ends. A function returning a reference to the states would not do so.
        for (const ReachedState &s : walkStory(*story).states) {
            for (const std::string &button : Game(s.road, *story).view.visibleButtons()) {
                // The roster is a temporary, gone after this statement, so the choice pointer must
                // lead to the story's own data and not into the roster. It is not tested for null
                // because "*", the button without a choice, is not among the visible ones listed.
                const story::Choice *choice = findControl(controls(*story), button)->choice;
                if (!choice->click.isDeadEnd())
                    continue;
                ++deadEnds;
                const check::Context context(button + " after " + roadText(s.road, *story));
                Game twice(s.road, *story);
                twice.click(button);
                // Clicked twice to show that the message comes again each time, and that the first
                // click left nothing behind that changes the second.
                twice.click(button);
                CHECK(twice.state() == s.state);
                CHECK_EQ(twice.view.messages, (std::vector<std::string>(2, std::string(choice->click.message))));
            }
        }
        // Counts pairs of state and button, so one dead end met in several states counts several
        // times. The lower bound keeps the case from passing without having checked anything.
        CHECK(deadEnds >= (story == &small::kStory ? 1 : 42));
    }
}

TEST_CASE("transitions replace the whole narrative")
{
    for (const ReachedState &s : everyState()) {
        for (const std::string &button : Game(s.road).view.visibleButtons()) {
            const story::Click &click = story::findChoice(button)->click;
            // Dead ends have no new text, and the restart is compared with start-up in the next
            // case.
            if (click.isDeadEnd() || button == "ButtonGameOver")
                continue;
            const check::Context context(button + " after " + roadText(s.road));
            Game after(s.road);
            after.click(button);
            CHECK_EQ(after.view.narrative(), textOf(click.text));
            CHECK(after.view.messages.empty());
            // Other kinds of swap do not put up the whole target screen; the bunker choice, for
            // one, hides just itself. Their buttons are therefore not compared with the target's.
            if (click.swap == story::Swap::Screens)
                CHECK_EQ(after.view.visibleButtons(), namesOf(*click.target));
        }
    }
}

TEST_CASE("the restart from every way into game over gives start-up")
{
    const WindowState startUp = Game().state();
    std::set<std::string> ways;   // the buttons that end a road
    for (const ReachedState &s : everyState()) {
        for (const std::string &button : Game(s.road).view.visibleButtons()) {
            // Compares addresses, so it works because the story has a single game-over object that
            // all these choices point to.
            if (story::findChoice(button)->click.target != &story::kGameOver)
                continue;
            ways.insert(button);
            Road road = s.road;
            road.push_back(button);
            const check::Context context(roadText(road));
            Game over(road);
            CHECK_EQ(over.view.visibleButtons(), namesOf(story::kGameOver));
            CHECK_EQ(over.engine.notePage(), 0);
            over.click("ButtonGameOver");
            CHECK(over.state() == startUp);
            // And the story can be played again from there.
            over.click("Button2");
            CHECK_EQ(over.view.visibleButtons(), namesOf(story::kCellWake));
        }
    }
    // Counts different buttons, not roads: a button that ends the game from several states is one
    // way. A new or removed way into game over changes this number.
    CHECK_EQ(ways.size(), std::size_t(28));
}

TEST_CASE("notes show the page in force")
{
    for (const ReachedState &s : everyState()) {
        const check::Context context(roadText(s.road));
        Game game(s.road);
        game.click("Button5");
        game.click("Button5");
        const int page = s.state.notePage;
        // Page 0 has no notes and "*" stays silent. Any other page must be shown once per click,
        // with its line breaks converted, so two clicks give two equal messages.
        if (page == 0)
            CHECK(game.view.messages.empty());
        else
            CHECK_EQ(game.view.messages, (std::vector<std::string>(2, plainLines(story::notePage(page)))));
        CHECK(game.state() == s.state);
    }
}

TEST_CASE("the longer game-over caption lasts one round")
{
    const std::string longer =
        "GAME OVER (в смысле, Вася не выдержал такого издевательства над предметом мебели)";
    int seen = 0;
    for (const ReachedState &s : everyState()) {
        const check::Context context(roadText(s.road));
        const bool protectedByBed = !s.road.empty() && s.road.back() == "Button1VideoProtect";
        // An equality of two conditions, so it also fails if the longer caption turns up after any
        // other click or lingers in a later state.
        CHECK_EQ(s.state.gameOverCaption == longer, protectedByBed);
        if (!protectedByBed)
            continue;
        ++seen;
        Game game(s.road);
        // The caption must be plain as soon as the restart is done, and still plain on the next
        // game over, reached below by three clicks that avoid Button1VideoProtect.
        game.click("ButtonGameOver");
        CHECK_EQ(game.captionOf("ButtonGameOver"), "GAME OVER");
        // The next game over, by any other way, reads plainly again.
        for (const char *button : {"Button2", "Button1StartVar2", "Button1Var1Right"})
            game.click(button);
        CHECK_EQ(game.view.visibleButtons(), namesOf(story::kGameOver));
        CHECK_EQ(game.captionOf("ButtonGameOver"), "GAME OVER");
    }
    // Without this the case would pass unnoticed if no state ended with that button.
    CHECK(seen > 0);
}

TEST_CASE("a borrowed handler gives the lender's result")
{
    const std::optional<Road> road = roadTo(story::kVasyaCamera);
    REQUIRE(road);
    // Two games on the same road, one for each button, because a click moves its game on and the
    // two results must start from the same state.
    Game first(*road), third(*road);
    first.click("ButtonVasyaStartCamera1");
    third.click("ButtonVasyaStartCamera3");
    CHECK(third.state() == first.state());
    CHECK_EQ(third.engine.notePage(), 10);
}

TEST_CASE("the bunker choice removes only itself")
{
    const std::optional<Road> toBunker = roadTo(story::kVasyaBunker1);
    REQUIRE(toBunker);
    Road road = *toBunker;
    road.push_back("ButtonVasyaBunker1Var3");
    Game game(road);
    std::vector<std::string> rest = namesOf(story::kVasyaBunker1);
    rest.pop_back();
    CHECK_EQ(game.view.visibleButtons(), rest);
    CHECK_EQ(game.engine.notePage(), 0);
    // The two remaining choices work on as before.
    Game viaSlot1(road), viaSlot2(road);
    viaSlot1.click("ButtonVasyaBunker1Var1");
    CHECK_EQ(viaSlot1.view.visibleButtons(), namesOf(story::kVasyaBunker2));
    viaSlot2.click("ButtonVasyaBunker1Var2");
    CHECK_EQ(viaSlot2.view.visibleButtons(), namesOf(story::kVasyaBunkerAsk));
    // Lost from there and played again, the room has all three choices.
    viaSlot2.click("ButtonVasyaBunkerNo");
    CHECK_EQ(viaSlot2.view.visibleButtons(), namesOf(story::kGameOver));
    viaSlot2.click("ButtonGameOver");
    // The road starts at the opening, so it can be replayed here only because the restart brought
    // the opening back. The room then has its third button again, and page 11 instead of the 0
    // left by that choice.
    for (const std::string &button : *toBunker)
        viaSlot2.click(button);
    CHECK_EQ(viaSlot2.view.visibleButtons(), namesOf(story::kVasyaBunker1));
    CHECK_EQ(viaSlot2.engine.notePage(), 11);
}

TEST_CASE("the epilogue's button rewrites without doubling")
{
    const std::optional<Road> road = roadTo(story::kEpilogue);
    REQUIRE(road);
    Game game(*road);
    game.click("Button3PS");
    // The first press does change the text, so the comparison starts from the state after it.
    // Three more presses must add nothing, and the closing line must still be last.
    const WindowState once = game.state();
    for (int i = 0; i < 3; ++i)
        game.click("Button3PS");
    CHECK(game.state() == once);
    CHECK_EQ(game.view.visibleButtons(), namesOf(story::kEpilogue));
    CHECK_EQ(game.view.narrative().back(), "          КОНЕЦ");
    CHECK_EQ(game.engine.notePage(), 0);
}

TEST_CASE("every edition declares the same buttons")
{
    const std::vector<Control> all = controls(realStory());
    CHECK_EQ(all.size(), std::size_t(119));
    std::set<std::string_view> names;
    std::vector<std::string> visible;
    for (const Control &control : all) {
        // The insertion reports false for a name already in the set, so a duplicate fails here
        // with its name.
        CHECK_MESSAGE(names.insert(control.name).second, std::string(control.name));
        // Compares addresses: the search must return this very element of the list, not a copy or
        // an earlier button of the same name.
        CHECK_EQ(findControl(all, control.name), &control);
        if (control.visibleAtStart)
            visible.emplace_back(control.name);
    }
    // The opening's four choices, then "*", then ButtonGameOver.
    CHECK_EQ(all[4].name, kNotesButton);
    CHECK(all[4].isNotes());
    CHECK_EQ(all[5].name, "ButtonGameOver");
    CHECK(all[5].isRestart());
    CHECK_EQ(std::count_if(all.begin(), all.end(), std::mem_fn(&Control::isRestart)), 1);
    // Here "*" is included, unlike in the fake window's list of visible buttons, because the
    // roster marks it as visible at the start.
    CHECK_EQ(visible, (std::vector<std::string>{"Button1", "Button2", "Button3", "Button4", "Button5"}));
}

TEST_CASE("a footnote mark is spoken as a word, wherever it stands")
{
    struct Case {
        std::string_view text, spoken;
    };
    // After a letter the mark becomes ", сноска"; after "!", "?" or "…" the comma is dropped. What
    // follows the mark is kept, so "солнце^." turns into "солнце, сноска." The letter "Ц" is D0 A6
    // in UTF-8 and "…" is E2 80 A6, so looking at the last byte alone would lose the comma.
    constexpr Case kCases[] = {
        {"Таранить кроватью переднюю стену^", "Таранить кроватью переднюю стену, сноска"},
        {"люди кругом спят!^", "люди кругом спят! сноска"},
        {"А к какому концу?^", "А к какому концу? сноска"},
        {"было солнце^. Оно сияло", "было солнце, сноска. Оно сияло"},
        {"- Терминатор^, - представился он", "- Терминатор, сноска, - представился он"},
        {"пушки^ - и камера^: понажимал", "пушки, сноска - и камера, сноска: понажимал"},
        {"ну и ну…^", "ну и ну… сноска"},
        {"Ц^", "Ц, сноска"},   // a letter whose UTF-8 ends in a byte of "…"
        {"без сносок", "без сносок"},
    };
    for (const Case &row : kCases) {
        const check::Context context("text: " + std::string(row.text));
        CHECK_EQ(spokenText(row.text), std::string(row.spoken));
    }
    // Nothing a screen reader gets from the story keeps a bare mark.
    for (const Control &control : controls(realStory()))
        CHECK_EQ(spokenText(control.caption).find('^'), std::string::npos);
}

TEST_CASE("a click's follow-up reaches the window in one order: the narrative read out, then the focus")
{
    Game game(small::kStory);
    const std::string opening = "Ты просыпаешься. сноска\nПеред тобой дверь.";
    // Paragraphs are joined with a line feed and their marks spoken. The first one ends in a full
    // stop, so its mark adds the word without a comma.
    CHECK_EQ(game.startup, (AfterClick{opening, game.indexOf("Door")}));
    const std::vector<std::string> startUp{"announce " + opening, "focus " + std::to_string(game.indexOf("Door"))};
    CHECK_EQ(game.view.followUps, startUp);

    for (const char *quiet : {"Wall", "Button5"}) {
        game.click(quiet);
        // The log covers the whole game, so an unchanged log proves that the quiet click neither
        // announced anything nor moved the focus.
        CHECK_EQ(game.view.followUps, startUp);
    }
    game.click("Door");
    const std::vector<std::string> afterDoor{"announce Комната. сноска",
                                             "focus " + std::to_string(game.indexOf("Hide"))};
    // Skips the two entries from start-up and compares everything after them, so an extra or
    // reordered follow-up would fail too.
    CHECK_EQ(std::vector<std::string>(game.view.followUps.begin() + 2, game.view.followUps.end()), afterDoor);
}

TEST_CASE("each button carries what a screen reader says for it, and the game-over caption's follows it")
{
    const std::vector<Control> roster = controls(realStory());
    for (const Control &control : roster) {
        const check::Context context(std::string(control.name));
        if (control.isNotes()) {
            CHECK_EQ(control.accessibleName, std::string(kNotesAccessibleName));
            CHECK_EQ(control.toolTip, kNotesToolTip);
            continue;
        }
        const bool marked = control.caption.find('^') != std::string_view::npos;
        // A separate spoken name is given just to captions with a mark; for the others it stays
        // empty.
        CHECK_EQ(control.accessibleName, marked ? spokenText(control.caption) : std::string());
        CHECK_EQ(control.toolTip, std::string_view());
    }
    Game game(Road{"Door", "Jump"}, small::kStory);
    // The small story's game-over caption has no mark, so arriving there must leave the spoken
    // name empty. The next line shows what a marked caption would give.
    CHECK_EQ(game.view.accessibleName(game.indexOf("Restart")), "");
    CHECK_EQ(accessibleNameOf("GAME OVER^"), "GAME OVER, сноска");
}

TEST_CASE("line breaks: a bare carriage return and CR LF each become one line feed")
{
    // Only CR followed by LF counts as a pair. In the reverse order, LF then CR, they are two
    // breaks, and two CRs in a row are two as well.
    const struct {
        std::string_view text, lines;
    } rows[] = {
        {"ПРИМЕЧАНИЯ:\r1: раз\r2: два", "ПРИМЕЧАНИЯ:\n1: раз\n2: два"},
        {"а\r\nб", "а\nб"},
        {"а\n\rб", "а\n\nб"},
        {"а\r\r", "а\n\n"},
        {"без переносов", "без переносов"},
    };
    for (const auto &row : rows)
        CHECK_EQ(plainLines(row.text), std::string(row.lines));
}

TEST_CASE("a caption too long for its button shrinks to the largest size that fits, and no further than 4/7")
{
    // A monospace font whose advance is 0.6 of its size, rounded up as a
    // renderer that draws at whole pixels does.
    const auto widthOf = [](int characters) {
        // Adding 9 before dividing by 10 rounds up: size 14 gives 93 / 10 = 9 pixels a character,
        // so 20 characters take exactly 180. The count is captured by value, since the returned
        // function is used after the outer call has ended.
        return [characters](int size) { return characters * ((size * 6 + 9) / 10); };
    };
    const struct {
        int characters, fullSize, room, expected;
    } rows[] = {
        {10, 14, 200, 14},   // fits at once
        {20, 14, 180, 14},   // exactly fills the room
        {20, 14, 179, 13},   // a pixel too wide
        {81, 14, 609, 11},   // the long GAME OVER: 12 would draw 648 pixels
        {200, 14, 609, 8},   // never below 8 of 14
        {200, 16, 609, 9},   // never below 9 of 16
    };
    for (const auto &row : rows) {
        const check::Context context(std::to_string(row.characters) + " characters in " + std::to_string(row.room));
        // For 81 characters in 609 pixels, sizes 13 and 12 both draw 648 and 11 draws 567, so 11
        // is chosen. For 200 characters even size 8 needs 1000 pixels, but the search stops there:
        // 4/7 of 14 is 8, and 4/7 of 16 is 9 after rounding down.
        CHECK_EQ(fittedCaptionSize(row.fullSize, row.room, widthOf(row.characters)), row.expected);
    }
}

// ---- Stories the engine cannot play --------------------------------------
namespace broken {

using namespace story;

// Declared ahead because choices point to screens and screens to their choices. Without extern, a
// const object could not be declared here before its value is given.
extern const Screen kStart, kLost, kStray;
constexpr Paragraph kText[] = {"Текст."};
// Door takes slot 1 and leads out of the story, Wall lies beyond the last slot, and Floor asks for
// slot 1 again.
constexpr Choice kStartChoices[] = {
    {"Door", 1, "Дверь", transition(kStray, 1, narrative(kText))},   // kStray is not in the story
    {"Wall", 8, "Стена", deadEnd("Стена.")},
    {"Floor", 1, "Пол", deadEnd("Пол.")},
};
// Two faults in one screen: a game-over screen may hold just the restart, and the name Door is
// already used on the start screen.
constexpr Choice kLostChoices[] = {{"Restart", 4, "GAME OVER", {}}, {"Door", 5, "Ещё", {}}};
constexpr Choice kStrayChoices[] = {{"Stray", 1, "Куда-то", deadEnd("Никуда.")}};
constinit const Screen kStart{"Start", 1, kStartChoices};
constinit const Screen kLost{"Lost", 0, kLostChoices};
constinit const Screen kStray{"Stray", 1, kStrayChoices};
// Leaves out kStray on purpose: both the transition to it and the second story's opening depend on
// its absence.
constexpr const Screen *kScreens[] = {&kStart, &kLost};
const Story kStory{kScreens, &kStart, narrative(kText), &kLost, {}};
const Story kNoOpening{kScreens, &kStray, narrative(kText), &kLost, {}};

} // namespace broken

TEST_CASE("a story with faults is refused before the first click, each fault named")
{
    CHECK_EQ(storyFaults(realStory()), std::vector<std::string>{});
    CHECK_EQ(storyFaults(small::kStory), std::vector<std::string>{});
    // The whole list is compared, so the order counts too: the fault of the game-over screen comes
    // first, then the buttons, screen by screen in story order.
    CHECK_EQ(storyFaults(broken::kStory),
             (std::vector<std::string>{
                 "screen Lost has 2 buttons instead of the one restart",
                 "screen Start, button Door: leads to screen Stray, which is not in the story",
                 "screen Start, button Wall: slot 8 is not one of 1..7",
                 "screen Start, button Floor: slot 1 is taken twice",
                 "screen Lost, button Door: another button has this name",
             }));
    // This story shares its screens with the one above and so has other faults as well; just the
    // first is looked at.
    CHECK_EQ(storyFaults(broken::kNoOpening).front(), "the opening screen is not among the story's screens");

    FakeView view;
    // Stays empty if the constructor does not throw, so the check at the end also fails when the
    // engine accepts the story.
    std::string refusal;
    try {
        ScreenEngine engine(broken::kStory, view);
    } catch (const BadStory &error) {
        refusal = error.what();
    }
    CHECK_MESSAGE(refusal.starts_with("the story cannot be played:\n  screen Lost has 2 buttons"), refusal);
}

QUELLMARK_TEST_MAIN
