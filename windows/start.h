// The game from start to end: the task-bar owner, the game's window with its
// opening screen, and the message loop until the player closes it.
#pragma once

#include "windows/platform.h"

namespace quellmark::windows {

// Returns the program's exit code: 0 once the player has closed the window;
// 1 when Windows would not make it, after a box that says so. The window and
// the box are on the system's own input clock, box and screen-reader
// services, or on those of `platform` (a test's).
int runGame(int show, const Platform &platform = {});

} // namespace quellmark::windows
