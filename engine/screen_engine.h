// The screen engine: runs the steps of a click's script against the window.
// The game's whole state is the window's narrative and visible buttons plus
// NotePage, the notes page that "*" shows.
#pragma once

#include "engine/controls.h"
#include "engine/game_view.h"
#include "story/story.h"

namespace quellmark {

// What a click left behind, for the front-end: a new narrative is announced
// to screen readers, and the keyboard moves on to the new screen's top choice
// when the clicked button is gone.
enum class Outcome {
    SameScreen,     // a message, or nothing at all
    NewNarrative,   // the narrative was rewritten (and the buttons swapped)
};

class ScreenEngine {
public:
    explicit ScreenEngine(GameView &view) : view_(view) {}

    // The way into the opening screen shared by start-up (FormCreate) and the
    // restart: NotePage 1 and the opening narrative. Touches no button.
    void enterOpening();

    // A click on one of the window's buttons: a choice's script (each
    // button's handler, Button1Var1PolClick and the rest), the notes
    // (Button5Click) or the restart (ButtonGameOverClick).
    Outcome press(const Control &control);

    int notePage() const { return notePage_; }

private:
    Outcome run(const story::Choice &choice, const story::Screen &owner);
    void showNotes();
    void restart();

    GameView &view_;
    int notePage_ = 0;
};

} // namespace quellmark
