// The window every edition of the game shows: its controls in declaration
// order (which is also the keyboard's order) and their fixed places. Each
// front-end builds exactly these controls and hands their clicks to the
// screen engine.
#pragma once

#include "story/story.h"

#include <span>
#include <string_view>

namespace quellmark {

// A push button of the window: one of the 118 choice buttons (ButtonGameOver
// among them) or the notes button "*".
struct Control {
    std::string_view name;
    std::string_view caption;
    bool visibleAtStart;
    const story::Choice *choice;    // nullptr for the notes button
    const story::Screen *screen;    // the screen the choice belongs to

    constexpr bool isNotes() const { return choice == nullptr; }
    constexpr bool isRestart() const { return screen == &story::kGameOver; }
};

// The notes button and the narrative panel.
inline constexpr std::string_view kNotesButton = "Button5";
inline constexpr std::string_view kNotesCaption = "*";
inline constexpr std::string_view kNotesAccessibleName = "Примечания";
inline constexpr std::string_view kNotesToolTip = "Примечания автора к этому месту истории";
inline constexpr std::string_view kNarrativePanel = "Memo1";
inline constexpr std::string_view kNarrativeAccessibleName = "Повествование";

// The 119 buttons in declaration order: every screen's choices in turn, with
// "*" right after the opening's four. The narrative panel comes after them.
std::span<const Control> controls();

// The button with this control name, or nullptr.
const Control *findControl(std::string_view name);

// ---- Layout, in pixels at 96 dots per inch ------------------------------
struct Rect {
    int left, top, width, height;
    constexpr int right() const { return left + width; }
    constexpr int bottom() const { return top + height; }
};

// The window: its frame's design position and size.
inline constexpr Rect kWindowFrame{202, 112, 640, 521};
inline constexpr Rect kNarrativePlace{8, 8, 617, 241};
inline constexpr Rect kNotesPlace{600, 448, 25, 25};
// The right and bottom edges of everything the window holds.
inline constexpr int kContentWidth = kNarrativePlace.right();
inline constexpr int kContentHeight = kNotesPlace.bottom();
// The design line height: the layout was drawn for a 16-pixel font cell.
inline constexpr int kDesignLineHeight = 16;

// Slot 1..7 of the choice buttons: 617 x 25, 32 pixels apart; the bottom slot
// shares its row with "*" and stops 7 pixels short of it.
constexpr Rect slotPlace(int slot)
{
    constexpr int kLeft = 8, kWidth = 617, kHeight = 25, kFirstTop = 256, kPitch = 32;
    constexpr int kNotesRowSlot = 7;
    const int top = kFirstTop + kPitch * (slot - 1);
    const int width = slot == kNotesRowSlot ? kNotesPlace.left - 7 - kLeft : kWidth;
    return {kLeft, top, width, kHeight};
}

// Where a control stands.
constexpr Rect placeOf(const Control &control)
{
    return control.isNotes() ? kNotesPlace : slotPlace(control.choice->slot);
}

} // namespace quellmark
