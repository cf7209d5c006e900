#include "engine/controls.h"

#include <vector>

namespace quellmark {

namespace {

std::vector<Control> declareControls()
{
    std::vector<Control> all;
    for (const story::Screen *screen : story::screens()) {
        for (const story::Choice &choice : screen->choices)
            all.push_back({choice.name, choice.caption, screen == &story::kOpening, &choice, screen});
        // "*" is declared right after the opening's four choices.
        if (screen == &story::kOpening)
            all.push_back({kNotesButton, kNotesCaption, true, nullptr, nullptr});
    }
    return all;
}

} // namespace

std::span<const Control> controls()
{
    static const std::vector<Control> all = declareControls();
    return all;
}

const Control *findControl(std::string_view name)
{
    for (const Control &control : controls()) {
        if (control.name == name)
            return &control;
    }
    return nullptr;
}

} // namespace quellmark
