// The real Windows window, driven through the Windows API under Wine: every
// state of the story reached by clicking its buttons, compared with the
// engine played on a fake window; dead ends, the ways into GAME OVER and the
// restart; the keyboard, double clicks, closing, scaling and the names that
// screen readers get; start-up when Windows refuses the window. Run as
// `window_walk_test [expected dpi] [--layout-only]`.
#include "committed_trace.h"
#include "engine/spoken.h"
#include "tests/small_story.h"
#include "tests/story_walk.h"
#include "tests/trace_walk.h"
#include "windows/accessibility.h"
#include "windows/font.h"
#include "windows/game_window.h"
#include "windows/input_clock.h"
#include "windows/message_box.h"
#include "windows/start.h"
#include "windows/text.h"

#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <utility>
#include <string>
#include <vector>

using namespace quellmark;
using namespace quellmark::tests;
using namespace quellmark::windows;

namespace {

int failures = 0;

// The input clock: key and mouse messages are judged at the times the test
// sets, since the messages it sends carry none.
InputTime inputNow = 1000;

void check(bool ok, const std::string &what)
{
    if (!ok) {
        ++failures;
        std::printf("FAIL: %s\n", what.c_str());
    }
}

void pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

std::wstring textOf(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::vector<std::string> linesOf(const std::wstring &text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(L"\r\n", from)) != std::wstring::npos; from = at + 2)
        lines.push_back(narrow(text.substr(from, at - from)));
    lines.push_back(narrow(text.substr(from)));
    return lines;
}

// What every message box and announcement of the game would have said.
struct Heard {
    std::vector<MessageRequest> messages;
    std::vector<std::wstring> announcements;
    void clear() { *this = {}; }
};
Heard heard;

// The system as the tests give it to the window: key and mouse messages
// judged at the times the test sets, boxes answered at once and announcements
// heard, all written down in `heard`.
Platform testPlatform()
{
    return {[] { return inputNow; }, [](const MessageRequest &box) { heard.messages.push_back(box); },
            [](HWND, const std::wstring &text) { heard.announcements.push_back(text); }, {}};
}

// A game on the real window, shown, on the tests' platform (or another).
class RealGame {
public:
    explicit RealGame(Platform platform = testPlatform())
        : window_(std::make_unique<GameWindow>(nullptr, false, story::theStory(), std::move(platform)))
    {
        ShowWindow(window_->handle(), SW_SHOW);
        pump();
        heard.clear();
    }
    explicit RealGame(const Road &road, Platform platform = testPlatform()) : RealGame(std::move(platform))
    {
        for (const std::string &button : road)
            click(button);
    }

    GameWindow &window() { return *window_; }
    // The button with this control name; a name the roster lacks ends the test.
    HWND button(std::string_view name) const
    {
        const std::span<const Control> roster = window_->controls();
        const Control *control = findControl(roster, name);
        if (!control) {
            std::printf("FAIL: the window has no button %.*s\n", int(name.size()), name.data());
            std::exit(1);
        }
        return window_->button(static_cast<ControlIndex>(control - roster.data()));
    }

    void click(std::string_view name)
    {
        SendMessageW(button(name), BM_CLICK, 0, 0);
        pump();
    }

    // A keyboard message as the message loop delivers it.
    void key(UINT message, WPARAM key, LPARAM flags = 1)
    {
        MSG m{GetFocus(), message, key, flags, 0, {}};
        if (!window_->handleDialogKeys(m)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        pump();
    }

    void mouse(std::string_view name, UINT message)
    {
        SendMessageW(button(name), message, MK_LBUTTON, MAKELPARAM(5, 5));
        pump();
    }

    bool shown(std::string_view name) const { return IsWindowVisible(button(name)) != 0; }

    std::vector<std::string> narrative() const { return linesOf(textOf(window_->narrativePanel())); }

    // The window as the fake window records it; the notes page is read by
    // pressing "*", which must show that page (or nothing on page 0).
    WindowState state()
    {
        WindowState s;
        s.narrative = narrative();
        for (const story::Screen *screen : story::screens()) {
            for (const story::Choice &choice : screen->choices)
                s.visible[std::string(choice.name)] = shown(choice.name);
        }
        s.gameOverCaption = narrow(textOf(button(story::kGameOverButton)));
        s.notePage = -1;
        const Heard before = heard;
        heard.clear();
        click(kNotesButton);
        if (heard.messages.empty()) {
            s.notePage = 0;
        } else {
            for (int page = 1; page <= story::kNotePageCount; ++page) {
                if (heard.messages[0].text == withWindowsLineBreaks(widen(plainLines(story::notePage(page)))))
                    s.notePage = page;
            }
        }
        heard = before;
        return s;
    }

    std::vector<std::string> visibleButtons() const
    {
        std::vector<std::string> names;
        for (const Control &control : window_->controls()) {
            if (!control.isNotes() && shown(control.name))
                names.emplace_back(control.name);
        }
        return names;
    }

    // The visible choice in the highest slot.
    HWND topChoice() const
    {
        HWND top = nullptr;
        int slot = 99;
        for (const Control &control : window_->controls()) {
            if (!control.isNotes() && shown(control.name) && control.choice->slot < slot) {
                top = button(control.name);
                slot = control.choice->slot;
            }
        }
        return top;
    }

private:
    std::unique_ptr<GameWindow> window_;
};

bool sameRect(HWND control, HWND parent, const Rect &design, int lineHeight)
{
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT *>(&r), 2);
    auto s = [lineHeight](int v) { return MulDiv(v, lineHeight, kDesignLineHeight); };
    return r.left == s(design.left) && r.top == s(design.top) && r.right - r.left == s(design.width)
           && r.bottom - r.top == s(design.height);
}

