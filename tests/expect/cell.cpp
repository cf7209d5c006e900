#include "tests/expected.h"

namespace quellmark::tests {

// The opening night, the cell and its open door.
const std::vector<ExpectedText> &expectedCell()
{
    static const std::vector<ExpectedText> expected = {
        // The opening narrative, written again by every restart.
        {"ButtonGameOver", 17, {markAtEnd(6)}, {4, 5, 6, 7, 8, 9, 10, 11, 16}, {}, {"Что делать?"}},
        {"Button1", 1, {}, {}, {}, {}},
        {"Button2", 6, {}, {3}, {"Что делать Васе?"}, {}},
        {"Button3", 1, {}, {}, {}, {}},
        {"Button4", 1, {}, {}, {}, {}},
        {"Button1StartVar1", 1, {}, {}, {}, {}},
        {"Button1StartVar2", 12, {markAtEnd(3)}, {5, 9, 10, 11}, {}, {}},
        {"Button1StartVar3", 11, {markAtEnd(2)}, {4, 8, 9, 10}, {}, {}},
        {"Button1Var11", 11, {markAtEnd(2)}, {4, 8, 9, 10}, {}, {}},
        {"Button1Var12", 2, {}, {}, {}, {"Куда бежать Васе?"}},
    };
    return expected;
}

} // namespace quellmark::tests
