#include "windows/taskbar.h"

#include "windows/message_box.h"
#include "windows/resource_ids.h"

namespace quellmark::windows {

namespace {

constexpr wchar_t kOwnerClass[] = L"QuellmarkTaskbar";
constexpr UINT kActivateOwned = WM_APP + 1;

HWND ownedWindow(HWND owner)
{
    return reinterpret_cast<HWND>(GetWindowLongPtrW(owner, GWLP_USERDATA));
}

LRESULT CALLBACK ownerProc(HWND owner, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
        // Chosen on the task bar: the game's window (or its open message
        // box) takes over, once this activation is complete.
        if (LOWORD(wParam) != WA_INACTIVE)
            PostMessageW(owner, kActivateOwned, 0, 0);
        return 0;
    case kActivateOwned: {
        HWND target = GetLastActivePopup(owner);
        if (!target || target == owner)
            target = ownedWindow(owner);
        if (target && IsWindowVisible(target) && IsWindowEnabled(target))
            SetActiveWindow(target);
        return 0;
    }
    case WM_CLOSE:
        // "Close window" on the task bar closes the game, unless a message
        // box is waiting for an answer.
        if (HWND window = ownedWindow(owner); window && IsWindowEnabled(window))
            PostMessageW(window, WM_CLOSE, 0, 0);
        return 0;
    default:
        return DefWindowProcW(owner, message, wParam, lParam);
    }
}

} // namespace

HWND createTaskbarOwner()
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW ownerClass{};
    ownerClass.cbSize = sizeof ownerClass;
    ownerClass.lpfnWndProc = ownerProc;
    ownerClass.hInstance = instance;
    ownerClass.lpszClassName = kOwnerClass;
    ownerClass.hIcon = LoadIconW(instance, QUELLMARK_ICON_NAME);
    ownerClass.hIconSm = static_cast<HICON>(LoadImageW(instance, QUELLMARK_ICON_NAME, IMAGE_ICON,
                                                       GetSystemMetrics(SM_CXSMICON),
                                                       GetSystemMetrics(SM_CYSMICON), 0));
    RegisterClassExW(&ownerClass);
    // A pop-up with a caption and a system menu: the task bar shows its
    // title and offers to minimise, restore and close it.
    HWND owner = CreateWindowExW(0, kOwnerClass, programTitle(),
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    if (owner)
        ShowWindow(owner, SW_SHOWNA);
    return owner;
}

void setOwnedWindow(HWND owner, HWND window)
{
    SetWindowLongPtrW(owner, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
}

} // namespace quellmark::windows
