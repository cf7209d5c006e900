// The real window on Qt's offscreen platform: its controls, their places and
// keyboard order, the message box, and whole roads played with mouse and keys.
#include "engine/spoken.h"
#include "qt/Unit1.h"
#include "tests/modal.h"
#include "tests/offscreen_main.h"
#include "tests/story_walk.h"
#include "tests/text.h"
#include "qt/toolkit/input_filter.h"
#include "qt/toolkit/message_box.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <optional>

using namespace quellmark;
using tests::qs;

namespace {

// The window's 120 controls in their declaration order.
QStringList declarationOrder()
{
    QStringList names{"Button1", "Button2", "Button3", "Button4", "Button5", "ButtonGameOver",
                      "Button1StartVar1", "Button1StartVar2", "Button1StartVar3",
                      "Button1Var1Right", "Button1Var1Left", "Button1Var1Front",
                      "Button1Var1Behind", "Button1Var1Pol", "Button1Var1Potolok",
                      "Button1Var1Video", "Button1Var11", "Button1Var12",
                      "Button10Zal1VarRight", "Button10Zal1VarLeft", "Button10Zal1VarFront",
                      "Button10Zal3Var1", "Button10Zal3Var2", "Button10Zal3VarFront",
                      "Button10Zal2VarFront", "Button10Zal2VarBack", "Button10Zal2VarLeft",
                      "Button10Zal4VarLeft", "Button10Zal4VarRight", "Button10Zal4VarLeftFront",
                      "Button10Zal5VarLeft", "Button10Zal5VarRight",
                      "Button1WellUp", "Button1WellDown", "Button1WellBack",
                      "Button12VarRadio", "Button12VarPult", "Button12VarDoor", "Button12VarInstr",
                      "Button12OtvMalo", "Button12Otv2", "Button12OtvOut",
                      "Button1VideoGiveUp", "Button1VideoBattleYahoo", "Button1VideoProtect",
                      "Button1VideoAttack", "Button1BedThrow", "Button1BedTaran", "Button1BedRuk"};
    auto range = [&names](const QString &stem, int first, int last) {
        for (int i = first; i <= last; ++i)
            names << stem + QString::number(i);
    };
    range("Button2StartVar", 1, 5);
    range("Button2Start1Var", 1, 5);
    names << "Button2ChooseJean" << "Button2ChooseVasya";
    range("ButtonJeanStartVar", 1, 3);
    range("ButtonJeanStartSkladVar", 1, 3);
    range("ButtonJeanSklad1Var", 1, 5);
    range("ButtonJeanSklad0Var", 1, 4);
    range("ButtonJeanSklad2Var", 1, 3);
    range("ButtonJeanSklad3Var", 1, 3);
    range("ButtonJeanSklad4Var", 1, 6);
    names << "ButtonJeanFinal";
    range("ButtonVasyaStartCamera", 1, 4);
    names << "ButtonVasyaStartVarSlezh" << "ButtonVasyaStartVarTrans";
    range("ButtonVasyaBunker1Var", 1, 3);
    names << "ButtonVasyaBunkerYes" << "ButtonVasyaBunkerNo";
    range("ButtonVasyaBunker2Var", 1, 3);
    range("ButtonVasyaBunker3Var", 1, 3);
    range("Button3StartVar", 1, 4);
    range("Button3Stage1Var", 1, 3);
    range("Button3Stage2Var", 1, 3);
    names << "Button3Stage2Final" << "Button3Final" << "Button3PS" << "Memo1";
    return names;
}

// Everything a player could see of the game's state.
struct Snapshot {
    QString narrative;
    QStringList visible;
    QStringList captions;
    int notePage;
    bool operator==(const Snapshot &) const = default;
};

Snapshot snapshot(const TForm1 &form)
{
    Snapshot s{form.narrativePanel()->toPlainText(), {}, {}, form.notePage()};
    for (const QString &name : declarationOrder()) {
        if (QPushButton *b = form.button(name)) {
            if (b->isVisibleTo(form.clientArea()))
                s.visible << name;
            s.captions << b->text();
        }
    }
    return s;
}

QStringList visibleChoices(const TForm1 &form)
{
    QStringList names = snapshot(form).visible;
    names.removeAll(QStringLiteral("Button5"));
    return names;
}

QStringList namesOfScreen(const story::Screen &screen)
{
    QStringList names;
    for (const story::Choice &choice : screen.choices)
        names << qs(choice.name);
    return names;
}

// What the tests give the window for a system. The input clock: the window
// judges held keys at the times a test gives, and between two steps no time
// passes unless it says. The box: where a test catches messages, they are
// caught instead of opening a modal box; elsewhere the box opens.
qint64 testNow = 1000;
QStringList *caughtMessages = nullptr;

struct InputClock {
    void advance(qint64 ms) { testNow += ms; }
};

struct MessageCatcher {
    QStringList messages;
    MessageCatcher() { caughtMessages = &messages; }
    ~MessageCatcher() { caughtMessages = nullptr; }
};

// The game's window on the tests' clock, its messages caught where a test
// catches them.
struct TestForm : TForm1 {
    explicit TestForm(const story::Story &story = story::theStory())
        : TForm1(story, toolkit::Platform{[] { return testNow; }, caughtMessages ? [](const QString &text) {
                                              *caughtMessages << text;
                                          } : std::function<void(const QString &)>()})
    {
    }
};

// What the window tells a screen reader, in order: each notice shown (with
// its text, marked when it sits in a status bar) and each focus change. Qt
// passes both to the screen reader as they happen; they are watched here as
// the widgets' own events because the offscreen platform has no
// accessibility bridge.
struct ScreenReaderWatch : QObject {
    QStringList told;
    ScreenReaderWatch() { qApp->installEventFilter(this); }
    ~ScreenReaderWatch() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show && event->type() != QEvent::FocusIn)
            return false;
        QAccessibleInterface *object = QAccessible::queryAccessibleInterface(watched);
        if (!object)
            return false;
        const QString name = object->text(QAccessible::Name);
        if (event->type() == QEvent::FocusIn) {
            told << QStringLiteral("focus: ") + name;
        } else if (object->role() == QAccessible::Notification) {
            const bool inStatusBar = object->parent() && object->parent()->role() == QAccessible::StatusBar;
            told << (inStatusBar ? QStringLiteral("status: ") : QStringLiteral("notice: ")) + name;
        }
        return false;
    }
};

} // namespace

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void windowHasItsCaptionPlaceAndSize();
    void controlsAreDeclaredInOrderWithTheirPlaces();
    void onlyTheOpeningIsVisibleAtStartUp();
    void keyboardVisitsVisibleButtonsThenTheNarrative();
    void enterAndSpaceClickTheFocusedButton_data();
    void enterAndSpaceClickTheFocusedButton();
    void heldKeyClicksOnce_data();
    void heldKeyClicksOnce();
    void heldTabWalksOnThroughTheChoices();
    void unmarkedRepeatsPressOnce_data();
    void unmarkedRepeatsPressOnce();
    void heldEnterLeavesTheDeadEndOpen_data();
    void heldEnterLeavesTheDeadEndOpen();
    void newNarrativeIsSpokenBeforeTheFocusedChoice();
    void doubleClickRunsOneScript();
    void narrativeIsReadOnlyAndReadable();
    void buttonsAreNamedByTheirCaptionsForScreenReaders();
    void messageBoxLooksAsItShould();
    void messageBoxIsModalAndClosesOnEscape();
    void doubleClickLeavesTheBoxItOpenedOpen();
    void smallerWindowScrollsAndMovesNothing();
    void longerGameOverCaptionIsReadableWhole();
    void everyRoadIntoGameOverRestartsToStartUp();
    void notesButtonShowsThePageInForce();
    void newScreenIsReadFromItsFirstLine();
    void newNarrativeReachesAScreenReaderInAFewEvents();
    void aNewScreenIsPaintedWholeInOneFrame();
    void helpKeyOpensNothing();
    void bothHeroesReachTheEpilogue();
    void focusFollowsTheEngineAfterEveryNewNarrative_data();
    void focusFollowsTheEngineAfterEveryNewNarrative();

