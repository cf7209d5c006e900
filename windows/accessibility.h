// What the game tells Windows' screen readers beyond what standard controls
// expose by themselves: a name for "*", its tooltip, and the new narrative
// after a transition.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

struct IAccPropServices;

namespace quellmark::windows {

// Gives `control` the accessible name `name` in place of its caption, for
// Active Accessibility and UI Automation clients; given again, the new name
// replaces the old. COM must be initialised. The annotation is cleared, and
// its service released, when the control is destroyed.
bool setAccessibleName(HWND control, const std::wstring &name);

// Tests hand out a service of their own for the annotations (a new reference
// each time, or null); an empty source restores the system's. Returns the
// previous source.
using PropertyServicesSource = std::function<IAccPropServices *()>;
PropertyServicesSource setPropertyServicesSource(PropertyServicesSource source);

// A tooltip over `control`, whose tool window belongs to `owner`.
HWND addToolTip(HWND owner, HWND control, const std::wstring &text);

// Asks screen readers to read `text`, raised on `source`.
void announce(HWND source, const std::wstring &text);

// Tests listen to the announcements instead (an empty one restores the
// system's); returns the previous listener.
using Announcer = std::function<void(HWND source, const std::wstring &text)>;
Announcer setAnnouncer(Announcer announcer);

} // namespace quellmark::windows
