// What the game's window needs of the system beyond its controls, handed to
// it so that a test can hand its own: the clock its input is judged by, the
// modal box, the screen readers' announcements and the service that renames
// controls for them. Each left empty, the system's own.
#pragma once

#include "windows/accessibility.h"
#include "windows/input_clock.h"
#include "windows/message_box.h"

namespace quellmark::windows {

struct Platform {
    InputClock clock;
    MessageHandler showMessage;
    Announcer announce;
    PropertyServicesSource propertyServices;
};

// Shows `text` (line breaks CR LF) in `platform`'s box, or in the system's,
// and returns once it is closed; `clicks` as for windows::showMessage.
inline void showMessageOn(const Platform &platform, HWND owner, const std::wstring &text,
                          InputJudge *clicks = nullptr)
{
    if (platform.showMessage)
        platform.showMessage({owner, programTitle(), text, MB_OK});
    else
        showMessage(owner, text, clicks, platform.clock);
}

} // namespace quellmark::windows