// Every visible caption fits its button in the font the button uses.
void captionsFit(RealGame &game, const std::string &where)
{
    for (const Control &control : game.window().controls()) {
        HWND b = game.button(control.name);
        if (!IsWindowVisible(b))
            continue;
        RECT client{};
        GetClientRect(b, &client);
        auto font = reinterpret_cast<HFONT>(SendMessageW(b, WM_GETFONT, 0, 0));
        check(textWidth(font, textOf(b)) <= client.right - 4,
              where + ": the caption of " + std::string(control.name) + " is cut off");
    }
}

// The panel's text as a screen reader should hear it.
std::wstring spokenNarrative(HWND panel)
{
    std::string spoken;
    for (const std::string &paragraph : linesOf(textOf(panel)))
        spoken += (spoken.empty() ? "" : "\n") + spokenText(paragraph);
    return widen(spoken);
}

// The buttons whose captions carry a footnote mark.
std::vector<const Control *> markedButtons(const GameWindow &window)
{
    std::vector<const Control *> marked;
    for (const Control &control : window.controls()) {
        if (control.caption.find('^') != std::string_view::npos)
            marked.push_back(&control);
    }
    return marked;
}

// ---- The cases -----------------------------------------------------------

void startUpAndLayout(unsigned expectedDpi)
{
    RealGame game;
    GameWindow &window = game.window();
    check(textOf(window.handle()) == L"Quellmark", "the caption reads Quellmark");
    check(window.dpi() == expectedDpi,
          "the window runs at " + std::to_string(expectedDpi) + " dpi, not " + std::to_string(window.dpi()));
    // The font follows the density (its cell, rounded by the font, may come
    // out a pixel short); the layout follows the measured line height.
    const int lineHeight = window.lineHeight();
    check(std::abs(lineHeight - MulDiv(kDesignLineHeight, static_cast<int>(expectedDpi), 96)) <= 1,
          "line height " + std::to_string(lineHeight) + " at " + std::to_string(expectedDpi) + " dpi");
    RECT frame{};
    GetWindowRect(window.handle(), &frame);
    check(frame.left == kWindowFrame.left && frame.top == kWindowFrame.top, "the window stands at (202, 112)");
    check(frame.right - frame.left == MulDiv(kWindowFrame.width, lineHeight, kDesignLineHeight)
              && frame.bottom - frame.top == MulDiv(kWindowFrame.height, lineHeight, kDesignLineHeight),
          "the window is 640 x 521 scaled by the line height");
    for (const Control &control : window.controls())
        check(sameRect(game.button(control.name), window.handle(), placeOf(control), lineHeight),
              std::string(control.name) + " stands in its slot");
    check(sameRect(window.narrativePanel(), window.handle(), kNarrativePlace, lineHeight),
          "the narrative panel stands in its place");
    // The bundled font, not a substitute.
    HDC dc = GetDC(window.narrativePanel());
    HGDIOBJ old = SelectObject(dc, window.font());
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, old);
    ReleaseDC(window.narrativePanel(), dc);
    check(std::wstring(face) == kFontFace, "the window font is DejaVu Sans Mono, not " + narrow(face));
    const LONG style = GetWindowLongW(window.narrativePanel(), GWL_STYLE);
    check((style & ES_MULTILINE) && (style & ES_READONLY) && (style & WS_VSCROLL),
          "the narrative panel is a read-only multi-line edit with a vertical scroll bar");
    captionsFit(game, "start-up");
}

void startUpShowsTheOpening()
{
    RealGame game;
    std::vector<std::string> opening;
    for (std::size_t i = 0; i < story::kOpeningNarrative.size(); ++i)
        opening.emplace_back(story::kOpeningNarrative[i]);
    check(game.narrative() == opening, "start-up shows the opening narrative, a paragraph a line");
    check(game.visibleButtons() == std::vector<std::string>{"Button1", "Button2", "Button3", "Button4"},
          "start-up shows the opening's four choices");
    check(game.shown(kNotesButton), "start-up shows \"*\"");
    check(game.state() == Game().state(), "start-up equals the engine's start-up");
}

