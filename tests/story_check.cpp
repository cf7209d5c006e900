// The story's tables and texts checked as a whole, without a window: every
// screen fills its slots, every footnote marker has its note, every text has
// the shape it must have and fits the Windows-1251 code page.
#include "story/story.h"
#include "tests/cp1251.h"
#include "tests/expected.h"
#include "tests/text.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <map>
#include <vector>

using namespace quellmark;
using tests::qs;
using story::Choice;
using story::Narrative;
using story::Screen;
using tests::ExpectedText;

namespace {

int markersIn(std::string_view text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '^'));
}

int markersIn(const Narrative &text)
{
    int markers = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        markers += markersIn(text[i]);
    return markers;
}

// What is wrong with the place of the "^" at `at` in `paragraph`, given where
// the story fixes it; empty when it stands exactly there.
QString misplacedMark(const QString &paragraph, qsizetype at, const tests::Mark &mark)
{
    const bool last = at == paragraph.size() - 1;
    if (mark.word.empty())
        return last ? QString() : QStringLiteral("must be the paragraph's last character");
    const QString before = paragraph.left(at);
    const QString word = qs(mark.word);
    const qsizetype wordStart = before.size() - word.size();
    if (!before.endsWith(word) || (wordStart > 0 && before.at(wordStart - 1).isLetter()))
        return QStringLiteral("must follow the word \"%1\"").arg(word);
    // Right after the word: before . , : ; and dashes, after ! ? and "...".
    const QChar previous = before.back();
    const bool afterPunctuation = previous == QLatin1Char('!') || previous == QLatin1Char('?')
                                  || before.endsWith(QLatin1String("..."));
    if (!previous.isLetter() && !afterPunctuation)
        return QStringLiteral("must stand right after its word, before the punctuation");
    // Only an exclamation or a question may end with a mark that belongs inside.
    if (last && !afterPunctuation)
        return QStringLiteral("belongs inside its paragraph, not at its end");
    if (!last && paragraph.at(at + 1).isLetterOrNumber())
        return QStringLiteral("must not split a word");
    return {};
}

struct ChoiceOnScreen {
    const Choice *choice;
    const Screen *screen;
};

std::vector<ChoiceOnScreen> allChoices()
{
    std::vector<ChoiceOnScreen> all;
    for (const Screen *screen : story::screens()) {
        for (const Choice &choice : screen->choices)
            all.push_back({&choice, screen});
    }
    return all;
}

// The lines of a notes page: the header, then one line per note or continuation.
QStringList pageLines(int page)
{
    return qs(story::notePage(page)).split(QLatin1Char('\r'));
}

const QRegularExpression kNumberedNote(QStringLiteral("^(\\d+)([:.]) (.+)$"));

// The notes of a page, each with its continuation lines.
struct Note {
    int number;
    QChar separator;
    QString text;
    int continuations = 0;
};

std::vector<Note> notesOf(int page)
{
    std::vector<Note> notes;
    const QStringList lines = pageLines(page);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const auto match = kNumberedNote.match(lines[i]);
        if (match.hasMatch()) {
            notes.push_back({match.captured(1).toInt(), match.captured(2).at(0), match.captured(3)});
        } else if (!notes.empty()) {
            ++notes.back().continuations;
        }
    }
    return notes;
}

std::vector<const ExpectedText *> allExpected()
{
    std::vector<const ExpectedText *> all;
    for (const auto *list : {&tests::expectedCell(), &tests::expectedWalls(),
                             &tests::expectedHalls(), &tests::expectedCameraFight(),
                             &tests::expectedChapter2Opening(), &tests::expectedJeanStore(),
                             &tests::expectedJeanDeepStore(), &tests::expectedVasya(),
                             &tests::expectedFinale()}) {
        for (const ExpectedText &expected : *list)
            all.push_back(&expected);
    }
    return all;
}

// The paragraphs a button's click writes: the opening for the restart,
// the message for a dead end.
std::vector<std::string_view> textOf(std::string_view button)
{
    std::vector<std::string_view> paragraphs;
    if (button == story::kGameOverButton) {
        for (std::size_t i = 0; i < story::kOpeningNarrative.size(); ++i)
            paragraphs.push_back(story::kOpeningNarrative[i]);
        return paragraphs;
    }
    const Choice *choice = story::findChoice(button);
    if (!choice)
        return paragraphs;
    if (choice->click.isDeadEnd()) {
        paragraphs.push_back(choice->click.message);
        return paragraphs;
    }
    for (std::size_t i = 0; i < choice->click.text.size(); ++i)
        paragraphs.push_back(choice->click.text[i]);
    return paragraphs;
}

} // namespace

