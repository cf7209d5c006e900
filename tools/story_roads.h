// The story's roads as a player walks them, read from the story tables alone:
// from the opening to every ending, few and short, and together clicking every
// button that leads on at least once.
//
// What a click changes (the buttons shown, the notes page "*" opens, the
// caption on the game-over button and the narrative) is what the screen
// engine makes of it: each scene is the engine's, played from start-up.
#pragma once

#include "story/story.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quellmark::tools {

// A choice button with the screen that declares it, and its place among all
// the story's choice buttons (every screen's in turn, in declaration order).
struct Button {
    std::size_t index;
    const story::Screen *screen;
    const story::Choice *choice;
};

// What the player has before him between two clicks.
struct Scene {
    std::vector<Button> shown;            // in declaration order
    int notePage;                         // what "*" opens: the story's page, if it has one
    std::string gameOverCaption;          // on the restart button
    std::vector<std::string> narrative;   // as last written, a paragraph each
    // The buttons clicked from start-up to come here (their places among the
    // story's buttons): not part of what the player sees.
    std::vector<std::size_t> clicks;
};

bool operator==(const Scene &a, const Scene &b);

struct Step {
    Button clicked;
    Scene after;
};

// The road's end is the last step's scene: the game-over screen, or a scene
// where no click changes anything any more (the epilogue, once read).
struct Road {
    Scene opening;
    std::vector<Step> steps;
    bool gameOver;

    const Scene &end() const { return steps.empty() ? opening : steps.back().after; }
};

// The story's choice buttons, in declaration order.
std::vector<Button> storyButtons(const story::Story &story);

// Start-up: the opening's buttons, its notes page and narrative.
Scene openingScene(const story::Story &story);

// A click on `button`, one of `scene.shown`: a dead end leaves the scene as it
// is; the restart is not a click of the story and is never made here.
Scene afterClick(const story::Story &story, const Scene &scene, const Button &button);

// The roads: the shortest road to each click that ends the game (into GAME
// OVER, or the epilogue's last), each bent to take the buttons no other road
// takes where that adds the fewest clicks; a road more only for a button no
// road can take without losing another. Sorted as a player would come upon
// them trying the buttons from the top.
std::vector<Road> storyRoads(const story::Story &story);

} // namespace quellmark::tools
