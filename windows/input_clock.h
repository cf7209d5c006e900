// The time of the input message being handled, for the input judge: the
// time Windows stamped on it, in milliseconds. Tests set a clock of their
// own, since the messages they send carry no time.
#pragma once

#include "engine/input_judge.h"

#include <functional>

namespace quellmark::windows {

InputTime inputTime();

// Replaces the clock (an empty one restores the messages' own time) and
// returns the previous one.
using InputClock = std::function<InputTime()>;
InputClock setInputClock(InputClock clock);

} // namespace quellmark::windows