class StoryCheck : public QObject {
    Q_OBJECT

private slots:
    void screensFillTheirSlotsFromTheTop();
    void everyButtonHasItsOwnName();
    void scriptsAreDeadEndsOrTransitions();
    void transitionsLeadToExistingScreens();
    void notesPagesAnswerTheirMarkers_data();
    void notesPagesAnswerTheirMarkers();
    void markersOnlyWhereAPageIsSet();
    void notesPagesAreNumberedLines();
    void notesPagesKeepTheirIrregularities();
    void everyTextHasItsRecord();
    void textsHaveTheirShape_data();
    void textsHaveTheirShape();
    void misplacedMarksAreCaught_data();
    void misplacedMarksAreCaught();
    void captionMarksEndTheirCaptions();
    void sharedPassagesAreWrittenOnce_data();
    void sharedPassagesAreWrittenOnce();
    void textsFitTheCodePage();
};

void StoryCheck::screensFillTheirSlotsFromTheTop()
{
    QCOMPARE(story::screens().size(), std::size_t(38));
    int buttons = 0;
    for (const Screen *screen : story::screens()) {
        QVERIFY2(!screen->choices.empty(), screen->name.data());
        QVERIFY(screen->choices.size() <= 7);
        const int first = screen->name == story::kGameOverScreen ? story::kGameOverSlot : 1;
        int slot = first;
        for (const Choice &choice : screen->choices) {
            QVERIFY2(choice.slot == slot, qPrintable(qs(choice.name)));
            ++slot;
        }
        buttons += static_cast<int>(screen->choices.size());
    }
    // 118 choice buttons; "*" makes the window's 119.
    QCOMPARE(buttons, 118);
    // Only one button ever stands in the bottom slot, beside "*".
    int bottomSlot = 0;
    for (const ChoiceOnScreen &c : allChoices())
        bottomSlot += c.choice->slot == 7;
    QCOMPARE(bottomSlot, 1);
}

void StoryCheck::everyButtonHasItsOwnName()
{
    QSet<QString> names;
    QSet<QString> screenNames;
    for (const Screen *screen : story::screens()) {
        QVERIFY2(!screenNames.contains(qs(screen->name)), screen->name.data());
        screenNames.insert(qs(screen->name));
        for (const Choice &choice : screen->choices) {
            QVERIFY2(!names.contains(qs(choice.name)), choice.name.data());
            QVERIFY(!choice.caption.empty());
            names.insert(qs(choice.name));
        }
    }
    QVERIFY(!names.contains(QStringLiteral("Button5")));
}

void StoryCheck::scriptsAreDeadEndsOrTransitions()
{
    // How many of each kind, and which notes page each sets, is read in
    // docs/story-transcript.txt; here, what every script must be.
    int borrowed = 0;
    for (const ChoiceOnScreen &c : allChoices()) {
        const story::Click &click = c.choice->click;
        if (c.screen == &story::kGameOver)
            continue;   // the restart
        // A shared handler names a button of the same screen.
        QVERIFY(click.handler.empty() || click.handler == c.choice->name
                || story::handlerLender(*c.screen, *c.choice));
        if (const Choice *lender = story::handlerLender(*c.screen, *c.choice)) {
            ++borrowed;
            QCOMPARE(c.choice->name, std::string_view("ButtonVasyaStartCamera3"));
            QCOMPARE(lender->name, std::string_view("ButtonVasyaStartCamera1"));
            continue;
        }
        if (click.isDeadEnd()) {
            QCOMPARE(click.text.size(), std::size_t(0));
            QCOMPARE(click.target, nullptr);
            continue;
        }
        QVERIFY2(click.text.size() >= 1 && click.text.size() <= 33, c.choice->name.data());
    }
    QCOMPARE(borrowed, 1);
}

void StoryCheck::transitionsLeadToExistingScreens()
{
    int longerCaptions = 0;
    for (const ChoiceOnScreen &c : allChoices()) {
        const story::Click &click = c.choice->click;
        if (click.isDeadEnd() || c.screen == &story::kGameOver)
            continue;
        const Screen *target = click.target;
        QVERIFY2(target, c.choice->name.data());
        QVERIFY(std::ranges::find(story::screens(), target) != story::screens().end());
        if (click.swap != story::Swap::Screens) {
            // The exceptions stay on their own screen.
            QCOMPARE(target, c.screen);
        }
        if (!click.gameOverCaption.empty()) {
            ++longerCaptions;
            QCOMPARE(target, &story::kGameOver);
            QVERIFY(qs(click.gameOverCaption).startsWith(qs(story::kGameOverCaption)));
        }
    }
    QCOMPARE(longerCaptions, 1);
}

