// The screen engine played on a fake window: every state of the story is
// reached and checked against the rules that hold in all of them.
#include "tests/pages_in_force.h"
#include "tests/story_walk.h"
#include "tests/text.h"

#include <QSet>
#include <QtTest>

#include <algorithm>
#include <optional>
#include <set>

using namespace quellmark;
using namespace quellmark::tests;

namespace {

std::vector<std::string> textOf(const story::Narrative &text)
{
    std::vector<std::string> paragraphs;
    for (std::size_t i = 0; i < text.size(); ++i)
        paragraphs.emplace_back(text[i]);
    return paragraphs;
}

// The one screen that can lose a button and go on: Vasya's first bunker
// room, once its third choice has been taken.
bool isBunkerWithoutSlot3(const std::vector<std::string> &visible)
{
    std::vector<std::string> names = namesOf(story::kVasyaBunker1);
    names.pop_back();
    return visible == names;
}

const std::vector<ReachedState> &everyState()
{
    static const std::vector<ReachedState> states = reachableStates();
    return states;
}

// The shortest road that shows `screen` whole; empty if none does.
std::optional<Road> roadTo(const story::Screen &screen)
{
    for (const ReachedState &s : everyState()) {
        if (Game(s.road).view.visibleButtons() == namesOf(screen))
            return s.road;
    }
    return std::nullopt;
}

} // namespace

class EngineTest : public QObject {
    Q_OBJECT

private slots:
    void startUpShowsTheOpening();
    void everyScreenIsReached();
    void everyStateKeepsTheRules();
    void deadEndsShowTheirMessageAndChangeNothing();
    void transitionsReplaceTheWholeNarrative();
    void restartFromEveryWayIntoGameOverGivesStartUp();
    void notesShowThePageInForce();
    void longerGameOverCaptionLastsOneRound();
    void borrowedHandlerGivesTheLendersResult();
    void bunkerChoiceRemovesOnlyItself();
    void epilogueButtonRewritesWithoutDoubling();
    void everyEditionDeclaresTheSameButtons();
};

void EngineTest::startUpShowsTheOpening()
{
    Game game;
    QCOMPARE(game.engine.notePage(), 1);
    QCOMPARE(game.view.narrative(), textOf(story::kOpeningNarrative));
    QCOMPARE(game.view.narrative().size(), std::size_t(17));
    QCOMPARE(game.view.visibleButtons(),
             (std::vector<std::string>{"Button1", "Button2", "Button3", "Button4"}));
    QCOMPARE(game.view.buttonCaption(story::kGameOverButton), std::string("GAME OVER"));
    QVERIFY(game.view.messages.empty());
}

void EngineTest::everyScreenIsReached()
{
    std::set<std::string_view> reached;
    for (const ReachedState &s : everyState()) {
        Game game(s.road);
        if (const story::Screen *screen = screenShown(game.view.visibleButtons()))
            reached.insert(screen->name);
    }
    QCOMPARE(reached.size(), std::size_t(38));
}

void EngineTest::everyStateKeepsTheRules()
{
    for (const ReachedState &s : everyState()) {
        Game game(s.road);
        const std::vector<std::string> visible = game.view.visibleButtons();
        const story::Screen *screen = screenShown(visible);
        const bool bunker = isBunkerWithoutSlot3(visible);
        QVERIFY2(screen || bunker, qPrintable(QString::number(s.road.size())));
        QVERIFY(!game.view.narrative().empty());
        const std::string_view name = screen ? screen->name : std::string_view("VasyaBunker1");
        const int page = game.engine.notePage();
        QVERIFY2(kPagesInForce.at(name).count(page), qPrintable(qs(name)));
        if (!s.road.empty() && pageOnArrival(s.road.back()) >= 0)
            QCOMPARE(page, pageOnArrival(s.road.back()));
        QCOMPARE(bunker, !s.road.empty() && s.road.back() == "ButtonVasyaBunker1Var3");
    }
}

void EngineTest::deadEndsShowTheirMessageAndChangeNothing()
{
    int deadEnds = 0;
    for (const ReachedState &s : everyState()) {
        Game game(s.road);
        for (const std::string &button : game.view.visibleButtons()) {
            const story::Choice *choice = story::findChoice(button);
            if (!choice->click.isDeadEnd())
                continue;
            ++deadEnds;
            Game twice(s.road);
            twice.click(button);
            twice.click(button);
            QCOMPARE(twice.state(), s.state);
            QCOMPARE(twice.view.messages,
                     (std::vector<std::string>(2, std::string(choice->click.message))));
        }
    }
    QVERIFY(deadEnds >= 42);
}

void EngineTest::transitionsReplaceTheWholeNarrative()
{
    for (const ReachedState &s : everyState()) {
        Game game(s.road);
        for (const std::string &button : game.view.visibleButtons()) {
            const story::Click &click = story::findChoice(button)->click;
            if (click.isDeadEnd() || button == story::kGameOverButton)
                continue;
            Game after(s.road);
            after.click(button);
            QCOMPARE(after.view.narrative(), textOf(click.text));
            QVERIFY(after.view.messages.empty());
            if (click.swap == story::Swap::Screens) {
                QCOMPARE(after.view.visibleButtons(), namesOf(*click.target));
            }
        }
    }
}

