#include "engine/story_faults.h"

#include "engine/controls.h"

#include <algorithm>
#include <set>

namespace quellmark {

namespace {

constexpr int kSlots = 7;

std::string named(const story::Screen &screen)
{
    return std::string("screen ") + std::string(screen.name);
}

bool contains(std::span<const story::Screen *const> screens, const story::Screen *screen)
{
    return std::find(screens.begin(), screens.end(), screen) != screens.end();
}

} // namespace

std::vector<std::string> storyFaults(const story::Story &story)
{
    std::vector<std::string> faults;
    if (!story.opening || !contains(story.screens, story.opening))
        faults.emplace_back("the opening screen is not among the story's screens");
    if (!story.gameOver || !contains(story.screens, story.gameOver))
        faults.emplace_back("the game-over screen is not among the story's screens");
    else if (story.gameOver->choices.size() != 1)
        faults.push_back(named(*story.gameOver) + std::string(" has ") + std::to_string(story.gameOver->choices.size())
                         + " buttons instead of the one restart");

    std::set<std::string_view> names{kNotesButton};
    for (const story::Screen *screen : story.screens) {
        std::set<int> slots;
        for (const story::Choice &choice : screen->choices) {
            const std::string button = named(*screen) + std::string(", button ") + std::string(choice.name);
            if (!names.insert(choice.name).second)
                faults.push_back(button + ": another button has this name");
            if (choice.slot < 1 || choice.slot > kSlots)
                faults.push_back(button + std::string(": slot ") + std::to_string(choice.slot) + " is not one of 1.."
                                 + std::to_string(kSlots));
            else if (!slots.insert(choice.slot).second)
                faults.push_back(button + std::string(": slot ") + std::to_string(choice.slot) + " is taken twice");
            const story::Click &click = choice.click;
            if (screen != story.gameOver && !click.isDeadEnd() && !contains(story.screens, click.target))
                faults.push_back(button + ": leads to "
                                 + (click.target ? named(*click.target) + ", which is not in the story"
                                                 : std::string("no screen")));
        }
    }
    return faults;
}

namespace {

std::string faultList(const std::vector<std::string> &faults)
{
    std::string text = "the story cannot be played:";
    for (const std::string &fault : faults)
        text += "\n  " + fault;
    return text;
}

} // namespace

BadStory::BadStory(const std::vector<std::string> &faults) : std::invalid_argument(faultList(faults)) {}

} // namespace quellmark