void StoryCheck::notesPagesAnswerTheirMarkers_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("markers");
    QTest::newRow("opening") << QStringLiteral("ButtonGameOver") << 1
                             << markersIn(story::kOpeningNarrative);
    for (const ChoiceOnScreen &c : allChoices()) {
        const story::Click &click = c.choice->click;
        if (click.isDeadEnd() || click.notePage <= 0)
            continue;
        int markers = markersIn(click.text);
        if (const Screen *target = click.target) {
            for (const Choice &shown : target->choices)
                markers += markersIn(shown.caption);
        }
        QTest::newRow(c.choice->name.data()) << qs(c.choice->name) << click.notePage << markers;
    }
}

void StoryCheck::notesPagesAnswerTheirMarkers()
{
    QFETCH(int, page);
    QFETCH(int, markers);
    QVERIFY(page >= 1 && page <= story::kNotePageCount);
    QCOMPARE(static_cast<int>(notesOf(page).size()), markers);
}

void StoryCheck::markersOnlyWhereAPageIsSet()
{
    // A marker is only worth writing where a page of notes answers it.
    for (const ChoiceOnScreen &c : allChoices()) {
        const story::Click &click = c.choice->click;
        QVERIFY2(markersIn(click.message) == 0, c.choice->name.data());
        if (click.isDeadEnd() || click.notePage > 0)
            continue;
        QVERIFY2(markersIn(click.text) == 0, c.choice->name.data());
        if (const Screen *target = click.target; target && click.swap == story::Swap::Screens) {
            for (const Choice &shown : target->choices)
                QVERIFY2(markersIn(shown.caption) == 0, shown.name.data());
        }
    }
    QVERIFY(story::notePage(0).empty());
    QVERIFY(story::notePage(-1).empty());
    QVERIFY(story::notePage(story::kNotePageCount + 1).empty());
}

void StoryCheck::notesPagesAreNumberedLines()
{
    for (int page = 1; page <= story::kNotePageCount; ++page) {
        const QString text = qs(story::notePage(page));
        QVERIFY2(!text.contains(QLatin1Char('\n')), qPrintable(QString::number(page)));
        QVERIFY(!text.endsWith(QLatin1Char('\r')));
        QCOMPARE(pageLines(page).first(), QStringLiteral("ПРИМЕЧАНИЯ:"));
        const std::vector<Note> notes = notesOf(page);
        QVERIFY(!notes.empty());
        for (std::size_t i = 0; i < notes.size(); ++i) {
            QCOMPARE(notes[i].number, static_cast<int>(i) + 1);
            QVERIFY(!notes[i].text.trimmed().isEmpty());
        }
        // Every line after the header is a note or a continuation of one.
        QVERIFY(kNumberedNote.match(pageLines(page).value(1)).hasMatch());
    }
}

void StoryCheck::notesPagesKeepTheirIrregularities()
{
    int continuations = 0;
    for (int page = 1; page <= story::kNotePageCount; ++page) {
        for (const Note &note : notesOf(page)) {
            continuations += note.continuations;
            const bool fullStop = page == 15 && note.number == 3;
            QCOMPARE(note.separator, fullStop ? QLatin1Char('.') : QLatin1Char(':'));
            const bool apostrophe = page == 10 && note.number == 1;
            QCOMPARE(note.text.contains(QLatin1Char('^')), apostrophe);
        }
    }
    QCOMPARE(continuations, 2);
    // Page 10's own "^" stands in place of an apostrophe, between two letters.
    const QString quote = notesOf(10).front().text;
    const qsizetype apostrophe = quote.indexOf(QLatin1Char('^'));
    QVERIFY(apostrophe > 0 && quote.at(apostrophe - 1).isLetter()
            && quote.at(apostrophe + 1).isLetter());
    QCOMPARE(notesOf(5).front().continuations, 1);
    QCOMPARE(notesOf(6).at(1).continuations, 1);
    // Jean's question about the ladder is answered the same from both sides.
    QCOMPARE(notesOf(13).front().text, notesOf(9).at(4).text);
}

void StoryCheck::everyTextHasItsRecord()
{
    std::map<std::string_view, int> records;
    for (const ExpectedText *expected : allExpected())
        ++records[expected->button];
    for (const ChoiceOnScreen &c : allChoices()) {
        const bool borrowed = story::handlerLender(*c.screen, *c.choice) != nullptr;
        QVERIFY2(records[c.choice->name] == (borrowed ? 0 : 1), c.choice->name.data());
    }
    QCOMPARE(records.size(), allChoices().size());
}