private:
    InputClock clock;
};

void WindowTest::windowHasItsCaptionPlaceAndSize()
{
    TestForm form;
    form.showAtDesignPosition();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), QStringLiteral("Quellmark"));
    QCOMPARE(form.windowHandle()->title(), QStringLiteral("Quellmark"));
    QCOMPARE(form.pos(), QPoint(202, 112));
    QVERIFY(form.width() >= 625 && form.height() >= 473);
    QVERIFY(form.width() <= 640 && form.height() <= 521);
    // No scroll bars at the design size.
    QVERIFY(!form.scrollArea()->horizontalScrollBar()->isVisible());
    QVERIFY(!form.scrollArea()->verticalScrollBar()->isVisible());
}

void WindowTest::controlsAreDeclaredInOrderWithTheirPlaces()
{
    TestForm form;
    QStringList created;
    for (QObject *child : form.clientArea()->children()) {
        if (child->isWidgetType())
            created << child->objectName();
    }
    QCOMPARE(created, declarationOrder());

    QCOMPARE(form.narrativePanel()->geometry(), QRect(8, 8, 617, 241));
    QCOMPARE(form.button("Button5")->geometry(), QRect(600, 448, 25, 25));
    QCOMPARE(form.button("Button5")->text(), QStringLiteral("*"));
    for (const story::Screen *screen : story::screens()) {
        for (const story::Choice &choice : screen->choices) {
            QPushButton *b = form.button(qs(choice.name));
            QVERIFY(b);
            QCOMPARE(b->text(), qs(choice.caption));
            const int top = 256 + 32 * (choice.slot - 1);
            const int width = choice.slot == 7 ? 585 : 617;
            QCOMPARE(b->geometry(), QRect(8, top, width, 25));
        }
    }
    // Slot 7 ends 7 pixels short of "*" on the same row.
    QCOMPARE(form.button("Button5")->x() - (form.button("Button1Var1Video")->geometry().right() + 1), 7);
}