// The story graph as the engine plays it on the fake window: every reached
// state and where each of its transitions leads.
struct Graph {
    std::vector<ReachedState> states;
    std::vector<std::map<std::string, int>> edges;   // state -> button -> state

    int find(const WindowState &state) const
    {
        for (std::size_t i = 0; i < states.size(); ++i) {
            if (states[i].state == state)
                return static_cast<int>(i);
        }
        return -1;
    }

    explicit Graph(std::vector<ReachedState> reached) : states(std::move(reached)), edges(states.size())
    {
        for (std::size_t i = 0; i < states.size(); ++i) {
            Game game(states[i].road);
            for (const std::string &name : game.view.visibleButtons()) {
                if (story::findChoice(name)->click.isDeadEnd())
                    continue;
                Road road = states[i].road;
                road.push_back(name);
                edges[i][name] = find(Game(road).state());
            }
        }
    }

    // The first click of a shortest road from `from` to a state that still
    // has a transition in `untaken`; empty when there is none.
    std::string towards(int from, const std::set<std::pair<int, std::string>> &untaken) const
    {
        std::vector<std::string> firstStep(states.size());
        std::vector<bool> seen(states.size(), false);
        std::deque<int> queue{from};
        seen[static_cast<std::size_t>(from)] = true;
        while (!queue.empty()) {
            const int at = queue.front();
            queue.pop_front();
            const auto next = untaken.lower_bound({at, std::string()});
            if (next != untaken.end() && next->first == at)
                return at == from ? next->second : firstStep[static_cast<std::size_t>(at)];
            for (const auto &[name, to] : edges[static_cast<std::size_t>(at)]) {
                if (to < 0 || seen[static_cast<std::size_t>(to)])
                    continue;
                seen[static_cast<std::size_t>(to)] = true;
                firstStep[static_cast<std::size_t>(to)] = at == from ? name : firstStep[static_cast<std::size_t>(at)];
                queue.push_back(to);
            }
        }
        return {};
    }
};

// Every dead end of the screen shown: its box twice for two clicks, and
// nothing else changes.
int checkDeadEnds(RealGame &game, const WindowState &expected, const std::string &where)
{
    int deadEnds = 0;
    for (const std::string &name : game.visibleButtons()) {
        const story::Choice &choice = *story::findChoice(name);
        if (!choice.click.isDeadEnd())
            continue;
        ++deadEnds;
        heard.clear();
        game.click(name);
        game.click(name);
        const std::wstring text = withWindowsLineBreaks(widen(plainLines(choice.click.message)));
        check(heard.messages.size() == 2, where + " > " + name + ": two clicks, two boxes");
        for (const MessageRequest &box : heard.messages) {
            check(box.text == text, where + " > " + name + ": the dead end's text");
            check(box.caption == L"Квортан" && box.style == MB_OK && box.owner == game.window().handle(),
                  where + " > " + name + ": a box titled Квортан with one OK and no icon");
        }
        check(heard.announcements.empty(), where + " > " + name + ": a dead end announces nothing");
        check(game.state() == expected, where + " > " + name + ": a dead end changes nothing");
    }
    return deadEnds;
}

// The real window played through every transition of the story graph, in
// lockstep with the engine on the fake window: every state compared, every
// dead end clicked, every way into GAME OVER followed by the restart, which
// must give the start-up state. A new window starts wherever the walk can go
// no further (the epilogue).
void walkTheWholeStory(const Graph &graph)
{
    const WindowState startUp = Game().state();
    std::set<std::pair<int, std::string>> untaken;
    for (std::size_t i = 0; i < graph.edges.size(); ++i) {
        for (const auto &[name, to] : graph.edges[i]) {
            check(to >= 0, roadText(graph.states[i].road) + " > " + name + ": leads to an unknown state");
            untaken.insert({static_cast<int>(i), name});
        }
    }
    std::set<int> visited;
    std::set<std::string> waysIntoGameOver;
    int deadEnds = 0, clicks = 0, windows = 0, markedNarratives = 0;
    while (!untaken.empty() && failures < 20) {
        RealGame real;
        Game fake;
        ++windows;
        Road road;
        int at = graph.find(fake.state());
        check(real.state() == startUp, "a new window starts as start-up");
        for (;;) {
            const std::string where = roadText(road);
            if (visited.insert(at).second) {
                captionsFit(real, where);
                deadEnds += checkDeadEnds(real, fake.state(), where);
            }
            const std::string next = graph.towards(at, untaken);
            if (next.empty())
                break;
            untaken.erase({at, next});
            heard.clear();
            real.click(next);
            fake.click(next);
            road.push_back(next);
            ++clicks;
            const std::string after = roadText(road);
            check(GetFocus() == real.topChoice(), after + ": the focus is on the new top choice");
            // Announced as spoken: its footnote marks as words.
            check(heard.announcements.size() == 1
                      && heard.announcements[0] == spokenNarrative(real.window().narrativePanel()),
                  after + ": the new narrative is announced once, as spoken");
            if (textOf(real.window().narrativePanel()).find(L'^') != std::wstring::npos)
                ++markedNarratives;
            const WindowState state = real.state();
            check(state == fake.state(), after + ": the window differs from the engine");
            if (next == story::kGameOverButton) {
                check(state == startUp, after + ": the restart is not the start-up state");
                waysIntoGameOver.insert(road[road.size() - 2]);
                road.clear();
            }
            at = graph.edges[static_cast<std::size_t>(at)].at(next);
        }
    }
    check(untaken.empty(), std::to_string(untaken.size()) + " transitions never taken");
    check(visited.size() == graph.states.size(), "states visited: " + std::to_string(visited.size()));
    check(deadEnds >= 42, "dead ends clicked: " + std::to_string(deadEnds));
    check(waysIntoGameOver.size() == 28, "ways into GAME OVER: " + std::to_string(waysIntoGameOver.size()));
    check(markedNarratives > 0, "no narrative with a footnote mark was announced");
    std::printf("walked %zu states in %d windows: %d transitions, %d dead ends, %zu ways into GAME OVER\n",
                visited.size(), windows, clicks, deadEnds, waysIntoGameOver.size());
}

