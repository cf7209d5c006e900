#include "windows/message_box.h"

namespace quellmark::windows {

namespace {

MessageHandler &messageHandler()
{
    static MessageHandler handler;
    return handler;
}

} // namespace

void showMessage(HWND owner, const std::wstring &text)
{
    const MessageRequest request{owner, kProgramTitle, text, MB_OK};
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
