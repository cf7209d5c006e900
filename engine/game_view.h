// What a click's script may do to the window, seen from the game: the
// operations of the toolkit layer, in the game's own terms (UTF-8 text,
// buttons by their place in the roster). The game only writes to the window:
// what it needs to know again, the engine keeps itself.
#pragma once

#include "engine/controls.h"

#include <string_view>

namespace quellmark {

class GameView {
public:
    virtual ~GameView() = default;

    virtual void clearNarrative() = 0;
    virtual void appendParagraph(std::string_view text) = 0;
    virtual void setButtonCaption(ControlIndex button, std::string_view caption) = 0;
    virtual void setButtonVisible(ControlIndex button, bool visible) = 0;
    // Shows a modal message. A front-end whose boxes block returns when the
    // player has closed it; one that cannot block (a web page) may return at
    // once, as long as the window takes no input until the box is closed:
    // a message is always the last step of its script.
    virtual void showMessage(std::string_view text) = 0;
};

} // namespace quellmark