void keyboard()
{
    RealGame game;
    SetFocus(game.button("Button1"));
    // Tab: the opening's choices, "*", the narrative panel, and round again.
    std::vector<HWND> order;
    for (int i = 0; i < 7; ++i) {
        order.push_back(GetFocus());
        game.key(WM_KEYDOWN, VK_TAB);
        game.key(WM_KEYUP, VK_TAB, static_cast<LPARAM>(0xC0000001));
    }
    const std::vector<HWND> expected{game.button("Button1"), game.button("Button2"), game.button("Button3"),
                                     game.button("Button4"), game.button(kNotesButton),
                                     game.window().narrativePanel(), game.button("Button1")};
    check(order == expected, "Tab goes through the controls in declaration order");

    // Enter presses; the focus goes to the new screen's top choice.
    SetFocus(game.button("Button2"));
    game.key(WM_KEYDOWN, VK_RETURN);
    check(game.visibleButtons() == namesOf(story::kCellWake), "Enter presses the focused button");
    check(GetFocus() == game.topChoice(), "after Enter the focus is on the new top choice");

    // The keypad's Enter (an extended key) as well; a held-down Enter
    // (the repeat flag) presses nothing more.
    RealGame keypad;
    SetFocus(keypad.button("Button2"));
    keypad.key(WM_KEYDOWN, VK_RETURN, 1 | (1 << 24));
    check(keypad.visibleButtons() == namesOf(story::kCellWake), "the keypad's Enter presses");
    const WindowState cell = keypad.state();
    SetFocus(keypad.topChoice());   // reading the state pressed "*"
    heard.clear();
    keypad.key(WM_KEYDOWN, VK_RETURN, 1 | (1 << 24) | (1 << 30));
    check(keypad.state() == cell && heard.messages.empty() && heard.announcements.empty(),
          "a held-down Enter presses only once");

    // A press of Enter 2 ms after its held release (a repeat that came
    // unmarked) presses nothing either; a fresh press does.
    RealGame unmarked;
    SetFocus(unmarked.button("Button2"));
    unmarked.key(WM_KEYDOWN, VK_RETURN);
    inputNow += 500;
    unmarked.key(WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001));
    inputNow += 2;
    unmarked.key(WM_KEYDOWN, VK_RETURN);
    check(unmarked.visibleButtons() == namesOf(story::kCellWake), "an unmarked repeat of a held Enter presses nothing");
    inputNow += 38;
    unmarked.key(WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001));
    inputNow += 800;
    unmarked.key(WM_KEYDOWN, VK_RETURN);
    check(unmarked.visibleButtons() != namesOf(story::kCellWake), "a fresh Enter presses the new top choice");

    // Space presses on release, once however long it is held.
    RealGame space;
    SetFocus(space.button("Button1"));
    heard.clear();
    space.key(WM_KEYDOWN, VK_SPACE);
    space.key(WM_KEYDOWN, VK_SPACE, 1 | (1 << 30));
    space.key(WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0000001));
    check(heard.messages.size() == 1, "Space presses once: " + std::to_string(heard.messages.size()));
}

