#include "engine/input_judge.h"

namespace quellmark {

bool InputJudge::keyPress(int key, InputTime at, bool markedRepeat)
{
    Key &k = keys_[key];
    const bool wasReleased = !k.down;
    k.down = true;
    if (markedRepeat)
        return false;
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

} // namespace quellmark
