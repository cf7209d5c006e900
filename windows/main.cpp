// Quellmark for Windows: start-up. The task-bar owner, the game's window with
// its opening screen, and the message loop until the player closes it.
#include "windows/game_window.h"
#include "windows/taskbar.h"

#include <objbase.h>
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show)
{
    using namespace quellmark::windows;

    // Screen readers fetch the controls' accessible objects through COM.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWND owner = createTaskbarOwner();
    GameWindow window(owner, /*endsProgram=*/true);
    setOwnedWindow(owner, window.handle());
    ShowWindow(window.handle(), show);

    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (window.handleDialogKeys(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DestroyWindow(owner);
    if (SUCCEEDED(com))
        CoUninitialize();
    return static_cast<int>(message.wParam);
}
