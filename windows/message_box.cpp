#include "windows/message_box.h"

#include "windows/input_clock.h"
#include "windows/text.h"

#include "engine/controls.h"

#include <utility>

namespace quellmark::windows {

namespace {

// The judges of the box being shown, of its keys and of the window's mouse
// presses; the box's own loop asks them through the message filter below.
InputJudge *boxKeys = nullptr;
InputJudge *boxClicks = nullptr;
const InputClock *boxClock = nullptr;

// The Enter that opened the box, held a moment too long, repeats; the box's
// loop would take a repeat for a press of OK before the player had read a
// word. The box answers only keys pressed afresh. It never saw the press
// that opened it: the judge takes that key, still down, for held.
LRESULT CALLBACK freshKeysOnly(int code, WPARAM wParam, LPARAM lParam)
{
    const auto *message = reinterpret_cast<const MSG *>(lParam);
    if (code == MSGF_DIALOGBOX && boxKeys && (message->message == WM_KEYDOWN || message->message == WM_KEYUP)) {
        const int key = static_cast<int>(message->wParam);
        const bool passes = message->message == WM_KEYDOWN
                                ? boxKeys->keyPress(key, inputTime(*boxClock), (message->lParam & (1 << 30)) != 0)
                                : boxKeys->keyRelease(key, inputTime(*boxClock), false);
        if (!passes)
            return 1;
    }
    // A double click's second press, landing on OK where the first pressed
    // the button that opened the box, is no press of OK.
    if (code == MSGF_DIALOGBOX && boxClicks
        && (message->message == WM_LBUTTONDOWN || message->message == WM_LBUTTONDBLCLK)) {
        POINT at{static_cast<short>(LOWORD(message->lParam)), static_cast<short>(HIWORD(message->lParam))};
        ClientToScreen(message->hwnd, &at);
        const InputJudge::DoubleClickArea area{static_cast<InputTime>(GetDoubleClickTime()),
                                               GetSystemMetrics(SM_CXDOUBLECLK), GetSystemMetrics(SM_CYDOUBLECLK)};
        if (!boxClicks->mousePressAt(message->hwnd, inputTime(*boxClock), at.x, at.y, area))
            return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

const wchar_t *programTitle()
{
    static const std::wstring title = widen(kApplicationTitle);
    return title.c_str();
}

void showMessage(HWND owner, const std::wstring &text, InputJudge *clicks, const InputClock &clock)
{
    const MessageRequest request{owner, programTitle(), text, MB_OK};
    // Owned by the game's window, which takes no input until the box is closed.
    InputJudge judge;
    InputJudge *outer = std::exchange(boxKeys, &judge);
    InputJudge *outerClicks = std::exchange(boxClicks, clicks);
    const InputClock *outerClock = std::exchange(boxClock, &clock);
    HHOOK filter = SetWindowsHookExW(WH_MSGFILTER, freshKeysOnly, nullptr, GetCurrentThreadId());
    MessageBoxW(request.owner, request.text.c_str(), request.caption.c_str(), request.style);
    if (filter)
        UnhookWindowsHookEx(filter);
    boxKeys = outer;
    boxClicks = outerClicks;
    boxClock = outerClock;
}

} // namespace quellmark::windows