void WindowTest::onlyTheOpeningIsVisibleAtStartUp()
{
    TestForm form;
    const Snapshot s = snapshot(form);
    QCOMPARE(s.visible, QStringList({"Button1", "Button2", "Button3", "Button4", "Button5"}));
    QCOMPARE(form.notePage(), 1);
    QCOMPARE(form.narrativePanel()->document()->blockCount(), 17);
}

void WindowTest::keyboardVisitsVisibleButtonsThenTheNarrative()
{
    TestForm form;
    form.showAtDesignPosition();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.button("Button1")->setFocus();
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, QStringList({"Button1", "Button2", "Button3", "Button4", "Button5", "Memo1",
                                   "Button1"}));
}

void WindowTest::enterAndSpaceClickTheFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    // A real keypad Enter carries the keypad modifier.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers();
}

void WindowTest::enterAndSpaceClickTheFocusedButton()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    TestForm form;
    form.showAtDesignPosition();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.button("Button2")->setFocus();
    QTest::keyClick(form.button("Button2"), Qt::Key(key), modifiers);
    QCOMPARE(visibleChoices(form),
             QStringList({"Button1StartVar1", "Button1StartVar2", "Button1StartVar3"}));
    QCOMPARE(form.notePage(), 0);
    // The keyboard stays among the choices: the new screen's top one.
    QCOMPARE(QApplication::focusWidget(), form.button("Button1StartVar1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    QCOMPARE(visibleChoices(form), QStringList({"Button1Var11", "Button1Var12"}));
    QCOMPARE(QApplication::focusWidget(), form.button("Button1Var11"));
}

namespace {

// A held key repeats. Qt marks the repeats, unless (as on X11 under a screen
// reader) it reads the release that comes with a repeat before the repeat's
// press has arrived: then each repeat is a release and a press, unmarked,
// a moment apart.
void holdKey(QWidget *target, int key, Qt::KeyboardModifiers modifiers, const QString &text,
             bool marked)
{
    for (int i = 0; i < 5; ++i) {
        if (!marked) {
            QKeyEvent release(QEvent::KeyRelease, key, modifiers, text, false);
            QApplication::sendEvent(target, &release);
        }
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text, marked);
        QApplication::sendEvent(target, &press);
        if (marked) {
            QKeyEvent release(QEvent::KeyRelease, key, modifiers, text, true);
            QApplication::sendEvent(target, &release);
        }
    }
}

} // namespace

void WindowTest::heldKeyClicksOnce_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("Enter") << int(Qt::Key_Return) << QString();
    QTest::newRow("Space") << int(Qt::Key_Space) << QStringLiteral(" ");
}

void WindowTest::heldKeyClicksOnce()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    MessageCatcher catcher;
    TestForm form;
    form.showAtDesignPosition();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QPushButton *wall = form.button("Button1");
    wall->setFocus();
    QTest::keyPress(wall, Qt::Key(key));
    holdKey(wall, key, Qt::NoModifier, text, true);
    QTest::keyRelease(wall, Qt::Key(key));
    QCOMPARE(catcher.messages.size(), 1);
}

