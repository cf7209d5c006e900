#include "tests/expected.h"

namespace quellmark::tests {

// The fight with the guards after the cameras go dark, and the bed against
// the electric truncheon.
const std::vector<ExpectedText> &expectedCameraFight()
{
    static const std::vector<ExpectedText> expected = {
        {"Button1VideoGiveUp", 1, {}, {}, {}, {}},
        {"Button1VideoBattleYahoo", 3, {}, {1, 2}, {}, {}},
        {"Button1VideoProtect", 1, {}, {}, {}, {}},
        {"Button1VideoAttack", 4, {}, {}, {}, {}},
        {"Button1BedThrow", 2, {}, {}, {}, {}},
        {"Button1BedTaran", 2, {}, {}, {}, {}},
        {"Button1BedRuk", 1, {}, {}, {}, {}},
    };
    return expected;
}

} // namespace quellmark::tests
