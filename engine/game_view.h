// What a click's script and its follow-up do to the window, seen from the
// game: the operations every edition's window carries out, in the game's own
// terms (UTF-8 text, buttons by their place in the roster). The engine
// decides all of it, what is seen and what is heard; a window only shows it.
// The game only writes to the window: what it needs to know again, the
// engine keeps itself.
#pragma once

#include "engine/controls.h"

#include <string>
#include <string_view>
#include <vector>

namespace quellmark {

// A narrative as the window shows it and as a screen reader reads it out.
struct NarrativeText {
    // The paragraphs in order; a line break inside one is a plain "\n".
    std::vector<std::string> paragraphs;
    // The whole narrative in one piece, each footnote mark spoken as a word.
    std::string spoken;

    bool operator==(const NarrativeText &) const = default;
};

class GameView {
public:
    virtual ~GameView() = default;

    // The panel's text is replaced by `narrative`, shown from its top.
    virtual void showNarrative(const NarrativeText &narrative) = 0;
    // `accessibleName` is what a screen reader says for the caption; empty
    // when the caption reads as it is written.
    virtual void setButtonCaption(ControlIndex button, std::string_view caption,
                                  std::string_view accessibleName) = 0;
    virtual void setButtonVisible(ControlIndex button, bool visible) = 0;
    // Shows a modal message; line breaks are plain "\n". A front-end whose
    // boxes block returns when the player has closed it; one that cannot
    // block (a web page) may return at once, as long as the window takes no
    // input until the box is closed: a message is always the last step of
    // its script.
    virtual void showMessage(std::string_view text) = 0;

    // The follow-up of a click or of start-up, always in this order (see
    // AfterClick): first the new narrative is read out, then the keyboard
    // focus moves. A window not yet on screen does both when it first is.
    virtual void announce(std::string_view spoken) = 0;
    virtual void moveFocus(ControlIndex button) = 0;
};

} // namespace quellmark
