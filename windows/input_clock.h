// The time of the input message being handled, for the input judge: the
// time Windows stamped on it, in milliseconds; or a clock's of the caller's
// (a test's: the messages it sends carry no time).
#pragma once

#include "engine/input_judge.h"

#include <functional>

namespace quellmark::windows {

using InputClock = std::function<InputTime()>;

// `clock`'s time, or the message's own when `clock` is empty.
InputTime inputTime(const InputClock &clock = {});

} // namespace quellmark::windows