void EngineTest::restartFromEveryWayIntoGameOverGivesStartUp()
{
    const WindowState startUp = Game().state();
    std::set<std::string> ways;   // the buttons that end a road
    for (const ReachedState &s : everyState()) {
        Game game(s.road);
        for (const std::string &button : game.view.visibleButtons()) {
            const story::Click &click = story::findChoice(button)->click;
            if (click.target != &story::kGameOver)
                continue;
            ways.insert(button);
            Road road = s.road;
            road.push_back(button);
            Game over(road);
            QCOMPARE(over.view.visibleButtons(), namesOf(story::kGameOver));
            QCOMPARE(over.engine.notePage(), 0);
            over.click(story::kGameOverButton);
            QCOMPARE(over.state(), startUp);
            // And the story can be played again from there.
            over.click("Button2");
            QCOMPARE(over.view.visibleButtons(), namesOf(story::kCellWake));
        }
    }
    QCOMPARE(ways.size(), std::size_t(28));
}

void EngineTest::notesShowThePageInForce()
{
    for (const ReachedState &s : everyState()) {
        Game game(s.road);
        game.click("Button5");
        game.click("Button5");
        const int page = s.state.notePage;
        if (page == 0) {
            QVERIFY(game.view.messages.empty());
        } else {
            QCOMPARE(game.view.messages,
                     (std::vector<std::string>(2, std::string(story::notePage(page)))));
        }
        QCOMPARE(game.state(), s.state);
    }
}

void EngineTest::longerGameOverCaptionLastsOneRound()
{
    const std::string longer =
        "GAME OVER (в смысле, Вася не выдержал такого издевательства над предметом мебели)";
    int seen = 0;
    for (const ReachedState &s : everyState()) {
        const bool protectedByBed = !s.road.empty() && s.road.back() == "Button1VideoProtect";
        QCOMPARE(s.state.gameOverCaption == longer, protectedByBed);
        if (!protectedByBed)
            continue;
        ++seen;
        Game game(s.road);
        game.click(story::kGameOverButton);
        QCOMPARE(game.view.buttonCaption(story::kGameOverButton), std::string("GAME OVER"));
        // The next game over, by any other way, reads plainly again.
        for (const char *button : {"Button2", "Button1StartVar2", "Button1Var1Right"})
            game.click(button);
        QCOMPARE(game.view.visibleButtons(), namesOf(story::kGameOver));
        QCOMPARE(game.view.buttonCaption(story::kGameOverButton), std::string("GAME OVER"));
    }
    QVERIFY(seen > 0);
}

void EngineTest::borrowedHandlerGivesTheLendersResult()
{
    const std::optional<Road> road = roadTo(story::kVasyaCamera);
    QVERIFY(road);
    Game first(*road), third(*road);
    first.click("ButtonVasyaStartCamera1");
    third.click("ButtonVasyaStartCamera3");
    QCOMPARE(third.state(), first.state());
    QCOMPARE(third.engine.notePage(), 10);
}

void EngineTest::bunkerChoiceRemovesOnlyItself()
{
    const std::optional<Road> toBunker = roadTo(story::kVasyaBunker1);
    QVERIFY(toBunker);
    Road road = *toBunker;
    road.push_back("ButtonVasyaBunker1Var3");
    Game game(road);
    std::vector<std::string> rest = namesOf(story::kVasyaBunker1);
    rest.pop_back();
    QCOMPARE(game.view.visibleButtons(), rest);
    QCOMPARE(game.engine.notePage(), 0);
    // The two remaining choices work on as before.
    Game viaSlot1(road), viaSlot2(road);
    viaSlot1.click("ButtonVasyaBunker1Var1");
    QCOMPARE(viaSlot1.view.visibleButtons(), namesOf(story::kVasyaBunker2));
    viaSlot2.click("ButtonVasyaBunker1Var2");
    QCOMPARE(viaSlot2.view.visibleButtons(), namesOf(story::kVasyaBunkerAsk));
    // Lost from there and played again, the room has all three choices.
    viaSlot2.click("ButtonVasyaBunkerNo");
    QCOMPARE(viaSlot2.view.visibleButtons(), namesOf(story::kGameOver));
    viaSlot2.click(story::kGameOverButton);
    for (const std::string &button : *toBunker)
        viaSlot2.click(button);
    QCOMPARE(viaSlot2.view.visibleButtons(), namesOf(story::kVasyaBunker1));
    QCOMPARE(viaSlot2.engine.notePage(), 11);
}

void EngineTest::epilogueButtonRewritesWithoutDoubling()
{
    const std::optional<Road> road = roadTo(story::kEpilogue);
    QVERIFY(road);
    Game game(*road);
    game.click("Button3PS");
    const WindowState once = game.state();
    for (int i = 0; i < 3; ++i)
        game.click("Button3PS");
    QCOMPARE(game.state(), once);
    QCOMPARE(game.view.visibleButtons(), namesOf(story::kEpilogue));
    QCOMPARE(game.view.narrative().back(), std::string("          КОНЕЦ"));
    QCOMPARE(game.engine.notePage(), 0);
}

void EngineTest::everyEditionDeclaresTheSameButtons()
{
    const std::span<const Control> all = controls();
    QCOMPARE(all.size(), std::size_t(119));
    std::set<std::string_view> names;
    std::vector<std::string_view> visible;
    for (const Control &control : all) {
        QVERIFY2(names.insert(control.name).second, qPrintable(qs(control.name)));
        QCOMPARE(findControl(control.name), &control);
        if (control.visibleAtStart)
            visible.push_back(control.name);
    }
    // The opening's four choices, then "*", then ButtonGameOver.
    QCOMPARE(all[4].name, kNotesButton);
    QVERIFY(all[4].isNotes());
    QCOMPARE(all[5].name, story::kGameOverButton);
    QVERIFY(all[5].isRestart());
    QCOMPARE(visible, (std::vector<std::string_view>{"Button1", "Button2", "Button3", "Button4",
                                                      kNotesButton}));
    QCOMPARE(findControl("Button99"), nullptr);
}

QTEST_APPLESS_MAIN(EngineTest)
#include "engine_test.moc"
