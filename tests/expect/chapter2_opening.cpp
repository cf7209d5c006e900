/*
 * Gives, as one table handed out by reference, the paragraph counts, dialogue lines and exact
 * quotes expected of twelve chapter two texts, none of which carries a footnote mark.
 */
#include "tests/expected.h"

namespace quellmark::tests {

// Vasya meets Jean, the plan, and the choice of hero.
const std::vector<ExpectedText> &expectedChapter2Opening()
{
    // Rows stop at the quotes, so endings takes its empty default from ExpectedText.
    static const std::vector<ExpectedText> expected = {
        {"Button2StartVar1", 3, {}, {1, 2, 3}, {}},
        {"Button2StartVar2", 1, {}, {}, {}},
        {"Button2StartVar3", 1, {}, {}, {}},
        {"Button2StartVar4", 1, {}, {}, {}},
        {"Button2StartVar5", 1, {}, {}, {}},
        {"Button2Start1Var1", 1, {}, {1}, {}},
        {"Button2Start1Var2", 1, {}, {1}, {}},
        {"Button2Start1Var3", 1, {}, {1}, {}},
        {"Button2Start1Var4", 10, {}, {2, 3, 4, 5, 6, 7}, {"Итак, за кого вы будете играть?"}},
        {"Button2Start1Var5", 1, {}, {1}, {}},
        {"Button2ChooseJean", 4, {}, {1, 2, 3}, {"Где взять Жану телекамеру для Васи?"}},
        {"Button2ChooseVasya", 1, {}, {1}, {}},
    };
    return expected;
}

} // namespace quellmark::tests
