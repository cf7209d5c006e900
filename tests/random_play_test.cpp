// A random player on the real window: hundreds of thousands of clicks on
// whatever is visible, with the rules that hold in every state of the game
// checked after each one. The players' seeds are fixed; a failure names its
// seed and click so that it can be replayed:
// QUELLMARK_SEED=<seed> QUELLMARK_CLICKS=<n> random_play_test
#include "engine/spoken.h"
#include "qt/Unit1.h"
#include "tests/offscreen_main.h"
#include "tests/pages_in_force.h"
#include "tests/story_walk.h"
#include "tests/text.h"
#include "qt/toolkit/platform.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <random>

using namespace quellmark;
using tests::qs;

namespace {

// What a player can see at one moment, compared whole before and after a click. `visible` holds
// one more entry than `captions`: the notes button comes last in it, without its caption.
struct Snapshot {
    QString narrative;
    QList<bool> visible;
    QStringList captions;
    int notePage;
    bool operator==(const Snapshot &) const = default;
};

// One simulated player that owns the window it clicks on. Its click functions return an empty
// string on success, and `play` stops at the first text that is not empty.
class Player {
public:
    Player(std::uint64_t seed, const std::vector<tests::ReachedState> &shortcuts)
        : random_(seed), shortcuts_(shortcuts)
    {
        // The window must be built first, because `snapshot()` reads its widgets. `startUp_` is
        // then what each restart and each new window is compared with.
        startNewGame();
        startUp_ = snapshot();
    }

    // Plays `clicks` clicks; returns an empty string or what went wrong.
    QString play(long clicks)
    {
        for (click_ = 0; click_ < clicks; ++click_) {
            // Reaching the epilogue sets the counter to 1 and each further transition that stays
            // there adds one, so the window is replaced once it reads 21.
            if (clicksOnEpilogue_ > kClicksOnEpilogue) {
                // The story has ended: the player closes the window and
                // starts the game again, which must look as it always does.
                startNewGame();
                if (snapshot() != startUp_)
                    return QStringLiteral("a new game did not start as the first did");
            }
            // Steps of a road count as clicks and pass the same checks as random ones.
            if (!pendingRoad_.empty()) {
                // On the way back into the story after a restart.
                const QString problem = clickChoice(indexOf(pendingRoad_.front()));
                pendingRoad_.erase(pendingRoad_.begin());
                if (!problem.isEmpty())
                    return problem;
                continue;
            }
            QList<qsizetype> visible;
            for (qsizetype i = 0; i < buttons_.size(); ++i) {
                // `isHidden()` looks at the button's own flag. `isVisible()` would be false for
                // every button here, since the player never shows the window.
                if (!buttons_[i]->isHidden())
                    visible << i;
            }
            // The notes button is one more choice for the player.
            std::uniform_int_distribution<qsizetype> pick(0, visible.size());
            // Both bounds are inclusive: with three visible choices the draw is 0 to 3, and 3
            // stands for the notes button.
            const qsizetype chosen = pick(random_);
            const QString problem = chosen == visible.size() ? clickNotes()
                                                             : clickChoice(visible[chosen]);
            if (!problem.isEmpty())
                return problem;
        }
        return {};
    }

    long clicksDone() const { return click_; }
    qsizetype screensSeen() const { return seen_.size(); }

private:
    static constexpr int kClicksOnEpilogue = 20;

    void startNewGame()
    {
        // The callback gathers message texts in `messages_`, which the click functions clear
        // before a click and compare after it. It captures `this`, so a Player must not be moved
        // once built.
        form_ = std::make_unique<TForm1>(
            story::theStory(), toolkit::Platform{{}, [this](const QString &t) { messages_ << t; }});
        buttons_.clear();
        owners_.clear();
        choices_.clear();
        // The three lists run in parallel: index i gives a button, the screen it belongs to and
        // its story entry. The old button pointers died with the old window, so the lists are
        // refilled for each new one.
        for (const story::Screen *screen : story::screens()) {
            for (const story::Choice &choice : screen->choices) {
                buttons_ << form_->button(qs(choice.name));
                owners_ << screen;
                choices_ << &choice;
            }
        }
        notes_ = form_->button(QStringLiteral("Button5"));
        clicksOnEpilogue_ = 0;
    }

    Snapshot snapshot() const
    {
        Snapshot s{form_->narrativePanel()->toPlainText(), {}, {}, form_->notePage()};
        for (QPushButton *b : buttons_) {
            s.visible << !b->isHidden();
            s.captions << b->text();
        }
        s.visible << !notes_->isHidden();
        return s;
    }