void doubleClicks()
{
    // On one button a double click is two clicks of it: on a dead end, two
    // boxes (the real box disables the window before the second press).
    RealGame game;
    heard.clear();
    for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
        game.mouse("Button1", message);
    check(heard.messages.size() == 2,
          "a double click on a dead end is two clicks of it: " + std::to_string(heard.messages.size()) + " box(es)");
    // The first click changes the screen; the second press lands on the new
    // button in the same slot. Windows tells it as a first press (it is
    // another window); the game takes it for a double click's second, and
    // it presses nothing.
    inputNow += 1000;
    game.mouse("Button2", WM_LBUTTONDOWN);
    game.mouse("Button2", WM_LBUTTONUP);
    const WindowState cell = game.state();
    std::string underPointer;
    for (const story::Choice &choice : story::kCellWake.choices) {
        if (choice.slot == 2)
            underPointer = std::string(choice.name);
    }
    inputNow += 200;
    game.mouse(underPointer, WM_LBUTTONDOWN);
    game.mouse(underPointer, WM_LBUTTONUP);
    check(game.state() == cell, "the second press of a double click presses nothing new");
    // After the double click's time, a press is a click of its own.
    inputNow += 600;
    game.mouse(underPointer, WM_LBUTTONDOWN);
    game.mouse(underPointer, WM_LBUTTONUP);
    check(!(game.state() == cell), "a press after the double click's time presses the button under the pointer");
}

// What the real box of a dead end went through, step by step of a timer
// that runs inside the box's own loop.
struct HeldEnterInTheBox {
    HWND box = nullptr;
    int tick = 0;
    bool openAfterRepeats = false;
    bool closedByFreshPress = false;
};
HeldEnterInTheBox inTheBox;

void CALLBACK pressKeysInTheBox(HWND, UINT, UINT_PTR, DWORD)
{
    HeldEnterInTheBox &t = inTheBox;
    if (!t.box) {
        EnumThreadWindows(GetCurrentThreadId(), [](HWND w, LPARAM) -> BOOL {
            wchar_t name[16] = {};
            GetClassNameW(w, name, 16);
            if (std::wstring(name) == L"#32770" && IsWindowVisible(w))
                inTheBox.box = w;
            return TRUE;
        }, 0);
        return;
    }
    auto key = [](UINT message, LPARAM flags) { PostMessageW(GetFocus(), message, VK_RETURN, flags); };
    switch (t.tick++) {
    case 0:   // still held: two repeats marked by Windows, a release and at once a press (a repeat unmarked)
        key(WM_KEYDOWN, 1 | (1 << 30));
        key(WM_KEYDOWN, 1 | (1 << 30));
        key(WM_KEYUP, static_cast<LPARAM>(0xC0000001));
        key(WM_KEYDOWN, 1);
        break;
    case 1:   // the finger lifts, and a moment later presses afresh
        t.openAfterRepeats = IsWindow(t.box) != 0;
        key(WM_KEYUP, static_cast<LPARAM>(0xC0000001));
        break;
    case 2:
        inputNow += 300;
        key(WM_KEYDOWN, 1);
        break;
    case 3:
        t.closedByFreshPress = !IsWindow(t.box);
        [[fallthrough]];
    default:   // closed all the same, so that a failure does not wait for a player
        if (IsWindow(t.box))
            PostMessageW(t.box, WM_COMMAND, IDOK, 0);
        break;
    }
}

// Enter opens a dead end's real box on its press; the same key, still held,
// must not close it before the player has read it, and a fresh press does.
void heldEnterLeavesTheBoxOpen()
{
    inTheBox = {};
    Platform systemBox = testPlatform();
    systemBox.showMessage = {};
    RealGame game(systemBox);
    SetFocus(game.button("Button1"));
    const UINT_PTR steps = SetTimer(nullptr, 0, 50, pressKeysInTheBox);
    game.key(WM_KEYDOWN, VK_RETURN);   // returns once the box is closed
    KillTimer(nullptr, steps);
    check(inTheBox.box != nullptr, "Enter on a dead end opened no box");
    check(inTheBox.openAfterRepeats, "the held Enter's repeats closed the box");
    check(inTheBox.closedByFreshPress, "a fresh Enter did not close the box");
}

// A double click through Windows' own input, at its own times: the second
// press lands on the button the first click brought under the pointer,
// which Windows tells as a first press (another window), not as the second
// of a double click.
void realDoubleClickTakesOneStep()
{
    Platform messagesOwnTimes = testPlatform();
    messagesOwnTimes.clock = {};
    RealGame game(messagesOwnTimes);
    RECT place{};
    GetWindowRect(game.button("Button2"), &place);
    SetForegroundWindow(game.window().handle());
    SetCursorPos((place.left + place.right) / 2, (place.top + place.bottom) / 2);
    auto click = [&game] {
        INPUT press[2] = {};
        press[0].type = press[1].type = INPUT_MOUSE;
        press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, press, sizeof(INPUT));
        // Until both have come through (bounded: they come at once).
        for (int i = 0; i < 50 && (GetQueueStatus(QS_MOUSEBUTTON) != 0 || i < 2); ++i) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            pump();
        }
    };
    click();
    check(game.visibleButtons() == namesOf(story::kCellWake), "a real click on the second choice takes a step");
    click();
    check(game.visibleButtons() == namesOf(story::kCellWake),
          "a real double click on a choice takes one step, not two");
}

