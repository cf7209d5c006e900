// The screen engine: runs the steps of a click's script against the window.
// The game's whole state is the window's narrative and visible buttons plus
// NotePage, the notes page that "*" shows.
#pragma once

#include "app/game_view.h"
#include "story/story.h"

#include <string>
#include <string_view>

namespace quellmark {

class ScreenEngine {
public:
    explicit ScreenEngine(GameView &view) : view_(view) {}

    // The way into the opening screen shared by start-up and the restart:
    // NotePage 1 and the opening narrative. Touches no button.
    void enterOpening();

    // Runs the handler with this name ("Button2Click", "Button5Click", ...).
    // Returns false, doing nothing, when no such handler exists.
    bool runHandler(std::string_view handler);

    // The notes button: shows the page in force, if there is one.
    void showNotes();

    // The game-over button: back to the opening, exactly as start-up left it.
    void restart();

    int notePage() const { return notePage_; }

    // The handler a button's click runs: its name with "Click" appended,
    // unless the button borrows another button's handler.
    static std::string handlerOf(std::string_view button);

private:
    void run(const story::Choice &choice, const story::Screen &owner);

    GameView &view_;
    int notePage_ = 0;
};

} // namespace quellmark