// A held Tab walks on through the choices, as anywhere on the desktop: the
// repeats Qt marks are the window's to take.
void WindowTest::heldTabWalksOnThroughTheChoices()
{
    TestForm form;
    form.showAtDesignPosition();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.button("Button1")->setFocus();
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Tab);
    for (int i = 0; i < 2; ++i) {
        for (QEvent::Type type : {QEvent::KeyRelease, QEvent::KeyPress}) {
            QKeyEvent repeat(type, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"), true);
            QApplication::sendEvent(QApplication::focusWidget(), &repeat);
        }
    }
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Button4"));
}

void WindowTest::unmarkedRepeatsPressOnce_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << QString();
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << QString();
    QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << QStringLiteral(" ");
}

// Under a screen reader on X11 a held key's repeats can come unmarked, as a
// release and, a moment later, a press. The choice pressed first changes the
// screen; the repeats that follow must not press the new top choice too.
void WindowTest::unmarkedRepeatsPressOnce()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    MessageCatcher catcher;
    TestForm form;
    form.showAtDesignPosition();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.button("Button2")->setFocus();
    auto send = [&](QEvent::Type type) {
        QKeyEvent event(type, key, modifiers, text, false);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    };
    send(QEvent::KeyPress);
    for (int i = 0; i < 4; ++i) {
        clock.advance(38);   // a key repeats every 40 ms or so
        send(QEvent::KeyRelease);
        clock.advance(2);
        send(QEvent::KeyPress);
    }
    clock.advance(40);
    send(QEvent::KeyRelease);
    QCOMPARE(visibleChoices(form), namesOfScreen(story::kCellWake));
    // A fresh press, a moment after the finger lifted, counts again.
    clock.advance(100);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    QVERIFY(visibleChoices(form) != namesOfScreen(story::kCellWake));
}

void WindowTest::heldEnterLeavesTheDeadEndOpen_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("marked");
    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
    QTest::newRow("Enter, repeats unmarked") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << false;
    QTest::newRow("keypad Enter, repeats unmarked")
        << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << false;
}

// Enter opens a dead end's box on its press; the same key, still held, must
// not close the real box before the player has read it, nor open it again.
void WindowTest::heldEnterLeavesTheDeadEndOpen()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, marked);
    TestForm form;
    form.showAtDesignPosition();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto repeat = [&](QWidget *target, bool markedRepeats) {
        holdKey(target, key, modifiers, QString(), markedRepeats);
    };
    int boxes = 0;
    bool openAfterRepeats = false;
    bool closedByFreshPress = false;
    QTimer watch;
    QPointer<QWidget> handled;
    connect(&watch, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box == handled || !box->isActiveWindow())
            return;
        handled = box;
        // Closes the box however the checks below end.
        const tests::ModalCloser closer;
        if (++boxes > 1)
            return;
        QWidget *ok = QApplication::focusWidget();
        QCOMPARE(ok, box->button(QMessageBox::Ok));
        repeat(ok, marked);
        openAfterRepeats = box->isVisible();
        QTest::keyRelease(ok, Qt::Key(key), modifiers);
        clock.advance(100);   // the finger lifted, then a fresh press
        QTest::keyPress(ok, Qt::Key(key), modifiers);
        closedByFreshPress = !box->isVisible();
    });
    watch.start(0);
    QPushButton *wall = form.button("Button1");
    wall->setFocus();
    QTest::keyPress(wall, Qt::Key(key), modifiers);
    repeat(wall, true);   // still held once the box is gone
    QTest::keyRelease(wall, Qt::Key(key), modifiers);
    QCoreApplication::processEvents();
    watch.stop();
    QCOMPARE(boxes, 1);
    QVERIFY(openAfterRepeats);
    QVERIFY(closedByFreshPress);
}

