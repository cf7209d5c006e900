/*
 * Flattens a story's screens into one list, where a button's index is the identity the engine and
 * its view share. Entries point at the story's own choices and screens, so the story must outlive
 * the list. Spoken names are worked out here once, as the list is built.
 */
#include "engine/controls.h"

#include "engine/spoken.h"

namespace quellmark {

std::string accessibleNameOf(std::string_view caption)
{
    std::string spoken = spokenText(caption);
    // "стену^" is spoken differently and returns its spoken form; "стену" comes back unchanged and
    // returns empty.
    return spoken == caption ? std::string() : spoken;
}

std::vector<Control> controls(const story::Story &story)
{
    std::vector<Control> all;
    for (const story::Screen *screen : story.screens) {
        const bool opening = screen == story.opening;
        for (const story::Choice &choice : screen->choices)
            all.push_back({choice.name, choice.caption, opening, &choice, screen, screen == story.gameOver,
                           accessibleNameOf(choice.caption), {}});
        // "*" is declared right after the opening's choices.
        if (opening)
            all.push_back({kNotesButton, kNotesCaption, true, nullptr, nullptr, false,
                           std::string(kNotesAccessibleName), kNotesToolTip});
    }
    return all;
}

const Control *findControl(std::span<const Control> roster, std::string_view name)
{
    for (const Control &control : roster) {
        if (control.name == name)
            return &control;
    }
    return nullptr;
}

} // namespace quellmark
