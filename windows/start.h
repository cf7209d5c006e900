// The game from start to end: the task-bar owner, the game's window with its
// opening screen, and the message loop until the player closes it.
#pragma once

namespace quellmark::windows {

// Returns the program's exit code: 0 once the player has closed the window;
// 1 when Windows would not make it, after a box that says so.
int runGame(int show);

} // namespace quellmark::windows
