/*
 * Lists what fourteen hall buttons must write: short texts without footnote marks or dialogue, of
 * one paragraph apart from a single text of three.
 */
#include "tests/expected.h"

namespace quellmark::tests {

// The corridors beyond the cell door and their five halls.
const std::vector<ExpectedText> &expectedHalls()
{
    // Button10Zal3VarFront has one paragraph and one quote, and a quote is a whole paragraph, so
    // that line is the entire text.
    static const std::vector<ExpectedText> expected = {
        {"Button10Zal1VarRight", 1, {}, {}, {}},
        {"Button10Zal1VarLeft", 1, {}, {}, {}},
        {"Button10Zal1VarFront", 3, {}, {}, {}},
        {"Button10Zal2VarFront", 1, {}, {}, {}},
        {"Button10Zal2VarBack", 1, {}, {}, {}},
        {"Button10Zal2VarLeft", 1, {}, {}, {}},
        {"Button10Zal3Var1", 1, {}, {}, {}},
        {"Button10Zal3Var2", 1, {}, {}, {}},
        {"Button10Zal3VarFront", 1, {}, {}, {"Здесь три пути:"}},
        {"Button10Zal4VarLeft", 1, {}, {}, {}},
        {"Button10Zal4VarRight", 1, {}, {}, {}},
        {"Button10Zal4VarLeftFront", 1, {}, {}, {}},
        {"Button10Zal5VarLeft", 1, {}, {}, {}},
        {"Button10Zal5VarRight", 1, {}, {}, {}},
    };
    return expected;
}

} // namespace quellmark::tests