void StoryCheck::textsHaveTheirShape_data()
{
    QTest::addColumn<int>("index");
    const auto all = allExpected();
    for (std::size_t i = 0; i < all.size(); ++i)
        QTest::newRow(all[i]->button.data()) << static_cast<int>(i);
}

void StoryCheck::textsHaveTheirShape()
{
    QFETCH(int, index);
    const ExpectedText &expected = *allExpected().at(static_cast<std::size_t>(index));
    const std::vector<std::string_view> text = textOf(expected.button);
    QCOMPARE(static_cast<int>(text.size()), expected.paragraphs);

    std::vector<int> markers, dialogue;
    for (std::size_t i = 0; i < text.size(); ++i) {
        for (int m = markersIn(text[i]); m > 0; --m)
            markers.push_back(static_cast<int>(i) + 1);
        if (text[i].starts_with("- "))
            dialogue.push_back(static_cast<int>(i) + 1);
    }
    std::vector<int> expectedMarkers;
    for (const tests::Mark &mark : expected.markers)
        expectedMarkers.push_back(mark.paragraph);
    QCOMPARE(markers, expectedMarkers);
    QCOMPARE(dialogue, expected.dialogue);

    // Each mark exactly where the story fixes it, in order within its paragraph.
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const QString paragraph = qs(text[i]);
        for (qsizetype at = paragraph.indexOf(QLatin1Char('^')); at >= 0;
             at = paragraph.indexOf(QLatin1Char('^'), at + 1)) {
            const QString fault = misplacedMark(paragraph, at, expected.markers.at(next++));
            QVERIFY2(fault.isEmpty(),
                     qPrintable(QStringLiteral("paragraph %1: the mark %2: ...%3")
                                    .arg(i + 1)
                                    .arg(fault, paragraph.mid(std::max<qsizetype>(0, at - 40), 50))));
        }
    }

    for (std::string_view quote : expected.quotes) {
        QVERIFY2(std::find(text.begin(), text.end(), quote) != text.end(), quote.data());
    }
    for (std::string_view ending : expected.endings) {
        QVERIFY2(std::any_of(text.begin(), text.end(),
                             [&](std::string_view p) { return p.ends_with(ending); }),
                 ending.data());
    }
}

void StoryCheck::misplacedMarksAreCaught_data()
{
    QTest::addColumn<QString>("paragraph");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("inPlace");
    auto row = [](const char *name, const char *text, const char *word, bool inPlace) {
        QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(word) << inPlace;
    };
    row("at the end", "Его никто и не таранил.^", "", true);
    row("at the end, moved before the full stop", "Его никто и не таранил^.", "", false);
    row("at the end, after an exclamation", "Люди кругом спят!^", "", true);
    row("at the end, moved onto a word", "Было солнце^. Оно сияло.", "", false);
    row("after its word", "Первым было солнце^. Оно сияло.", "солнце", true);
    row("after its word, before a dash", "Дуло пушки^ - торчало.", "пушки", true);
    row("after its word, moved past the full stop", "Первым было солнце.^ Оно сияло.",
        "солнце", false);
    row("after its word, moved to the paragraph's end", "Первым было солнце. Оно сияло.^",
        "солнце", false);
    row("after its word, moved onto another word", "Первым^ было солнце. Оно сияло.",
        "солнце", false);
    row("after its word, ending a bare paragraph", "Первым было солнце^", "солнце", false);
    row("after the end of a longer word", "Первым был подсолнце^.", "солнце", false);
    row("inside a word", "Первым было солнце^чко.", "солнце", false);
    row("after an exclamation that ends the line", "- Люди! Вас обманывают!^", "обманывают!",
        true);
    row("after a question", "- А к какому концу?^ - спросил он.", "концу?", true);
}

