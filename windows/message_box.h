// The game's message box: the system's own modal MessageBoxW with the
// program's title, one OK and no icon. (A window may be handed a handler in
// its place: windows/platform.h.)
#pragma once

#include "engine/input_judge.h"
#include "windows/input_clock.h"

#include <windows.h>

#include <functional>
#include <string>

namespace quellmark::windows {

// What the box would show: its owner, caption, text and style flags.
struct MessageRequest {
    HWND owner;
    std::wstring caption;
    std::wstring text;
    UINT style;
};

using MessageHandler = std::function<void(const MessageRequest &)>;

// The program's title (the roster's), which every box and the task bar show.
const wchar_t *programTitle();

// Shows `text` (line breaks already CR LF) and returns when the box is closed.
// `clicks`, when given, is the judge of the window's own mouse presses: the
// second press of a double click whose first opened the box never presses
// its OK.
// Its keys are timed on `clock` (windows/input_clock.h).
void showMessage(HWND owner, const std::wstring &text, InputJudge *clicks = nullptr, const InputClock &clock = {});

} // namespace quellmark::windows
