// The accessible object of a standard control under a name of ours: what a
// screen reader gets from WM_GETOBJECT for the control. Everything but the
// name is the system's own object for that control.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <string>

namespace quellmark::windows {

// The control's standard accessible object, renamed; null on failure.
IAccessible *createRenamedAccessible(HWND control, const std::wstring &name);

} // namespace quellmark::windows
