#include "tests/expected.h"

namespace quellmark::tests {

const std::vector<ExpectedText> &expectedVasya()
{
    static const std::vector<ExpectedText> expected = {
        // Who will give Jean a camera
        {"ButtonVasyaStartCamera1", 11, {5, 8}, {1, 2, 3, 4}, {"Но он ошибался. Выбор есть."}},
        {"ButtonVasyaStartCamera2", 9, {3, 6}, {1, 2}, {"Но он ошибался. Выбор есть."}},
        {"ButtonVasyaStartCamera4", 1, {}, {}, {}},
        // Which corridor
        {"ButtonVasyaStartVarSlezh", 1, {}, {}, {}},
        {"ButtonVasyaStartVarTrans", 33, {2},
         {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20,
          22, 23, 24, 25, 26, 27, 28, 29, 30},
         {"Что делать Васе?"}},
        // Alone in the broadcasting centre
        {"ButtonVasyaBunker1Var1", 1, {1}, {}, {}},
        {"ButtonVasyaBunker1Var2", 8, {1}, {}, {"Последовать ей?"}},
        {"ButtonVasyaBunker1Var3", 1, {}, {}, {}},
        // The guards come back
        {"ButtonVasyaBunkerYes", 3, {}, {}, {}},
        {"ButtonVasyaBunkerNo", 2, {}, {}, {}},
        // Barricaded in
        {"ButtonVasyaBunker2Var1", 1, {}, {}, {}},
        {"ButtonVasyaBunker2Var2", 1, {}, {}, {}},
        {"ButtonVasyaBunker2Var3", 14, {12}, {5, 6, 7, 8, 9, 10, 11, 12, 13},
         {"А как Васе выбраться наружу?"}},
        // The way out
        {"ButtonVasyaBunker3Var1", 1, {}, {}, {}},
        {"ButtonVasyaBunker3Var2", 1, {}, {}, {}},
        {"ButtonVasyaBunker3Var3", 1, {}, {}, {}},
    };
    return expected;
}

} // namespace quellmark::tests