// Orca speaks a shown notification in full and then a newly focused button:
// the window must tell it exactly the new story, then the new choice, and
// nothing in between (no buttons walked through while a screen is swapped).
void WindowTest::newNarrativeIsSpokenBeforeTheFocusedChoice()
{
    auto caption = [](const char *name) {
        return QStringLiteral("focus: ") + qs(spokenText(story::findChoice(name)->caption));
    };
    // The story as spoken: its footnote marks as words.
    auto story = [](const TForm1 &form) {
        return QStringLiteral("status: ") + qs(spokenText(form.narrativePanel()->toPlainText().toStdString()));
    };
    MessageCatcher catcher;
    ScreenReaderWatch watch;
    QStringList &told = watch.told;
    TestForm form;
    form.showAtDesignPosition();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.button("Button1")->setFocus();
    QCOMPARE(told, QStringList({story(form), caption("Button1")}));
    QVERIFY(told.first().endsWith(qs(story::kOpeningNarrative[16])));

    // Tab names each choice once; a dead end shows its box and no story.
    told.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(told, QStringList({caption("Button2"), caption("Button3")}));
    QCOMPARE(catcher.messages.size(), 1);

    // A transition: the new story whole, then the new top choice.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    told.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(told, QStringList({story(form), caption("Button1StartVar1")}));
    QVERIFY(told.first().startsWith(QStringLiteral("status: ") + qs(story::findChoice("Button2")->click.text[0])));

    // Into GAME OVER and the restart: the opening again, then its first choice.
    for (const char *step : {"Button1StartVar2", "Button1Var1Video", "Button1VideoProtect"})
        QTest::keyClick(form.button(step), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), form.button("ButtonGameOver"));
    told.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(told, QStringList({story(form), caption("Button1")}));
    QVERIFY(told.first().endsWith(qs(story::kOpeningNarrative[16])));
}

void WindowTest::doubleClickRunsOneScript()
{
    MessageCatcher catcher;
    TestForm form;
    form.showAtDesignPosition();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Slot 2 holds a button on the opening and on the next screen alike.
    QPushButton *ram = form.button("Button2");
    const QPoint where = ram->mapTo(&form, ram->rect().center());
    QTest::mouseDClick(form.windowHandle(), Qt::LeftButton, {}, where);
    QCOMPARE(visibleChoices(form),
             QStringList({"Button1StartVar1", "Button1StartVar2", "Button1StartVar3"}));
    // A double click on one dead end is two clicks of it: two messages.
    TestForm opening;
    opening.showAtDesignPosition();
    QVERIFY(QTest::qWaitForWindowExposed(&opening));
    QPushButton *wall = opening.button("Button1");
    QTest::mouseDClick(opening.windowHandle(), Qt::LeftButton, {},
                       wall->mapTo(&opening, wall->rect().center()));
    QCOMPARE(catcher.messages.size(), 2);
}

void WindowTest::narrativeIsReadOnlyAndReadable()
{
    TestForm form;
    form.showAtDesignPosition();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QPlainTextEdit *memo = form.narrativePanel();
    const QString before = memo->toPlainText();
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("abc"));
    QTest::keyClick(memo, Qt::Key_Backspace);
    QTest::keyClick(memo, Qt::Key_Delete);
    QCOMPARE(memo->toPlainText(), before);
    QVERIFY(memo->textInteractionFlags() & Qt::TextSelectableByMouse);
    QVERIFY(memo->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    QAccessibleInterface *panel = QAccessible::queryAccessibleInterface(memo);
    QVERIFY(panel);
    QVERIFY(!panel->text(QAccessible::Name).isEmpty());
    QVERIFY(panel->textInterface());
    const QString read = panel->textInterface()->text(0, panel->textInterface()->characterCount());
    QVERIFY(read.contains(qs(story::kOpeningNarrative[16])));
}

void WindowTest::buttonsAreNamedByTheirCaptionsForScreenReaders()
{
    TestForm form;
    for (const QString &name : declarationOrder()) {
        if (QPushButton *b = form.button(name)) {
            QAccessibleInterface *button = QAccessible::queryAccessibleInterface(b);
            QVERIFY(button);
            // "*" says what it is; every choice is named by its caption, as spoken.
            const QString expected = name == QLatin1String("Button5")
                                         ? QStringLiteral("Примечания")
                                         : qs(spokenText(b->text().toStdString()));
            QCOMPARE(button->text(QAccessible::Name), expected);
        }
    }
}

void WindowTest::messageBoxLooksAsItShould()
{
    QMessageBox box;
    toolkit::prepareMessageBox(box, QStringLiteral("ПРИМЕЧАНИЯ:\n1: первая\n2: вторая"));
    QCOMPARE(box.windowTitle(), QStringLiteral("Квортан"));
    QCOMPARE(box.icon(), QMessageBox::NoIcon);
    QCOMPARE(box.text(), QStringLiteral("ПРИМЕЧАНИЯ:\n1: первая\n2: вторая"));
    QCOMPARE(box.buttons().size(), 1);
    QAbstractButton *ok = box.buttons().first();
    QCOMPARE(box.defaultButton(), ok);
    QCOMPARE(box.escapeButton(), ok);
    QVERIFY(ok->icon().isNull());
    QVERIFY(!box.parent());   // centred on the screen, not on the window
}