    QString clickNotes()
    {
        // Page 0 means that no page is in force, and the click must then show nothing. Any other
        // page must give exactly one message.
        const Snapshot before = snapshot();
        messages_.clear();
        notes_->click();
        const QStringList expected = before.notePage == 0
                                         ? QStringList()
                                         : QStringList{qs(plainLines(story::notePage(before.notePage)))};
        if (messages_ != expected)
            return QStringLiteral("\"*\" showed the wrong page");
        if (snapshot() != before)
            return QStringLiteral("\"*\" changed the game");
        return {};
    }

    QString clickChoice(qsizetype index)
    {
        const Snapshot before = snapshot();
        const story::Choice &choice = *choices_[index];
        messages_.clear();
        buttons_[index]->click();
        const Snapshot after = snapshot();

        // The snapshot covers hidden buttons too, so a caption left changed on one of them would
        // also fail the restart.
        if (choice.name == story::kGameOverButton) {
            if (after != startUp_)
                return QStringLiteral("the restart did not give the start-up state");
            // A random player rarely gets far by chance: after half the
            // restarts it walks a known road, click by click, deep into the story.
            if (std::bernoulli_distribution(0.5)(random_)) {
                // `shortcuts_` must not be empty, or the upper bound would wrap around. The road
                // is copied because `play` erases its steps as it goes.
                std::uniform_int_distribution<std::size_t> pick(0, shortcuts_.size() - 1);
                pendingRoad_ = shortcuts_[pick(random_)].road;
            }
        } else if (choice.click.isDeadEnd()) {
            if (messages_ != QStringList{qs(choice.click.message)})
                return QStringLiteral("dead end %1 showed the wrong messages").arg(qs(choice.name));
            if (after != before)
                return QStringLiteral("dead end %1 changed the game").arg(qs(choice.name));
            return {};
        } else if (!messages_.isEmpty()) {
            return QStringLiteral("transition %1 showed a message").arg(qs(choice.name));
        }
        return checkRules(choice.name);
    }

    // The rules that hold in every state of the game.
    QString checkRules(std::string_view lastButton)
    {
        if (form_->narrativePanel()->toPlainText().isEmpty())
            return QStringLiteral("the narrative is empty");
        if (notes_->isHidden())
            return QStringLiteral("\"*\" is hidden");
        // The current screen is worked out from the buttons alone: the first visible one names it,
        // and the others must belong to it as well.
        const story::Screen *screen = nullptr;
        QList<int> slotNumbers;
        for (qsizetype i = 0; i < buttons_.size(); ++i) {
            if (buttons_[i]->isHidden())
                continue;
            if (screen && owners_[i] != screen)
                return QStringLiteral("buttons of two screens are visible");
            screen = owners_[i];
            // Slots are 32 pixels apart from y = 256: a button at 256 is in slot 1, one at 352 in
            // slot 4, where the game-over screen begins.
            slotNumbers << (buttons_[i]->y() - 256) / 32 + 1;
        }
        if (!screen)
            return QStringLiteral("no choice is visible");
        seen_.insert(screen);
        clicksOnEpilogue_ = screen == &story::kEpilogue ? clicksOnEpilogue_ + 1 : 0;
        const int first = screen == &story::kGameOver ? 4 : 1;
        for (qsizetype i = 0; i < slotNumbers.size(); ++i) {
            if (slotNumbers[i] != first + i)
                return QStringLiteral("the buttons of %1 do not fill their slotNumbers").arg(qs(screen->name));
        }
        const bool fullScreen = slotNumbers.size() == static_cast<qsizetype>(screen->choices.size());
        // The slots were just found to run on from 1 without a gap, so two visible buttons here
        // are slots 1 and 2, the third choice being gone.
        const bool bunkerWithoutSlot3 = screen == &story::kVasyaBunker1 && slotNumbers.size() == 2;
        if (!fullScreen && !bunkerWithoutSlot3)
            return QStringLiteral("%1 shows only part of its buttons").arg(qs(screen->name));

        const int page = form_->notePage();
        if (page < 0 || page > story::kNotePageCount)
            return QStringLiteral("NotePage out of range: %1").arg(page);
        // The road is asked first because it is stricter: after ButtonVasyaBunker1Var3 only page 0
        // passes, though the table also allows 11 on that screen. `at()` throws for a screen
        // without an entry, so a new screen needs one in `kPagesInForce`.
        if (const int arrival = tests::pageOnArrival(lastButton); arrival >= 0) {
            if (page != arrival)
                return QStringLiteral("NotePage %1 after %2").arg(page).arg(qs(lastButton));
        } else if (!tests::kPagesInForce.at(screen->name).count(page)) {
            return QStringLiteral("NotePage %1 on %2").arg(page).arg(qs(screen->name));
        }
        return {};
    }

