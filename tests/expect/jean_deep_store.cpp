// The deep store on Jean's road: the wish, the closet full of cameras,
// the hungry creature and the way out to the surface.
#include "tests/expected.h"

namespace quellmark::tests {

const std::vector<ExpectedText> &expectedJeanDeepStore()
{
    static const std::vector<ExpectedText> expected = {
        // The three wishes.
        {"ButtonJeanSklad2Var1", 1, {}, {}, {}},
        {"ButtonJeanSklad2Var2", 1, {}, {}, {}},
        {"ButtonJeanSklad2Var3", 1, {}, {}, {}},
        // Locked in with the cameras.
        {"ButtonJeanSklad3Var1", 1, {}, {}, {}},
        {"ButtonJeanSklad3Var2", 1, {}, {}, {}},
        {"ButtonJeanSklad3Var3", 3, {markAfter(1, "наружу")}, {}, {}},
        // The creature.
        {"ButtonJeanSklad4Var1", 1, {}, {}, {}},
        {"ButtonJeanSklad4Var2", 1, {}, {}, {}},
        {"ButtonJeanSklad4Var3", 1, {}, {}, {}},
        {"ButtonJeanSklad4Var4", 1, {}, {}, {}},
        {"ButtonJeanSklad4Var5", 22,
         {markAfter(2, "животное"), markAfter(3, "комнаты"), markAfter(10, "табличку"),
          markAfter(11, "камера"), markAfter(21, "концу?")},
         {4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}, {}},
        {"ButtonJeanSklad4Var6", 2, {}, {}, {}},
    };
    return expected;
}

} // namespace quellmark::tests
