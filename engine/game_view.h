// What a click's script may do to the window, seen from the game: the
// operations of the toolkit layer, in the game's own terms (UTF-8 text,
// controls named as the window declares them).
#pragma once

#include <string>
#include <string_view>

namespace quellmark {

class GameView {
public:
    virtual ~GameView() = default;

    virtual void clearNarrative() = 0;
    virtual void appendParagraph(std::string_view text) = 0;
    virtual std::string buttonCaption(std::string_view button) const = 0;
    virtual void setButtonCaption(std::string_view button, std::string_view caption) = 0;
    virtual void setButtonVisible(std::string_view button, bool visible) = 0;
    // Shows a modal message. A front-end whose boxes block returns when the
    // player has closed it; one that cannot block (a web page) may return at
    // once, as long as the window takes no input until the box is closed:
    // a message is always the last step of its script.
    virtual void showMessage(std::string_view text) = 0;
};

} // namespace quellmark
