// The game's one window: the narrative panel, 118 choice buttons sharing
// seven slots, and the notes button "*". Every button's click is handed to
// the screen engine.
#pragma once

#include "engine/game_view.h"
#include "engine/screen_engine.h"
#include "qt/toolkit/form.h"

#include <string_view>

namespace quellmark {

class TForm1 : public toolkit::Form, private GameView {
public:
    // The window of the game's own story, or of `story` (a test's), on the
    // system's clock and box or on those of `platform`.
    explicit TForm1(const story::Story &story = story::theStory(), toolkit::Platform platform = {});

    // Runs before the window is first shown: the opening screen.
    void FormCreate();
    int notePage() const { return engine_.notePage(); }

private:
    void addControls();

    // GameView
    void showNarrative(const NarrativeText &narrative) override;
    void setButtonCaption(ControlIndex button, std::string_view caption, std::string_view accessibleName) override;
    void setButtonVisible(ControlIndex button, bool visible) override;
    void showMessage(std::string_view text) override;
    void announce(std::string_view spoken) override;
    void moveFocus(ControlIndex button) override;

    ScreenEngine engine_;
};

// The main window, once start-up has created it.
extern TForm1 *Form1;

} // namespace quellmark
