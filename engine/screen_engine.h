// The screen engine: runs the steps of a click's script against the window,
// and says what every front-end does after it. The game's whole state is the
// window's narrative and visible buttons, the game-over caption in force and
// NotePage, the notes page that "*" shows.
#pragma once

#include "engine/controls.h"
#include "engine/game_view.h"
#include "story/story.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quellmark {

// What follows a click or start-up, the same in every edition, and in this
// order. After a click that wrote a new narrative (a transition, the
// restart, and the two scripts that keep their screen), and at start-up,
// the new narrative is read out to screen readers first, and then the
// keyboard goes on from the top choice of the screen now shown, so that it
// is never left on a button that has gone. The order is the one screen
// readers need: they speak a focus change at once and queue nothing behind
// it, while an announcement made first is spoken whole and the focused
// choice named after it (Orca and NVDA alike); the other way round the
// player hears the choice, then the story that explains it. A dead end and
// "*" only open a box: the focus stays where it was and nothing new is read.
struct AfterClick {
    std::string announcement;             // empty: nothing is read out
    std::optional<ControlIndex> focus;    // the button that takes the focus

    bool operator==(const AfterClick &) const = default;
};

class ScreenEngine {
public:
    // Runs `story` in `view`; both must outlive the engine. Throws BadStory
    // (engine/story_faults.h) for a story it cannot play.
    ScreenEngine(const story::Story &story, GameView &view);
    ScreenEngine(const ScreenEngine &) = delete;
    ScreenEngine &operator=(const ScreenEngine &) = delete;

    // The window's buttons for this story, as every front-end builds them.
    std::span<const Control> controls() const { return controls_; }

    // Start-up (FormCreate), once the window has built the roster's
    // buttons: the opening narrative and its notes page; then, as after a
    // click, the opening is read out and the top choice takes the focus.
    AfterClick start();

    // A click on the roster's button `button`: a choice's script (each
    // button's handler, Button1Var1PolClick and the rest), the notes
    // (Button5Click) or the restart (ButtonGameOverClick), and its follow-up
    // (AfterClick), both carried out on the view.
    AfterClick press(ControlIndex button);

    int notePage() const { return notePage_; }
    // The visible choice in the topmost slot ("*" is no choice), if any.
    std::optional<ControlIndex> topChoice() const;

private:
    // The way into the opening screen shared by start-up and the restart:
    // NotePage 1 and the opening narrative. Touches no button.
    void enterOpening();
    AfterClick run(ControlIndex button, const story::Choice &choice, const story::Screen &owner);
    void showNotes();
    AfterClick restart();
    void showScreen(const story::Screen &screen, bool visible);
    void setVisible(ControlIndex button, bool visible);
    void setGameOverCaption(std::string_view caption);
    void writeNarrative(const story::Narrative &text);
    AfterClick newNarrative() const { return {shown_.spoken, topChoice()}; }
    AfterClick follow(AfterClick after);

    const story::Story &story_;
    GameView &view_;
    std::vector<Control> controls_;
    std::vector<bool> visible_;               // as last written to the view
    ControlIndex restartButton_ = 0;
    std::string_view gameOverCaption_;        // the caption in force
    NarrativeText shown_;                     // the narrative last written
    int notePage_ = 0;
};

} // namespace quellmark
