#include "windows/input_clock.h"

#include <windows.h>

namespace quellmark::windows {

InputTime inputTime(const InputClock &clock)
{
    if (clock)
        return clock();
    // A message's time wraps round every 49.7 days: counted on from the
    // last one seen, by the difference, it does not.
    static DWORD last = static_cast<DWORD>(GetMessageTime());
    static InputTime now = 0;
    const DWORD stamp = static_cast<DWORD>(GetMessageTime());
    now += static_cast<std::int32_t>(stamp - last);
    last = stamp;
    return now;
}


} // namespace quellmark::windows