void WindowTest::messageBoxIsModalAndClosesOnEscape()
{
    TestForm form;
    form.showAtDesignPosition();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QString title, text;
    bool modal = false;
    const tests::WhenModal whenModal([&](QWidget *open) {
        auto *box = qobject_cast<QMessageBox *>(open);
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        modal = box->isModal();
        // A click on the window behind the box must not run its script.
        // Through the window system, as a real click would come.
        QPushButton *behind = form.button("Button2");
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                          behind->mapTo(&form, behind->rect().center()));
        QTest::keyClick(box, Qt::Key_Escape);
    });
    QTest::mouseClick(form.button("Button5"), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Квортан"));
    QCOMPARE(text, qs(plainLines(story::notePage(1))));
    QVERIFY(modal);
    QCOMPARE(visibleChoices(form), QStringList({"Button1", "Button2", "Button3", "Button4"}));
    QVERIFY(!QApplication::activeModalWidget());
    // With the box closed, the very same click goes through.
    QPushButton *behind = form.button("Button2");
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                      behind->mapTo(&form, behind->rect().center()));
    QCOMPARE(visibleChoices(form),
             QStringList({"Button1StartVar1", "Button1StartVar2", "Button1StartVar3"}));
}

// The first click of a double click on a dead end opens its box; should the
// second press land on the box's OK, it must not close the box unread.
void WindowTest::doubleClickLeavesTheBoxItOpenedOpen()
{
    TestForm form;
    form.showAtDesignPosition();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    bool openAfterSecondPress = false;
    const tests::WhenModal whenModal([&](QWidget *open) {
        auto *box = qobject_cast<QMessageBox *>(open);
        QVERIFY(box);
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        const QPointF centre = ok->rect().center();
        QMouseEvent second(QEvent::MouseButtonDblClick, centre, ok->mapToGlobal(centre), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ok, &second);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, ok->mapToGlobal(centre), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(ok, &release);
        openAfterSecondPress = box->isVisible();
    });
    QTest::mouseClick(form.button("Button1"), Qt::LeftButton);
    QVERIFY(openAfterSecondPress);
}

void WindowTest::smallerWindowScrollsAndMovesNothing()
{
    TestForm form;
    form.showAtDesignPosition();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect memo = form.narrativePanel()->geometry();
    form.resize(400, 300);
    QTRY_VERIFY(form.scrollArea()->horizontalScrollBar()->isVisible());
    QVERIFY(form.scrollArea()->verticalScrollBar()->isVisible());
    QCOMPARE(form.narrativePanel()->geometry(), memo);
    form.resize(1000, 800);
    QTRY_VERIFY(!form.scrollArea()->horizontalScrollBar()->isVisible());
    QCOMPARE(form.narrativePanel()->geometry(), memo);
    QCOMPARE(form.button("Button1")->geometry(), QRect(8, 256, 617, 25));
}

void WindowTest::longerGameOverCaptionIsReadableWhole()
{
    TestForm form;
    form.showAtDesignPosition();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (const char *b : {"Button2", "Button1StartVar2", "Button1Var1Video", "Button1VideoProtect"})
        QTest::mouseClick(form.button(b), Qt::LeftButton);
    QPushButton *gameOver = form.button("ButtonGameOver");
    QVERIFY(gameOver->isVisible());
    QCOMPARE(gameOver->text().size(), 81);
    QCOMPARE(gameOver->geometry(), QRect(8, 352, 617, 25));
    // The whole caption fits inside the button's frame.
    QVERIFY(gameOver->fontMetrics().horizontalAdvance(gameOver->text()) < gameOver->width() - 8);
    QVERIFY(gameOver->fontMetrics().height() <= gameOver->height());
    QTest::mouseClick(gameOver, Qt::LeftButton);
    QCOMPARE(gameOver->text(), QStringLiteral("GAME OVER"));
    QCOMPARE(gameOver->font(), form.font());
}

