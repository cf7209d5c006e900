// Chapter three and the ending: the gunman, the cut-off broadcast, the
// interview, the directress, the song and the postscript.
#include "tests/expected.h"

namespace quellmark::tests {

const std::vector<ExpectedText> &expectedFinale()
{
    static const std::vector<ExpectedText> expected = {
        // Where the two roads meet: the gunman from the future.
        {"ButtonJeanFinal", 9, {markAfter(7, "Терминатор"), markAfter(9, "автомат")}, {4, 7}, {}},
        // Questions to the gunman.
        {"Button3StartVar1", 1, {}, {1}, {}},
        {"Button3StartVar2", 1, {}, {}, {}},
        {"Button3StartVar3", 1, {}, {}, {}},
        {"Button3StartVar4", 15,
         {markAfter(1, "Андреевич"), markAfter(3, "обманывают!"), markAfter(11, "кабинета")},
         {1, 3, 4, 5, 6, 7, 15}, {}},
        // The reporters.
        {"Button3Stage1Var1", 1, {}, {}, {}},
        {"Button3Stage1Var2", 20, {markAfter(6, "Василий"), markAfter(15, "сердца")},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 16, 17, 19, 20}, {},
         {"Следуйте за мной."}},
        {"Button3Stage1Var3", 1, {}, {}, {}},
        // The woman in the corridor.
        {"Button3Stage2Var1", 1, {}, {}, {}},
        {"Button3Stage2Var2", 1, {}, {}, {}},
        {"Button3Stage2Var3", 1, {}, {}, {}},
        // The directress.
        {"Button3Stage2Final", 28,
         {markAfter(2, "кресле"), markAfter(9, "назад"), markAfter(10, "велосипеды"),
          markAfter(20, "парень"), markAfter(20, "содержания"), markAfter(28, "домой")},
         {5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 27}, {}},
        // The song and the postscript.
        {"Button3Final", 23, {}, {}, {}},
        {"Button3PS", 11, {}, {3, 4, 5, 6, 7, 8, 9}, {"          КОНЕЦ"}},
    };
    return expected;
}

} // namespace quellmark::tests
