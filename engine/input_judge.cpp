/*
 * Remembers each key's last press and release and the last mouse press, and judges new events
 * against them. A release settles whether its key was held, and that key's next press reads the
 * verdict.
 */
#include "engine/input_judge.h"

#include <cstdlib>

namespace quellmark {

bool InputJudge::keyPress(int key, InputTime at, bool markedRepeat)
{
    Key &k = keys_[key];
    const bool wasReleased = !k.down;
    k.down = true;
    if (markedRepeat)
        return false;
    // Held from 0, released at 500, pressed at 503: a gap of 3 is a repeat. pressedAt stays 0, so
    // the next release counts as a hold's too.
    if (wasReleased && k.releasedFromHold && at - k.releasedAt < kRepeatGap) {
        k.releasedFromHold = false;
        return false;   // the hold goes on: it began with the press seen first
    }
    k.pressSeen = true;
    k.pressedAt = at;
    k.releasedFromHold = false;
    return true;
}

bool InputJudge::keyRelease(int key, InputTime at, bool markedRepeat)
{
    Key &k = keys_[key];
    k.down = false;
    k.releasedFromHold = markedRepeat || !k.pressSeen || at - k.pressedAt >= kRepeatGap;
    k.releasedAt = at;
    return !markedRepeat;
}

bool InputJudge::mousePress(const void *target, bool secondOfDouble)
{
    if (secondOfDouble)
        return target == lastMousePress_;
    lastMousePress_ = target;
    return true;
}

bool InputJudge::mousePressAt(const void *target, InputTime at, int x, int y, const DoubleClickArea &area)
{
    const Press &last = lastPressAt_;
    // Doubling the distance avoids halving the width: with width 4, 2 pixels away fits and 3 does
    // not.
    const bool second = !last.second && at - last.at < area.time && 2 * std::abs(x - last.x) <= area.width
                        && 2 * std::abs(y - last.y) <= area.height;
    lastPressAt_ = {at, x, y, second};
    return mousePress(target, second);
}

} // namespace quellmark