void StoryCheck::misplacedMarksAreCaught()
{
    // The check above must see a mark that an edit has moved, however slightly.
    QFETCH(QString, paragraph);
    QFETCH(QString, word);
    QFETCH(bool, inPlace);
    const QByteArray utf8 = word.toUtf8();
    const std::string_view after(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    const tests::Mark mark = word.isEmpty() ? tests::markAtEnd(1) : tests::markAfter(1, after);
    const QString fault = misplacedMark(paragraph, paragraph.indexOf(QLatin1Char('^')), mark);
    QCOMPARE(fault.isEmpty(), inPlace);
}

void StoryCheck::captionMarksEndTheirCaptions()
{
    // A caption's mark is always its last character, and only these four carry one.
    QStringList marked;
    for (const ChoiceOnScreen &c : allChoices()) {
        const std::string_view caption = c.choice->caption;
        if (markersIn(caption) == 0)
            continue;
        marked << qs(c.choice->name);
        QVERIFY2(markersIn(caption) == 1 && caption.ends_with('^'), caption.data());
    }
    QCOMPARE(marked, (QStringList{QStringLiteral("Button1Var1Front"),
                                  QStringLiteral("ButtonJeanSklad1Var4"),
                                  QStringLiteral("ButtonJeanSklad3Var1"),
                                  QStringLiteral("ButtonJeanSklad4Var1")}));
}

void StoryCheck::sharedPassagesAreWrittenOnce_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("firstFrom");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("secondFrom");
    QTest::addColumn<int>("count");
    auto row = [](const char *name, const char *a, int af, const char *b, int bf, int n) {
        QTest::newRow(name) << QString::fromLatin1(a) << af << QString::fromLatin1(b) << bf << n;
    };
    row("the doctor, after the sleep", "Button1StartVar2", 3, "Button1StartVar3", 2, 10);
    row("the doctor, after the stare", "Button1StartVar2", 3, "Button1Var11", 2, 10);
    row("the alarm at the door", "Button12VarDoor", 1, "Button12OtvOut", 1, 1);
    row("footsteps in the corridor", "Button10Zal1VarRight", 1, "Button10Zal1VarLeft", 1, 1);
    row("caught in the last hall", "Button10Zal5VarLeft", 1, "Button10Zal5VarRight", 1, 1);
    row("the run for the exit", "Button1BedThrow", 2, "Button1BedTaran", 2, 1);
    row("the hero chosen", "Button2ChooseJean", 1, "Button2ChooseVasya", 1, 1);
    row("the answer to Jean", "ButtonVasyaStartCamera1", 3, "ButtonVasyaStartCamera2", 1, 9);
    row("the call through the camera", "ButtonJeanSklad4Var5", 14, "ButtonVasyaBunker2Var3", 5, 9);
}

void StoryCheck::sharedPassagesAreWrittenOnce()
{
    QFETCH(QString, first);
    QFETCH(int, firstFrom);
    QFETCH(QString, second);
    QFETCH(int, secondFrom);
    QFETCH(int, count);
    const auto a = textOf(first.toStdString());
    const auto b = textOf(second.toStdString());
    QVERIFY(a.size() >= std::size_t(firstFrom - 1 + count));
    QVERIFY(b.size() >= std::size_t(secondFrom - 1 + count));
    for (int i = 0; i < count; ++i) {
        const std::string_view pa = a[std::size_t(firstFrom - 1 + i)];
        const std::string_view pb = b[std::size_t(secondFrom - 1 + i)];
        // The very same characters in memory, not a copy that may drift apart.
        QVERIFY2(pa.data() == pb.data() && pa.size() == pb.size(), qPrintable(qs(pa)));
    }
}

void StoryCheck::textsFitTheCodePage()
{
    std::vector<std::string_view> texts;
    for (const ChoiceOnScreen &c : allChoices()) {
        texts.push_back(c.choice->caption);
        texts.push_back(c.choice->click.gameOverCaption);
        texts.push_back(c.choice->click.message);
        for (std::string_view p : textOf(c.choice->name))
            texts.push_back(p);
    }
    for (std::string_view p : textOf(story::kGameOverButton))
        texts.push_back(p);
    for (std::string_view text : texts) {
        const QString t = qs(text);
        QVERIFY2(tests::firstNotInCp1251(t).isNull(), qPrintable(t));
        QVERIFY2(!t.contains(QLatin1Char('\n')) && !t.contains(QLatin1Char('\r')), qPrintable(t));
        // Leading spaces may centre a line; nothing trails.
        QVERIFY2(!t.endsWith(QLatin1Char(' ')) && !t.startsWith(QLatin1Char('\t')), qPrintable(t));
    }
    for (const ChoiceOnScreen &c : allChoices()) {
        for (std::string_view p : textOf(c.choice->name))
            QVERIFY2(!p.empty(), c.choice->name.data());
    }
    for (int page = 1; page <= story::kNotePageCount; ++page)
        QVERIFY(tests::firstNotInCp1251(qs(story::notePage(page))).isNull());
}

QTEST_APPLESS_MAIN(StoryCheck)
#include "story_check.moc"
