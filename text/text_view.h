// The game's window drawn as text: the engine writes to it as to every
// edition's window, and it keeps its own record of what it was told (the
// narrative, each button's caption and visibility) to draw the screen from.
// It decides nothing about the game: what a click does, and what follows
// it, is the engine's.
#pragma once

#include "engine/game_view.h"
#include "text/console.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quellmark::text {

class TextView : public GameView {
public:
    // Every button of `roster` as the window creates it, before start-up.
    void build(std::span<const Control> roster);

    // What the engine has written since the last look, taken once.
    struct News {
        bool narrative = false;              // a narrative to show
        std::vector<std::string> messages;   // boxes to show, in order
        bool anything = false;               // any write at all, buttons included
    };
    News takeNews();

    // The visible choices, top slot first, and the notes button.
    std::vector<ControlIndex> choices() const;
    std::optional<ControlIndex> notesButton() const;
    int slotOf(ControlIndex button) const { return roster_[button].choice->slot; }
    const std::string &caption(ControlIndex button) const { return buttons_.at(button).caption; }

    // The narrative, a paragraph to a block; the choices, each numbered by
    // its slot, with «*» after them; a box headed with the game's title.
    void drawNarrative(Console &console) const;
    void drawChoices(Console &console) const;
    void drawMessage(Console &console, std::string_view text) const;

private:
    // GameView
    void showNarrative(const NarrativeText &narrative) override;
    void setButtonCaption(ControlIndex button, std::string_view caption, std::string_view accessibleName) override;
    void setButtonVisible(ControlIndex button, bool visible) override;
    void showMessage(std::string_view text) override;
    void announce(std::string_view spoken) override;
    void moveFocus(ControlIndex button) override;

    struct Button {
        std::string caption;
        bool visible;
    };
    std::span<const Control> roster_;
    std::vector<Button> buttons_;
    std::vector<std::string> narrative_;
    News news_;
};

} // namespace quellmark::text