// Closing the game's window ends the message loop with exit code 0.
void closingEndsWithCodeZero()
{
    GameWindow window(nullptr, true);
    ShowWindow(window.handle(), SW_SHOW);
    HWND handle = window.handle();
    PostMessageW(handle, WM_CLOSE, 0, 0);
    MSG message{};
    int result;
    while ((result = GetMessageW(&message, nullptr, 0, 0)) > 0)
        DispatchMessageW(&message);
    check(result == 0 && message.wParam == 0, "closing the window quits with code 0");
    check(!IsWindow(handle), "closing destroys the window");
}

// The name an Active Accessibility client (and UI Automation's proxy for it)
// reads for a control.
std::wstring accessibleName(HWND control)
{
    IAccessible *accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void **>(&accessible))))
        return L"(no accessible object)";
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    accessible->get_accName(self, &name);
    std::wstring text = name ? std::wstring(name, SysStringLen(name)) : std::wstring();
    SysFreeString(name);
    accessible->Release();
    return text;
}

void namesForScreenReaders()
{
    RealGame game;
    const struct {
        HWND control;
        std::string_view name;
    } cases[] = {
        {game.button(kNotesButton), kNotesAccessibleName},
        {game.window().narrativePanel(), kNarrativeAccessibleName},
        {game.button("Button1"), story::kOpening.choices[0].caption},   // a button's own caption
    };
    for (const auto &c : cases) {
        const std::wstring got = accessibleName(c.control);
        check(got == widen(c.name), "accessible name " + narrow(got) + " instead of " + std::string(c.name));
    }
    // The tooltip of "*".
    int tips = 0;
    EnumThreadWindows(GetCurrentThreadId(), [](HWND w, LPARAM found) -> BOOL {
        wchar_t name[64] = {};
        GetClassNameW(w, name, 64);
        if (std::wstring(name) == L"tooltips_class32") {
            wchar_t text[256] = {};
            TOOLINFOW tool{};
            tool.cbSize = sizeof tool;
            tool.lpszText = text;
            if (SendMessageW(w, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool))
                && std::wstring(text) == widen(kNotesToolTip))
                ++*reinterpret_cast<int *>(found);
        }
        return TRUE;
    }, reinterpret_cast<LPARAM>(&tips));
    check(tips >= 1, "\"*\" has its tooltip");

    // A caption's footnote marks are spoken as words; the caption shows them.
    const std::vector<const Control *> marked = markedButtons(game.window());
    check(marked.size() == 4, std::to_string(marked.size()) + " captions with a footnote mark, not 4");
    for (const Control *control : marked) {
        HWND b = game.button(control->name);
        const std::string got = narrow(accessibleName(b));
        check(got == spokenText(control->caption),
              std::string(control->name) + ": accessible name " + got + " instead of " + spokenText(control->caption));
        check(textOf(b) == widen(control->caption), std::string(control->name) + ": the caption keeps its mark");
    }
}

// A stand-in for Windows' annotation service that keeps count: the names
// in force, by control, and the references held to it.
class CountingPropertyServices : public IAccPropServices {
public:
    std::map<HWND, std::wstring> names;
    LONG references = 0;

