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
    TForm1();

    // Runs before the window is first shown: the opening screen.
    void FormCreate();
    int notePage() const { return engine_.notePage(); }

private:
    void addControls();

    // GameView
    void clearNarrative() override;
    void appendParagraph(std::string_view text) override;
    void setButtonCaption(ControlIndex button, std::string_view caption) override;
    void setButtonVisible(ControlIndex button, bool visible) override;
    void showMessage(std::string_view text) override;

    ScreenEngine engine_;
};

// The main window, once start-up has created it.
extern TForm1 *Form1;

} // namespace quellmark
