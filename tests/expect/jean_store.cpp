/*
 * Lists the paragraph counts, footnote marks and dialogue lines expected of fifteen texts from
 * Jean's store, with no exact quotes or prompt endings asked for.
 */
#include "tests/expected.h"

namespace quellmark::tests {

// Jean at the store: the guard, the locked room and the trap room above it.
const std::vector<ExpectedText> &expectedJeanStore()
{
    // Marks are listed in text order, so the three of ButtonJeanStartSkladVar1, all in paragraph
    // 11, must keep the order of their words. The word includes its punctuation where the mark
    // comes after it, as in "благословенный!".
    static const std::vector<ExpectedText> expected = {
        {"ButtonJeanStartVar1", 1, {}, {}, {}},
        {"ButtonJeanStartVar2", 10, {markAfter(1, "чего")}, {4, 5, 6, 7, 9, 10}, {}},
        {"ButtonJeanStartVar3", 1, {}, {}, {}},
        {"ButtonJeanStartSkladVar1", 11,
         {markAfter(11, "хищника"), markAfter(11, "викторианском"), markAfter(11, "диван")},
         {1, 2, 3, 4, 5, 6, 7}, {}},
        {"ButtonJeanStartSkladVar2", 1, {}, {1}, {}},
        {"ButtonJeanStartSkladVar3", 1, {}, {}, {}},
        {"ButtonJeanSklad1Var1", 2, {}, {}, {}},
        {"ButtonJeanSklad1Var2", 1, {}, {}, {}},
        {"ButtonJeanSklad1Var3", 1, {}, {}, {}},
        {"ButtonJeanSklad1Var4", 6, {markAfter(2, "благословенный!"), markAfter(6, "смертельно")},
         {2, 3, 4, 6}, {}},
        {"ButtonJeanSklad1Var5", 1, {}, {}, {}},
        {"ButtonJeanSklad0Var1", 2, {}, {}, {}},
        {"ButtonJeanSklad0Var2", 1, {}, {}, {}},
        {"ButtonJeanSklad0Var3", 1, {}, {}, {}},
        {"ButtonJeanSklad0Var4", 1, {}, {}, {}},
    };
    return expected;
}

} // namespace quellmark::tests