    HRESULT WINAPI QueryInterface(REFIID iid, void **object) override
    {
        *object = IsEqualIID(iid, IID_IUnknown) ? this : nullptr;
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG WINAPI AddRef() override { return static_cast<ULONG>(++references); }
    ULONG WINAPI Release() override { return static_cast<ULONG>(--references); }
    HRESULT WINAPI SetHwndPropStr(HWND hwnd, DWORD, DWORD, MSAAPROPID property, LPCWSTR text) override
    {
        if (IsEqualGUID(property, PROPID_ACC_NAME))
            names[hwnd] = text;
        return S_OK;
    }
    HRESULT WINAPI ClearHwndProps(HWND hwnd, DWORD, DWORD, const MSAAPROPID *properties, int count) override
    {
        for (int i = 0; i < count; ++i) {
            if (IsEqualGUID(properties[i], PROPID_ACC_NAME))
                names.erase(hwnd);
        }
        return S_OK;
    }
    // The rest the game never asks for.
    HRESULT WINAPI SetPropValue(const BYTE *, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
    HRESULT WINAPI SetPropServer(const BYTE *, DWORD, const MSAAPROPID *, int, IAccPropServer *, AnnoScope) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI ClearProps(const BYTE *, DWORD, const MSAAPROPID *, int) override { return E_NOTIMPL; }
    HRESULT WINAPI SetHwndProp(HWND, DWORD, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
    HRESULT WINAPI SetHwndPropServer(HWND, DWORD, DWORD, const MSAAPROPID *, int, IAccPropServer *,
                                     AnnoScope) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE **, DWORD *) override { return E_NOTIMPL; }
    HRESULT WINAPI DecomposeHwndIdentityString(const BYTE *, DWORD, HWND *, DWORD *, DWORD *) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
    HRESULT WINAPI SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override { return E_NOTIMPL; }
    HRESULT WINAPI SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID *, int, IAccPropServer *, AnnoScope) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI ClearHmenuProps(HMENU, DWORD, const MSAAPROPID *, int) override { return E_NOTIMPL; }
    HRESULT WINAPI ComposeHmenuIdentityString(HMENU, DWORD, BYTE **, DWORD *) override { return E_NOTIMPL; }
    HRESULT WINAPI DecomposeHmenuIdentityString(const BYTE *, DWORD, HMENU *, DWORD *) override { return E_NOTIMPL; }
};

// The names given through Dynamic Annotation live as long as their
// controls: cleared when the window goes, and the service let go. The game
// over button, renamed with each of its captions (`toLongCaption` gives it
// its long one, the restart its own back), holds one annotation all along.
void annotationsGoWithTheWindow(const Road &toLongCaption)
{
    CountingPropertyServices services;
    Platform counted = testPlatform();
    counted.propertyServices = [&services] {
        services.AddRef();
        return &services;
    };
    {
        RealGame game(toLongCaption, counted);
        game.click(story::kGameOverButton);
        const Control *restart = findControl(game.window().controls(), story::kGameOverButton);
        std::map<HWND, std::wstring> expected{
            {game.button(story::kGameOverButton), widen(restart->caption)},
            {game.button(kNotesButton), widen(kNotesAccessibleName)},
            {game.window().narrativePanel(), widen(kNarrativeAccessibleName)}};
        for (const Control *control : markedButtons(game.window()))
            expected[game.button(control->name)] = widen(spokenText(control->caption));
        check(services.names == expected,
              "«*», the narrative panel, the marked captions and the restart are annotated with their names");
    }
    check(services.names.empty(),
          std::to_string(services.names.size()) + " annotation(s) left behind by a window that is gone");
    check(services.references == 0,
          std::to_string(services.references) + " reference(s) to the annotation service never released");
}

// A window of `story` as the conformance walk drives and reads it: shown,
// its boxes answered at once and its announcements caught.
class TracedGameWindow final : public TracedWindow {
public:
    explicit TracedGameWindow(const story::Story &story)
    {
        heard.clear();
        window_ = std::make_unique<GameWindow>(nullptr, false, story, testPlatform());
        ShowWindow(window_->handle(), SW_SHOW);
        pump();
    }

    void press(std::string_view name) override
    {
        HWND button = buttonNamed(name);
        SetFocus(button);
        for (const UINT message : {WM_KEYDOWN, WM_KEYUP}) {
            MSG m{GetFocus(), message, VK_RETURN, static_cast<LPARAM>(message == WM_KEYDOWN ? 1 : 0xC0000001), 0, {}};
            if (!window_->handleDialogKeys(m)) {
                TranslateMessage(&m);
                DispatchMessageW(&m);
            }
            pump();
        }
    }
    // As a program presses a button: no focus moved, no key sent (under
    // Wine each focus change waits on the X server).
    void click(std::string_view name) override
    {
        SendMessageW(buttonNamed(name), BM_CLICK, 0, 0);
        pump();
    }
    std::string narrative() override { return withLineFeeds(textOf(window_->narrativePanel())); }
    std::vector<std::string> visibleButtons() override
    {
        std::vector<std::string> names;
        for (const Control &control : window_->controls()) {
            if (IsWindowVisible(buttonNamed(control.name)))
                names.emplace_back(control.name);
        }
        return names;
    }
    // A button's text doubles "&", which would underline the next letter.
    std::string caption(std::string_view name) override
    {
        std::wstring caption = textOf(buttonNamed(name));
        for (std::size_t at = 0; (at = caption.find(L"&&", at)) != std::wstring::npos; ++at)
            caption.erase(at, 1);
        return narrow(caption);
    }
    std::vector<std::string> takeMessages() override
    {
        std::vector<std::string> texts;
        for (const MessageRequest &box : std::exchange(heard.messages, {}))
            texts.push_back(withLineFeeds(box.text));
        return texts;
    }
    std::vector<std::string> takeAnnouncements() override
    {
        std::vector<std::string> texts;
        for (const std::wstring &text : std::exchange(heard.announcements, {}))
            texts.push_back(narrow(text));
        return texts;
    }
    std::string focused() override
    {
        const std::span<const Control> roster = window_->controls();
        for (std::size_t i = 0; i < roster.size(); ++i) {
            if (window_->button(i) == GetFocus())
                return std::string(roster[i].name);
        }
        return GetFocus() == window_->narrativePanel() ? std::string(kNarrativePanel) : std::string();
    }

private:
    HWND buttonNamed(std::string_view name) const
    {
        const std::span<const Control> roster = window_->controls();
        const Control *control = findControl(roster, name);
        return control ? window_->button(static_cast<ControlIndex>(control - roster.data())) : nullptr;
    }
    static std::string withLineFeeds(std::wstring text)
    {
        for (std::size_t at = 0; (at = text.find(L"\r\n", at)) != std::wstring::npos;)
            text.erase(at, 1);
        return narrow(text);
    }

