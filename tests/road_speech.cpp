// Prints what a screen reader must say along a road through the game, from
// the story's own tables, for tests/orca_road.sh. One line each, tab
// separated, text with its line breaks as spaces, narratives and captions
// with their footnote marks spoken (engine/spoken.h):
//   notes TEXT       what "*" says of itself after its name (its description), first
//   narrative TEXT   the story of the screen, whole
//   focus NAME       the choice that takes the keyboard focus
//   press NAME       the button the player presses next (by its accessible name)
//   message TEXT     the box it opens (a dead end, "*")
//   panel NAME       the story panel, last, reached with Tab
//
// usage: road_speech BUTTON...   (control names, as Button1 or Button5)
#include "tests/story_walk.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

using namespace quellmark;

namespace {

void say(std::string_view kind, std::string_view text)
{
    std::string line;
    for (char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (space && (line.empty() || line.back() == ' '))
            continue;
        line += space ? ' ' : c;
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    std::printf("%.*s\t%s\n", int(kind.size()), kind.data(), line.c_str());
}

// The choice that takes the keyboard focus, by the name it has now.
void sayFocus(const tests::Game &game, ControlIndex button)
{
    const std::string &name = game.view.accessibleName(button);
    say("focus", name.empty() ? game.view.caption(button) : name);
}

} // namespace

int main(int argc, char **argv)
{
    tests::Game game;
    say("notes", kNotesToolTip);
    // The window comes up with the opening read out and the keyboard on its
    // top choice.
    say("narrative", game.startup.announcement);
    if (game.startup.focus)
        sayFocus(game, *game.startup.focus);
    for (int i = 1; i < argc; ++i) {
        const Control *control = findControl(game.engine.controls(), argv[i]);
        const ControlIndex index = game.indexOf(control ? argv[i] : kNotesButton);
        if (!control || (!control->isNotes() && !game.view.isVisible(index))) {
            std::fprintf(stderr, "road_speech: %s is no visible button here\n", argv[i]);
            return 2;
        }
        const std::string name = game.view.accessibleName(index).empty() ? game.view.caption(index)
                                                                         : game.view.accessibleName(index);
        const std::size_t messages = game.view.messages.size();
        const AfterClick after = game.engine.press(index);
        say("press", name);
        if (game.view.messages.size() > messages)
            say("message", game.view.messages.back());
        // The new story first, then the choice that takes the focus, if the
        // focus moves at all (a screen reader names a button as it gets it).
        if (!after.announcement.empty())
            say("narrative", after.announcement);
        if (after.focus && *after.focus != index)
            sayFocus(game, *after.focus);
    }
    say("panel", kNarrativeAccessibleName);
    return 0;
}
