/*
 * Walks every screen and choice once and collects a line for each fault instead of stopping at the
 * first, so that BadStory can list them all in one message. Button names are compared across the
 * whole story, slots only within their own screen.
 */
#include "engine/story_faults.h"

#include "engine/controls.h"

#include <algorithm>
#include <utility>

namespace quellmark {

namespace {

constexpr int kSlots = 7;

std::string named(const story::Screen &screen)
{
    return std::string("screen ") + std::string(screen.name);
}

// A number as digits, for the messages below. (Not std::to_string,
// which would bring the C library's whole formatted output into the web
// edition's program for these few faults.)
std::string number(std::size_t value)
{
    std::string digits;
    // Digits come lowest first and go in at the front: 305 grows as "5", "05", "305". The loop
    // runs at least once, so 0 gives "0".
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + value % 10));
        value /= 10;
    } while (value > 0);
    return digits;
}

std::string number(int value)
{
    // Widened before the sign is turned, because the lowest int has no positive counterpart in
    // int.
    std::string digits = number(static_cast<std::size_t>(value < 0 ? -static_cast<long long>(value) : value));
    if (value < 0)
        digits.insert(digits.begin(), '-');
    return digits;
}

bool contains(std::span<const story::Screen *const> screens, const story::Screen *screen)
{
    // Compares addresses, so an equal copy of a screen does not count as the story's own.
    return std::find(screens.begin(), screens.end(), screen) != screens.end();
}

} // namespace

std::vector<std::string> storyFaults(const story::Story &story)
{
    std::vector<std::string> faults;
    if (!story.opening || !contains(story.screens, story.opening))
        faults.emplace_back("the opening screen is not among the story's screens");
    // The null test stands first, so the button count below is read only from a screen that
    // exists.
    if (!story.gameOver || !contains(story.screens, story.gameOver))
        faults.emplace_back("the game-over screen is not among the story's screens");
    else if (story.gameOver->choices.size() != 1)
        faults.push_back(named(*story.gameOver) + std::string(" has ") + number(story.gameOver->choices.size())
                         + " buttons instead of the one restart");

    // A story has a hundred-odd buttons: plain lists are enough (and keep
    // the web edition's program small).
    std::vector<std::string_view> names{kNotesButton};
    // names starts with the notes button, so a choice called "Button5" is reported as well.
    for (const story::Screen *screen : story.screens) {
        // One entry more than there are slots, so that 1..7 index it directly; entry 0 stays
        // unused.
        bool slotTaken[kSlots + 1] = {};
        for (const story::Choice &choice : screen->choices) {
            const std::string button = named(*screen) + std::string(", button ") + std::string(choice.name);
            if (std::find(names.begin(), names.end(), choice.name) != names.end())
                faults.push_back(button + ": another button has this name");
            names.push_back(choice.name);
            // The range is tested before the slot is used as an index. exchange returns the old
            // mark: the first button in slot 4 passes and sets it, the second is reported.
            if (choice.slot < 1 || choice.slot > kSlots)
                faults.push_back(button + std::string(": slot ") + number(choice.slot) + " is not one of 1.."
                                 + number(kSlots));
            else if (std::exchange(slotTaken[choice.slot], true))
                faults.push_back(button + std::string(": slot ") + number(choice.slot) + " is taken twice");
            const story::Click &click = choice.click;
            // The game-over button is exempt because the engine restarts on it and never follows
            // its target. Any other click that is no dead end needs a target in the story, even if
            // its swap keeps the screen.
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
    // Each fault goes on a line of its own, indented by two spaces.
    std::string text = "the story cannot be played:";
    for (const std::string &fault : faults)
        text += "\n  " + fault;
    return text;
}

} // namespace

BadStory::BadStory(const std::vector<std::string> &faults) : std::invalid_argument(faultList(faults)) {}

} // namespace quellmark
