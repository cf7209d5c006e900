/*
 * Lists the expected shape of seventeen texts, of which Button12Otv2 alone has footnote marks and
 * dialogue; the others give a paragraph count, and one of them a closing prompt too.
 */
#include "tests/expected.h"

namespace quellmark::tests {

// The rammed cell, the cave shaft, the room full of electronics and the way
// out into chapter two.
const std::vector<ExpectedText> &expectedWalls()
{
    // The prompts stand in the sixth field, endings, not in quotes: "Куда лезть Васе?" has to
    // close one of the two paragraphs of Button1Var1Potolok but need not be a paragraph by itself.
    static const std::vector<ExpectedText> expected = {
        {"Button1Var1Right", 1, {}, {}, {}, {}},
        {"Button1Var1Left", 1, {}, {}, {}, {}},
        {"Button1Var1Front", 1, {}, {}, {}, {}},
        {"Button1Var1Behind", 1, {}, {}, {}, {}},
        {"Button1Var1Pol", 1, {}, {}, {}, {}},
        {"Button1Var1Potolok", 2, {}, {}, {}, {"Куда лезть Васе?"}},
        {"Button1Var1Video", 6, {}, {}, {}, {}},
        {"Button1WellUp", 3, {}, {}, {}, {}},
        {"Button1WellDown", 1, {}, {}, {}, {}},
        {"Button1WellBack", 1, {}, {}, {}, {}},
        {"Button12VarRadio", 1, {}, {}, {}, {}},
        {"Button12VarPult", 1, {}, {}, {}, {}},
        {"Button12VarDoor", 1, {}, {}, {}, {}},
        {"Button12VarInstr", 1, {}, {}, {}, {}},
        {"Button12OtvMalo", 1, {}, {}, {}, {}},
        {"Button12Otv2", 13, {markAfter(2, "пушки"), markAfter(4, "солнце")},
         {6, 8, 9, 10, 11, 13}, {}, {"Так, и что мы тут делаем?"}},
        {"Button12OtvOut", 1, {}, {}, {}, {}},
    };
    return expected;
}

} // namespace quellmark::tests
