// What a window needs of the system beyond its widgets, handed to it so that
// a test can hand its own: the clock that times the player's key presses,
// and the modal box. Each left empty, the system's own.
#pragma once

#include <QString>

#include <functional>

namespace quellmark::toolkit {

// Milliseconds since a fixed moment. Under a screen reader on X11 key events
// come with timestamp 0, so the time an event is handled is what counts.
using InputClock = std::function<qint64()>;

struct Platform {
    InputClock clock;
    // Shows a message and returns once it is closed.
    std::function<void(const QString &text)> showMessage;
};

// The clock's time; the steady clock's when `clock` is empty.
qint64 timeOn(const InputClock &clock);

} // namespace quellmark::toolkit