void WindowTest::everyRoadIntoGameOverRestartsToStartUp()
{
    MessageCatcher catcher;
    TestForm reference;
    const Snapshot startUp = snapshot(reference);
    QSet<QString> ways;
    for (const tests::ReachedState &s : tests::reachableStates()) {
        for (const auto &[button, shown] : s.state.visible) {
            const story::Choice *choice = story::findChoice(button);
            if (!shown || choice->click.target != &story::kGameOver)
                continue;
            ways.insert(qs(button));
            TestForm form;
            for (const std::string &step : s.road)
                QTest::mouseClick(form.button(qs(step)), Qt::LeftButton);
            QTest::mouseClick(form.button(qs(button)), Qt::LeftButton);
            QCOMPARE(visibleChoices(form), QStringList({"ButtonGameOver"}));
            QCOMPARE(form.button("ButtonGameOver")->geometry().top(), 352);
            QTest::mouseClick(form.button("ButtonGameOver"), Qt::LeftButton);
            QCOMPARE(snapshot(form), startUp);
        }
    }
    QCOMPARE(ways.size(), 28);
    QVERIFY(catcher.messages.isEmpty());
}

void WindowTest::notesButtonShowsThePageInForce()
{
    MessageCatcher catcher;
    TestForm form;
    QTest::mouseClick(form.button("Button5"), Qt::LeftButton);
    QCOMPARE(catcher.messages, QStringList{qs(plainLines(story::notePage(1)))});
    QTest::mouseClick(form.button("Button3"), Qt::LeftButton);   // a dead end between
    QTest::mouseClick(form.button("Button5"), Qt::LeftButton);
    QCOMPARE(catcher.messages.size(), 3);
    QCOMPARE(catcher.messages.last(), qs(plainLines(story::notePage(1))));
    QTest::mouseClick(form.button("Button2"), Qt::LeftButton);
    QTest::mouseClick(form.button("Button5"), Qt::LeftButton);
    QCOMPARE(catcher.messages.size(), 3);   // page 0: nothing
    QTest::mouseClick(form.button("Button1StartVar3"), Qt::LeftButton);
    QTest::mouseClick(form.button("Button5"), Qt::LeftButton);
    QCOMPARE(catcher.messages.last(), qs(plainLines(story::notePage(2))));
}

void WindowTest::newScreenIsReadFromItsFirstLine()
{
    TestForm form;
    form.showAtDesignPosition();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QScrollBar *bar = form.narrativePanel()->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);   // the opening is longer than the panel
    QCOMPARE(bar->value(), 0);
    bar->setValue(bar->maximum());
    for (const char *b : {"Button2", "Button1StartVar2"})
        QTest::mouseClick(form.button(b), Qt::LeftButton);
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), 0);
}

// A screen reader keeps a queue of what the window tells it and, when more
// than about fifty events wait, throws some away, the announcement of the new
// story among them. The panel tells it of each change to its text and each
// move of its caret (they are counted here as the panel's signals, which the
// offscreen platform still sends), so a new narrative is written in a few
// changes however many paragraphs it has, never in one per paragraph.
void WindowTest::newNarrativeReachesAScreenReaderInAFewEvents()
{
    TestForm form;
    form.showAtDesignPosition();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.button("Button2"), Qt::LeftButton);

    QPlainTextEdit *panel = form.narrativePanel();
    QSignalSpy changes(panel, &QPlainTextEdit::textChanged);
    QSignalSpy caretMoves(panel, &QPlainTextEdit::cursorPositionChanged);
    QTest::mouseClick(form.button("Button1StartVar2"), Qt::LeftButton);

    const int paragraphs = panel->document()->blockCount();
    QVERIFY2(paragraphs >= 10, "the screen has a long story");
    const int events = int(changes.size() + caretMoves.size());
    QVERIFY2(events <= 6, qPrintable(QStringLiteral("%1 events for %2 paragraphs").arg(events).arg(paragraphs)));
}

// What a click shows is painted in the frame that follows it: nothing of it
// (the new text laid out late, say) is left to paint in a later frame, which
// would show the player a half-changed window first.
void WindowTest::aNewScreenIsPaintedWholeInOneFrame()
{
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    TestForm form;
    form.showAtDesignPosition();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    qApp->installEventFilter(&counter);
    for (const char *name : {"Button2", "Button1StartVar2", "Button1Var1Video"}) {
        QCoreApplication::processEvents();
        form.button(name)->click();
        QCoreApplication::processEvents();
        counter.paints = 0;
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY2(counter.paints == 0, qPrintable(QStringLiteral("%1 paints after the frame of %2")
                                                     .arg(counter.paints).arg(QLatin1String(name))));
    }
    qApp->removeEventFilter(&counter);
}

