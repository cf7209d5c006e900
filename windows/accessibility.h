// What the game tells Windows' screen readers beyond what standard controls
// expose by themselves: a name for "*", its tooltip, and the new narrative
// after a transition.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

struct IAccPropServices;

namespace quellmark::windows {

// Where the service for the annotations comes from: a new reference each
// time, or null. An empty source: the system's.
using PropertyServicesSource = std::function<IAccPropServices *()>;

// Gives `control` the accessible name `name` in place of its caption, for
// Active Accessibility and UI Automation clients; given again, the new name
// replaces the old. COM must be initialised. The annotation is cleared, and
// its service released, when the control is destroyed.
bool setAccessibleName(HWND control, const std::wstring &name, const PropertyServicesSource &services = {});

// A tooltip over `control`, whose tool window belongs to `owner`.
HWND addToolTip(HWND owner, HWND control, const std::wstring &text);

// Asks screen readers to read `text`, raised on `source`.
void announce(HWND source, const std::wstring &text);

// Something that announces in place of the system (a test's listener).
using Announcer = std::function<void(HWND source, const std::wstring &text)>;

} // namespace quellmark::windows
