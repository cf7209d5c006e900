#include "windows/accessibility.h"

#include "windows/accessible_name.h"

#include <initguid.h>   // defines the property GUIDs of oleacc.h, here only
#include <oleacc.h>

#include <commctrl.h>
#include <objbase.h>
#include <oleauto.h>
#include <uiautomationcore.h>   // uiautomation.h does not compile as C++ in MinGW

namespace quellmark::windows {

namespace {

// Dynamic Annotation: the documented way to rename a standard control for
// Windows' own accessibility proxies, UI Automation's included. Wine only
// stubs it, hence also the renamed object below.
IAccPropServices *createPropertyServices(const PropertyServicesSource &source)
{
    if (source)
        return source();
    IAccPropServices *created = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                reinterpret_cast<void **>(&created))))
        return nullptr;
    return created;
}

// What a renamed control keeps while it lives: its name, and the service
// that holds the annotation of it.
struct RenamedControl {
    std::wstring name;
    IAccPropServices *services;
};

// Annotates the control with its name, for Windows' own proxies.
void annotateName(HWND control, const RenamedControl &renamed)
{
    if (renamed.services)
        renamed.services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                         PROPID_ACC_NAME, renamed.name.c_str());
}

// Where a renamed control keeps its RenamedControl, found again when the
// control is renamed once more.
constexpr wchar_t kRenamedProperty[] = L"QuellmarkAccessibleName";

// Clears the control's annotation, and lets go of its service and name.
void forget(HWND control, RenamedControl *renamed)
{
    RemovePropW(control, kRenamedProperty);
    if (renamed->services) {
        renamed->services->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                          &PROPID_ACC_NAME, 1);
        renamed->services->Release();
    }
    delete renamed;
}

// Answers a screen reader's request for the control's accessible object with
// the renamed one. When the control goes, so do its annotation and name.
LRESULT CALLBACK renamedControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR id, DWORD_PTR data)
{
    auto *renamed = reinterpret_cast<RenamedControl *>(data);
    if (message == WM_GETOBJECT && static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT)) {
        if (IAccessible *accessible = createRenamedAccessible(control, renamed->name)) {
            const LRESULT result = LresultFromObject(__uuidof(IAccessible), wParam, accessible);
            accessible->Release();
            return result;
        }
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(control, renamedControlProc, id);
        forget(control, renamed);
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

// UiaRaiseNotificationEvent arrived with Windows 10 1709 and is missing from
// MinGW's headers: looked up at run time, so older systems still start.
enum : int { kNotificationKindOther = 4, kNotificationProcessingImportantMostRecent = 1 };
using RaiseNotification = HRESULT(WINAPI *)(IRawElementProviderSimple *, int, int, BSTR, BSTR);
using HostProviderFromHwnd = HRESULT(WINAPI *)(HWND, IRawElementProviderSimple **);

struct UiaFunctions {
    RaiseNotification raiseNotification = nullptr;
    HostProviderFromHwnd hostProvider = nullptr;
};

const UiaFunctions &uia()
{
    static const UiaFunctions functions = [] {
        UiaFunctions found;
        if (HMODULE core = LoadLibraryW(L"uiautomationcore.dll")) {
            found.raiseNotification = reinterpret_cast<RaiseNotification>(
                reinterpret_cast<void *>(GetProcAddress(core, "UiaRaiseNotificationEvent")));
            found.hostProvider = reinterpret_cast<HostProviderFromHwnd>(
                reinterpret_cast<void *>(GetProcAddress(core, "UiaHostProviderFromHwnd")));
        }
        return found;
    }();
    return functions;
}

} // namespace

bool setAccessibleName(HWND control, const std::wstring &name, const PropertyServicesSource &services)
{
    // Renamed before (a caption that changed): the new name in the old place.
    if (auto *renamed = static_cast<RenamedControl *>(GetPropW(control, kRenamedProperty))) {
        renamed->name = name;
        annotateName(control, *renamed);
        return true;
    }
    auto *renamed = new RenamedControl{name, createPropertyServices(services)};
    annotateName(control, *renamed);
    if (SetWindowSubclass(control, renamedControlProc, 0, reinterpret_cast<DWORD_PTR>(renamed))
        && SetPropW(control, kRenamedProperty, renamed))
        return true;
    RemoveWindowSubclass(control, renamedControlProc, 0);
    forget(control, renamed);
    return false;
}

HWND addToolTip(HWND owner, HWND control, const std::wstring &text)
{
    HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                               owner, nullptr, nullptr, nullptr);
    if (!tip)
        return nullptr;
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<wchar_t *>(text.c_str());
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    return tip;
}

void announce(HWND source, const std::wstring &text)
{
    const UiaFunctions &functions = uia();
    if (!functions.raiseNotification || !functions.hostProvider)
        return;   // before Windows 10 1709: the panel's own text change is all there is
    IRawElementProviderSimple *provider = nullptr;
    if (FAILED(functions.hostProvider(source, &provider)) || !provider)
        return;
    BSTR display = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    BSTR activity = SysAllocString(L"QuellmarkNarrative");
    // The newest screen replaces any narrative still being read.
    functions.raiseNotification(provider, kNotificationKindOther,
                                kNotificationProcessingImportantMostRecent, display, activity);
    SysFreeString(activity);
    SysFreeString(display);
    provider->Release();
}

} // namespace quellmark::windows
