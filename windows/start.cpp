#include "windows/start.h"

#include "windows/game_window.h"
#include "windows/message_box.h"
#include "windows/taskbar.h"

#include <objbase.h>
#include <windows.h>

#include <string>

namespace quellmark::windows {

namespace {

int play(HWND owner, int show, const Platform &platform)
{
    GameWindow window(owner, /*endsProgram=*/true, story::theStory(), platform);
    if (!window.handle()) {
        // Without a window the message loop would wait for ever, unseen.
        showMessageOn(platform, nullptr, L"Не удалось открыть окно игры (ошибка Windows "
                                             + std::to_wstring(window.creationError()) + L").");
        return 1;
    }
    setOwnedWindow(owner, window.handle());
    ShowWindow(window.handle(), show);

    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (window.handleDialogKeys(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

} // namespace

int runGame(int show, const Platform &platform)
{
    // Screen readers fetch the controls' accessible objects through COM.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWND owner = createTaskbarOwner();
    const int code = play(owner, show, platform);   // the window is gone before COM goes
    if (owner)
        DestroyWindow(owner);
    if (SUCCEEDED(com))
        CoUninitialize();
    return code;
}

} // namespace quellmark::windows
