// Which key and mouse presses a window takes as the player's, and which are
// only the echo of one: a held key's repeats and the second press of a double
// click. Every edition asks this one judge; it knows no toolkit and no clock
// of its own: the caller passes each event's time.
#pragma once

#include <cstdint>
#include <map>

namespace quellmark {

// Milliseconds on a clock of the caller's choosing; only differences count.
using InputTime = std::int64_t;

class InputJudge {
public:
    // A held key repeats every 40 ms or so, and no finger lifts a key and
    // presses it again within this time.
    static constexpr InputTime kRepeatGap = 30;

    // A key went down at `at`; `markedRepeat` when the system says so.
    // True for a fresh press, false for a repeat of a held key: a marked one,
    // or a press of the key under kRepeatGap after it was released from a
    // hold. (On X11 under a screen reader a held key's repeats come unmarked,
    // each as a release and, 1 to 5 ms later, a press.) A key pressed and
    // released at once, as tests do, was not held: its next press is fresh.
    bool keyPress(int key, InputTime at, bool markedRepeat);

    // A key went up at `at`. False for the release of a marked repeat, which
    // is no release at all. A window that never saw the key go down (a box
    // opened by that very press) takes it for held.
    bool keyRelease(int key, InputTime at, bool markedRepeat);

    // A mouse button went down on `target` (any identity the caller picks:
    // a control); `secondOfDouble` when the system made it the second press of
    // a double click. True when it presses `target`: the second press of a
    // double click belongs to the control that took the first, since the
    // first click may have brought another control under the pointer.
    bool mousePress(const void *target, bool secondOfDouble);

    // The same, where the window system tells a double click only when both
    // presses land on one control (each button a window of its own, as on
    // Windows): the judge tells it from the presses' time and place. A press
    // within `time` ms of the last one and inside a `width` x `height`
    // rectangle centred on it is that one's second; a third starts anew.
    struct DoubleClickArea {
        InputTime time;
        int width;
        int height;
    };
    bool mousePressAt(const void *target, InputTime at, int x, int y, const DoubleClickArea &area);

private:
    struct Key {
        bool down = false;
        bool pressSeen = false;   // the press that began this hold
        InputTime pressedAt = 0;
        bool releasedFromHold = false;
        InputTime releasedAt = 0;
    };
    std::map<int, Key> keys_;
    const void *lastMousePress_ = nullptr;
    struct Press {
        InputTime at;
        int x;
        int y;
        bool second;
    };
    Press lastPressAt_{0, 0, 0, true};   // none yet: the next press is a first
};

} // namespace quellmark
