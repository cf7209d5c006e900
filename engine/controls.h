// The window every edition of the game shows: its name and title, its
// controls in declaration order (which is also the keyboard's order) and
// their fixed places. Each front-end builds exactly these controls, reads
// their names and texts here, and hands their clicks to the screen engine.
#pragma once

#include "story/story.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quellmark {

// ---- Names and texts every edition shows -------------------------------
// The program's title: the task bar's entry and every message box's caption.
inline constexpr std::string_view kApplicationTitle = "Квортан";
// The main window: its control name and the caption on its title bar.
inline constexpr std::string_view kFormName = "Form1";
inline constexpr std::string_view kWindowCaption = "Quellmark";
// The notes button and the narrative panel.
inline constexpr std::string_view kNotesButton = "Button5";
inline constexpr std::string_view kNotesCaption = "*";
inline constexpr std::string_view kNotesAccessibleName = "Примечания";
inline constexpr std::string_view kNotesToolTip = "Примечания автора к этому месту истории";
inline constexpr std::string_view kNarrativePanel = "Memo1";
inline constexpr std::string_view kNarrativeAccessibleName = "Повествование";

// ---- The roster: the window's push buttons ------------------------------
// A button's place in the roster; front-ends keep their buttons in this order.
using ControlIndex = std::size_t;

// A push button of the window: a choice button of some screen (the restart
// among them) or the notes button "*".
struct Control {
    std::string_view name;
    std::string_view caption;
    bool visibleAtStart;
    const story::Choice *choice;    // nullptr for the notes button
    const story::Screen *screen;    // the screen the choice belongs to
    bool restarts;                  // the game-over screen's button
    // What a screen reader says for the button where its caption does not
    // read as written ("*", a caption with a footnote mark); empty otherwise.
    std::string accessibleName;
    std::string_view toolTip;       // empty: none

    bool isNotes() const { return choice == nullptr; }
    bool isRestart() const { return restarts; }
};

// What a screen reader says for `caption` where it does not read as written;
// empty otherwise.
std::string accessibleNameOf(std::string_view caption);

// The story's buttons in declaration order: every screen's choices in turn,
// with "*" right after the opening's. The narrative panel comes after them.
std::vector<Control> controls(const story::Story &story);

// The button with this control name, or nullptr: for tests and tools that
// name buttons (a front-end knows its buttons by their place).
const Control *findControl(std::span<const Control> roster, std::string_view name);

// ---- Captions too long for their button --------------------------------
// A long caption is drawn in a smaller size of the window's font rather than
// cut off (only the long GAME OVER captions need it). No caption shrinks
// below 4/7 of the full size: 8 pixels of 14, 9 of a 16-pixel cell.
inline constexpr int kSmallestCaptionScale[] = {4, 7};

// The largest whole size from `fullSize` down to the smallest allowed at
// which `widthAt(size)`, the caption's drawn width measured by the window,
// fits in `room` pixels; the smallest when none does.
template <class WidthAt>
int fittedCaptionSize(int fullSize, int room, WidthAt widthAt)
{
    const int smallest = fullSize * kSmallestCaptionScale[0] / kSmallestCaptionScale[1];
    int size = fullSize;
    while (size > smallest && widthAt(size) > room)
        --size;
    return size;
}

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
inline Rect placeOf(const Control &control)
{
    return control.isNotes() ? kNotesPlace : slotPlace(control.choice->slot);
}

} // namespace quellmark
