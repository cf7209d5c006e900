// The places of the window's 119 buttons, for the bare baseline window that
// knows nothing of the story: one character per button in declaration order,
// a digit for the choice slot (1..7, rows 32 px apart from y = 256) or '*'
// for the notes button. The first five (the opening's choices and '*') are
// the ones visible at start-up. quellmark_click_bench checks this table
// against the game's window and stops if they differ.
#pragma once

#include <QRect>
#include <string_view>

namespace quellmark::bench {

inline constexpr std::string_view kButtonSlots =
    "1234*412312345671212312312312312123123412312341231234512345121231231234512341231231234561123412123121231231234123123111";
inline constexpr int kVisibleAtStartUp = 5;

inline constexpr QSize kClientSize{632, 494};
inline constexpr QPoint kPosition{202, 112};
inline constexpr QRect kNarrativePlace{8, 8, 617, 241};
inline constexpr QRect kNotesPlace{600, 448, 25, 25};

inline QRect buttonPlace(char slot)
{
    if (slot == '*')
        return kNotesPlace;
    const int row = slot - '0';
    const int top = 256 + 32 * (row - 1);
    const int width = row == 7 ? kNotesPlace.left() - 7 - 8 : 617;
    return {8, top, width, 25};
}

} // namespace quellmark::bench
