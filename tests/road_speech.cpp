// Prints what a screen reader must say along a road through the game, from
// the story's own tables, for tests/orca_road.sh. One line each, tab
// separated, text with its line breaks as spaces:
//   narrative TEXT   the story of the screen, whole
//   focus NAME       the choice that takes the keyboard focus
//   press NAME       the button the player presses next (by its accessible name)
//   message TEXT     the box it opens (a dead end, "*")
//   panel NAME       the story panel, last, reached with Tab
//
// usage: road_speech BUTTON...   (control names, as Button1 or Button5)
#include "tests/story_walk.h"

#include <cstdio>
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

void sayNarrative(const tests::Game &game)
{
    std::string text;
    for (const std::string &paragraph : game.view.narrative())
        text += paragraph + "\n";
    say("narrative", text);
}

// After a screen changes, the keyboard is on its top choice.
void sayTopChoice(const tests::Game &game)
{
    const story::Choice *top = nullptr;
    for (const std::string &name : game.view.visibleButtons()) {
        const story::Choice *choice = story::findChoice(name);
        if (!top || choice->slot < top->slot)
            top = choice;
    }
    say("focus", game.view.buttonCaption(top->name));
}

} // namespace

int main(int argc, char **argv)
{
    tests::Game game;
    sayNarrative(game);
    sayTopChoice(game);
    for (int i = 1; i < argc; ++i) {
        const Control *control = findControl(argv[i]);
        if (!control || (!control->isNotes() && !game.state().visible.at(argv[i]))) {
            std::fprintf(stderr, "road_speech: %s is no visible button here\n", argv[i]);
            return 2;
        }
        const std::string name(control->isNotes() ? kNotesAccessibleName
                                                  : game.view.buttonCaption(control->name));
        const std::size_t messages = game.view.messages.size();
        const Outcome outcome = game.engine.press(*control);
        say("press", name);
        if (game.view.messages.size() > messages)
            say("message", game.view.messages.back());
        if (outcome == Outcome::NewNarrative) {
            sayNarrative(game);
            if (!control->isNotes() && !game.state().visible.at(argv[i]))
                sayTopChoice(game);
        }
    }
    say("panel", kNarrativeAccessibleName);
    return 0;
}
