// What makes a story unplayable, found before the first click rather than
// as a crash in the middle of a road.
#pragma once

#include "story/story.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace quellmark {

// One line for each fault of `story`: a screen a click leads to that is not
// among its screens, a slot outside 1..7, two visible buttons in one slot of
// a screen, two buttons of one name, an opening or game-over screen missing,
// a game-over screen without exactly one button (the restart). Empty for a
// story the engine can play.
std::vector<std::string> storyFaults(const story::Story &story);

// Thrown by the engine for a story with faults; what() names each of them.
class BadStory : public std::invalid_argument {
public:
    explicit BadStory(const std::vector<std::string> &faults);
};

} // namespace quellmark