    std::unique_ptr<GameWindow> window_;
};

TracedEdition windowsEdition(const story::Story &story)
{
    TracedEdition edition{story, {}, {}, std::string(kNotesButton), nullptr};
    for (const Control &control : controls(story)) {
        edition.roster.emplace_back(control.name);
        edition.captions.emplace_back(control.caption);
    }
    edition.open = [&story] { return std::make_unique<TracedGameWindow>(story); };
    return edition;
}

// The window shows and says what the engine's trace says, state by state and
// click by click, for the game's story and for the three-screen one.
void conformsToTheTrace()
{
    const std::string committed(kCommittedTrace);
    std::string difference = firstDifference(tracedEdition(windowsEdition(story::theStory()), committed), committed);
    check(difference.empty(), "the game's story against the committed trace: " + difference);
    const std::string small = conformanceTrace(tests::small::kStory);
    difference = firstDifference(tracedEdition(windowsEdition(tests::small::kStory), small), small);
    check(difference.empty(), "the three-screen story against its trace: " + difference);
}

// Refuses to make the game's window, as Windows might when out of resources.
LRESULT CALLBACK refuseTheGameWindow(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        const wchar_t *windowClass = reinterpret_cast<const CBT_CREATEWNDW *>(lParam)->lpcs->lpszClass;
        if (!IS_INTRESOURCE(windowClass) && std::wstring(windowClass) == GameWindow::kClassName)
            return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Without its window the game says so in a box «Квортан» and ends with a
// non-zero exit code, instead of waiting in its message loop for ever.
void refusedWindowEndsTheProgram()
{
    heard.clear();
    HHOOK refusal = SetWindowsHookExW(WH_CBT, refuseTheGameWindow, nullptr, GetCurrentThreadId());
    check(refusal != nullptr, "the test could not refuse the window");
    // Should the program wait after all, this ends the wait with exit code 0.
    const UINT_PTR deadline = SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); });
    const int code = runGame(SW_SHOW, testPlatform());
    KillTimer(nullptr, deadline);
    UnhookWindowsHookEx(refusal);
    pump();
    check(code != 0, "a game without its window ends with exit code " + std::to_string(code));
    check(heard.messages.size() == 1 && heard.messages[0].caption == L"Квортан"
              && heard.messages[0].text.starts_with(L"Не удалось открыть окно игры"),
          "a game without its window says so in a box «Квортан»");
}

} // namespace

int main(int argc, char **argv)
{
    const unsigned dpi = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 96;
    const bool layoutOnly = argc > 2 && std::strcmp(argv[2], "--layout-only") == 0;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    const std::vector<ReachedState> states = reachableStates();
    // The roads to the longest caption, the game over button's own.
    std::vector<Road> toLongCaption;
    for (const ReachedState &s : states) {
        if (!s.road.empty() && s.road.back() == "Button1VideoProtect")
            toLongCaption.push_back(s.road);
    }
    check(!toLongCaption.empty(), "no road to the game over button's long caption");
    startUpAndLayout(dpi);
    if (layoutOnly) {
        // The longest caption, at this density too.
        for (const Road &road : toLongCaption) {
            RealGame game(road);
            captionsFit(game, roadText(road));
        }
    } else {
        // Each part says how long it took: under Wine a window costs seconds.
        const auto timed = [](const char *part, auto &&run) {
            const ULONGLONG start = GetTickCount64();
            run();
            std::printf("%s: %.1f s\n", part, static_cast<double>(GetTickCount64() - start) / 1000);
            std::fflush(stdout);
        };
        timed("start-up", startUpShowsTheOpening);
        timed("conformance", conformsToTheTrace);
        timed("whole story", [&states] { walkTheWholeStory(Graph(states)); });
        timed("keyboard", keyboard);
        timed("held Enter", heldEnterLeavesTheBoxOpen);
        timed("double clicks", [] {
            doubleClicks();
            realDoubleClickTakesOneStep();
        });
        timed("names", namesForScreenReaders);
        timed("annotations", [&toLongCaption] {
            annotationsGoWithTheWindow(toLongCaption.empty() ? Road() : toLongCaption.front());
        });
        timed("closing", [] {
            closingEndsWithCodeZero();
            refusedWindowEndsTheProgram();
        });
    }
    std::printf("%s: %d failure(s) at %u dpi (line height %d)\n", failures ? "FAILED" : "PASSED", failures,
                dpi, GameWindow(nullptr, false, story::theStory(), testPlatform()).lineHeight());
    return failures ? 1 : 0;
}
