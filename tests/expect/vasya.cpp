/*
 * Lists the expected shape of sixteen texts on Vasya's road, grouped by the scene whose buttons
 * write them, with counts, marks, dialogue and exact quotes in one shared table.
 */
#include "tests/expected.h"

namespace quellmark::tests {

// The reference stays valid for the whole run, because the table is a static local and its
// string_views point at literals.
const std::vector<ExpectedText> &expectedVasya()
{
    // The first two rows share their marked words and their quote, but ButtonVasyaStartCamera1 has
    // two more paragraphs and two more dialogue lines, so its marks sit two paragraphs later: 5
    // and 8 against 3 and 6.
    static const std::vector<ExpectedText> expected = {
        // Who will give Jean a camera
        {"ButtonVasyaStartCamera1", 11, {markAfter(5, "вернулся"), markAfter(8, "чередом")},
         {1, 2, 3, 4}, {"Но он ошибался. Выбор есть."}},
        {"ButtonVasyaStartCamera2", 9, {markAfter(3, "вернулся"), markAfter(6, "чередом")},
         {1, 2}, {"Но он ошибался. Выбор есть."}},
        {"ButtonVasyaStartCamera4", 1, {}, {}, {}},
        // Which corridor
        {"ButtonVasyaStartVarSlezh", 1, {}, {}, {}},
        {"ButtonVasyaStartVarTrans", 33, {markAfter(2, "слух")},
         {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20,
          22, 23, 24, 25, 26, 27, 28, 29, 30},
         {"Что делать Васе?"}},
        // Alone in the broadcasting centre
        {"ButtonVasyaBunker1Var1", 1, {markAfter(1, "включения")}, {}, {}},
        {"ButtonVasyaBunker1Var2", 8, {markAfter(1, "управлении")}, {}, {"Последовать ей?"}},
        {"ButtonVasyaBunker1Var3", 1, {}, {}, {}},
        // The guards come back
        {"ButtonVasyaBunkerYes", 3, {}, {}, {}},
        {"ButtonVasyaBunkerNo", 2, {}, {}, {}},
        // Barricaded in
        {"ButtonVasyaBunker2Var1", 1, {}, {}, {}},
        {"ButtonVasyaBunker2Var2", 1, {}, {}, {}},
        {"ButtonVasyaBunker2Var3", 14, {markAfter(12, "концу?")}, {5, 6, 7, 8, 9, 10, 11, 12, 13},
         {"А как Васе выбраться наружу?"}},
        // The way out
        {"ButtonVasyaBunker3Var1", 1, {}, {}, {}},
        {"ButtonVasyaBunker3Var2", 1, {}, {}, {}},
        {"ButtonVasyaBunker3Var3", 1, {}, {}, {}},
    };
    return expected;
}

} // namespace quellmark::tests