    // The result is used as a list index without a check, so roads may hold only names of story
    // choices.
    qsizetype indexOf(const std::string &button) const
    {
        for (qsizetype i = 0; i < choices_.size(); ++i) {
            if (choices_[i]->name == button)
                return i;
        }
        return -1;
    }

    std::unique_ptr<TForm1> form_;
    int clicksOnEpilogue_ = 0;
    // The standard fixes this generator's sequence but not how distributions use it, so a seed
    // replays the same game only with the same standard library.
    std::mt19937_64 random_;
    const std::vector<tests::ReachedState> &shortcuts_;
    tests::Road pendingRoad_;
    // Kept across restarts and new windows, so it counts the screens of the whole run.
    QSet<const story::Screen *> seen_;
    QList<QPushButton *> buttons_;
    QList<const story::Screen *> owners_;
    QList<const story::Choice *> choices_;
    QPushButton *notes_ = nullptr;
    Snapshot startUp_;
    QStringList messages_;
    long click_ = 0;
};

// An unset, unreadable, zero or negative value gives the default.
long clicksWanted()
{
    bool ok = false;
    const long asked = qEnvironmentVariable("QUELLMARK_CLICKS").toLong(&ok);
    return ok && asked > 0 ? asked : 200000;
}

} // namespace

class RandomPlayTest : public QObject {
    Q_OBJECT

private slots:
    void randomPlayKeepsTheRules_data()
    {
        QTest::addColumn<quint64>("seed");
        // QUELLMARK_SEED=<n> replays one player, QUELLMARK_SEED=clock plays a
        // fresh one; by default four fixed players, so that a run can be replayed.
        const QString asked = qEnvironmentVariable("QUELLMARK_SEED");
        if (asked == QLatin1String("clock")) {
            const auto fresh = static_cast<quint64>(QDateTime::currentMSecsSinceEpoch());
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(fresh))) << fresh;
            return;
        }
        bool ok = false;
        const quint64 seed = asked.toULongLong(&ok);
        if (!asked.isEmpty()) {
            QVERIFY2(ok, "QUELLMARK_SEED is a number or \"clock\"");
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
            return;
        }
        for (quint64 fixed : {1ull, 2ull, 3ull, 4ull})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(fixed))) << fixed;
    }

    void randomPlayKeepsTheRules()
    {
        QFETCH(quint64, seed);
        const bool single = qEnvironmentVariableIsSet("QUELLMARK_SEED");
        // Without a chosen seed the total is shared by the four players, 50000 clicks each by
        // default; a single player gets all of it, so a replay runs exactly the number asked for.
        const long clicks = single ? clicksWanted() : clicksWanted() / 4;
        // Built once for all seeds. Being static, it also outlives each Player, which keeps only a
        // reference to it.
        static const std::vector<tests::ReachedState> shortcuts = tests::reachableStates();
        Player player(seed, shortcuts);
        const QString problem = player.play(clicks);
        // `clicksDone()` is the zero-based index of the failing click: a failure at index 41 is
        // reported as click 42, and replaying 42 clicks ends on it.
        QVERIFY2(problem.isEmpty(),
                 qPrintable(QStringLiteral("%1 at click %2; replay with QUELLMARK_SEED=%3 "
                                           "QUELLMARK_CLICKS=%4")
                                .arg(problem)
                                .arg(player.clicksDone() + 1)
                                .arg(seed)
                                .arg(player.clicksDone() + 1)));
        QCOMPARE(player.clicksDone(), clicks);
        // Short replays may not get everywhere, so only long runs must have seen all 38 screens,
        // as many as `kPagesInForce` lists.
        if (clicks >= 20000)
            QCOMPARE(player.screensSeen(), 38);
    }
};

// `runOffscreen` creates the application object before the test object, as Qt needs one before any
// widget is built.
int main(int argc, char **argv)
{
    return quellmark::tests::runOffscreen<RandomPlayTest>(argc, argv);
}

#include "random_play_test.moc"
