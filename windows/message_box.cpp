#include "windows/message_box.h"

#include "engine/controls.h"
#include "windows/text.h"

namespace quellmark::windows {

namespace {

MessageHandler &messageHandler()
{
    static MessageHandler handler;
    return handler;
}

} // namespace

const wchar_t *programTitle()
{
    static const std::wstring title = widen(kApplicationTitle);
    return title.c_str();
}

void showMessage(HWND owner, const std::wstring &text)
{
    const MessageRequest request{owner, programTitle(), text, MB_OK};
    if (const MessageHandler &handler = messageHandler()) {
        handler(request);
        return;
    }
    // Owned by the game's window, which takes no input until the box is closed.
    MessageBoxW(request.owner, request.text.c_str(), request.caption.c_str(), request.style);
}

MessageHandler setMessageHandler(MessageHandler handler)
{
    MessageHandler previous = std::move(messageHandler());
    messageHandler() = std::move(handler);
    return previous;
}

} // namespace quellmark::windows