void WindowTest::helpKeyOpensNothing()
{
    TestForm form;
    form.showAtDesignPosition();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const Snapshot before = snapshot(form);
    const auto windows = QApplication::topLevelWidgets().size();
    for (QWidget *target : {static_cast<QWidget *>(form.button("Button1")),
                            static_cast<QWidget *>(form.narrativePanel())}) {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_F1);
        QTest::keyClick(target, Qt::Key_F1, Qt::ShiftModifier);
    }
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(snapshot(form), before);
}

void WindowTest::bothHeroesReachTheEpilogue()
{
    // From wherever the branches meet, the same clicks lead to the end.
    const QStringList finale{"ButtonJeanFinal", "Button3StartVar4", "Button3Stage1Var2",
                             "Button3Stage2Var2", "Button3Stage2Final", "Button3Final"};
    MessageCatcher catcher;
    QSet<QString> lastSteps;
    for (const tests::ReachedState &s : tests::reachableStates()) {
        if (!s.state.visible.at("ButtonJeanFinal"))
            continue;
        lastSteps.insert(qs(s.road.back()));
        TestForm form;
        for (const std::string &step : s.road)
            QTest::mouseClick(form.button(qs(step)), Qt::LeftButton);
        for (const QString &step : finale)
            QTest::mouseClick(form.button(step), Qt::LeftButton);
        QCOMPARE(visibleChoices(form), QStringList{"Button3PS"});
        QCOMPARE(form.notePage(), 0);
        const QString song = form.narrativePanel()->toPlainText();
        QTest::mouseClick(form.button("Button3PS"), Qt::LeftButton);
        const QString postscript = form.narrativePanel()->toPlainText();
        QVERIFY(postscript != song);
        QVERIFY(postscript.endsWith(QStringLiteral("\n          КОНЕЦ")));
        QTest::mouseClick(form.button("Button3PS"), Qt::LeftButton);
        QCOMPARE(form.narrativePanel()->toPlainText(), postscript);
        QCOMPARE(visibleChoices(form), QStringList{"Button3PS"});
    }
    // Jean's road, and both of Vasya's.
    QCOMPARE(lastSteps, (QSet<QString>{"ButtonJeanSklad4Var5", "ButtonVasyaBunkerYes",
                                       "ButtonVasyaBunker3Var1"}));
    QVERIFY(catcher.messages.isEmpty());
}

void WindowTest::focusFollowsTheEngineAfterEveryNewNarrative_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("focus");
    // The two scripts that keep their screen: one hides only itself, one
    // only rewrites the text under the button that stays.
    QTest::newRow("the bunker's choice that goes") << "VasyaBunker1" << "ButtonVasyaBunker1Var3"
                                                   << "ButtonVasyaBunker1Var1";
    QTest::newRow("the epilogue's button") << "Epilogue" << "Button3PS" << "Button3PS";
    QTest::newRow("a transition") << "Opening" << "Button2" << "Button1StartVar1";
}

// Wherever the keyboard was (here on the story panel: the button is pressed
// as a screen reader's press action does, without taking the focus), a click
// that writes a new narrative leaves it on the top choice of the screen now
// shown, as the engine says.
void WindowTest::focusFollowsTheEngineAfterEveryNewNarrative()
{
    QFETCH(QString, screen);
    QFETCH(QString, button);
    QFETCH(QString, focus);
    const story::Screen *shown = story::findScreen(screen.toStdString());
    QVERIFY(shown);
    std::optional<tests::Road> road;
    for (const tests::ReachedState &s : tests::reachableStates()) {
        if (tests::Game(s.road).view.visibleButtons() == tests::namesOf(*shown)) {
            road = s.road;
            break;
        }
    }
    QVERIFY(road);
    TestForm form;
    form.showAtDesignPosition();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    for (const std::string &step : *road)
        QTest::mouseClick(form.button(qs(step)), Qt::LeftButton);
    form.narrativePanel()->setFocus();
    form.button(button)->click();
    QCOMPARE(QApplication::focusWidget(), form.button(focus));
}

int main(int argc, char **argv)
{
    return quellmark::tests::runOffscreen<WindowTest>(argc, argv);
}

#include "window_test.moc"
