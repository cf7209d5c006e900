// The task bar names the program «Квортан» while the game's window reads
// «Quellmark»: the button belongs to an invisible owner window titled with the
// program's name, and the game's window, being owned, gets none of its own.
#pragma once

#include <windows.h>

namespace quellmark::windows {

// The owner window: zero-sized, shown (a hidden window has no button),
// with the program's icon.
HWND createTaskbarOwner();

// The game's window, which the owner activates and closes on the task
// bar's behalf.
void setOwnedWindow(HWND owner, HWND window);

} // namespace quellmark::windows
