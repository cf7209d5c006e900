/*
 * Plays a story by writing to a view it never reads back: visible_, gameOverCaption_ and shown_
 * mirror what was written. The constructor checks the story but writes nothing, so start() has to
 * put up the opening before any press. A press opens the notes, restarts or runs a choice's
 * script, and only when those writes are done does follow() send the announcement and the focus.
 */
#include "engine/screen_engine.h"

#include "engine/spoken.h"
#include "engine/story_faults.h"

#include <algorithm>

namespace quellmark {

namespace {

// story_ is the first member, so this throws before controls_ is built from a faulty story. The
// code below relies on the check, for one restart button and for targets that exist.
const story::Story &checked(const story::Story &story)
{
    if (const std::vector<std::string> faults = storyFaults(story); !faults.empty())
        throw BadStory(faults);
    return story;
}

} // namespace

ScreenEngine::ScreenEngine(const story::Story &story, GameView &view)
    : story_(checked(story)), view_(view), controls_(quellmark::controls(story))
{
    // The check leaves exactly one restart button, so restartButton_ is always set here.
    for (ControlIndex i = 0; i < controls_.size(); ++i) {
        visible_.push_back(controls_[i].visibleAtStart);
        if (controls_[i].isRestart()) {
            restartButton_ = i;
            gameOverCaption_ = controls_[i].caption;
        }
    }
}

void ScreenEngine::enterOpening()
{
    notePage_ = story_.openingNotePage;
    writeNarrative(story_.openingNarrative);
}

AfterClick ScreenEngine::start()
{
    enterOpening();
    return follow(newNarrative());
}

AfterClick ScreenEngine::press(ControlIndex button)
{
    const Control &control = controls_.at(button);
    if (control.isNotes()) {
        showNotes();
        return {};
    }
    if (control.isRestart())
        return follow(restart());
    return follow(run(button, *control.choice, *control.screen));
}

AfterClick ScreenEngine::follow(AfterClick after)
{
    if (!after.announcement.empty())
        view_.announce(after.announcement);
    if (after.focus)
        view_.moveFocus(*after.focus);
    return after;
}

std::optional<ControlIndex> ScreenEngine::topChoice() const
{
    // With visible choices in slots 3, 1 and 5 the one in slot 1 wins. Empty when no choice is
    // visible.
    std::optional<ControlIndex> top;
    for (ControlIndex i = 0; i < controls_.size(); ++i) {
        const Control &control = controls_[i];
        if (visible_[i] && !control.isNotes()
            && (!top || control.choice->slot < controls_[*top].choice->slot))
            top = i;
    }
    return top;
}

void ScreenEngine::showNotes()
{
    const std::string_view page = story_.notePage(notePage_);
    if (!page.empty())
        view_.showMessage(plainLines(page));
}

AfterClick ScreenEngine::restart()
{
    // Only the caption in force is compared: the button's own is written
    // back when a longer one was set, and left alone otherwise.
    setGameOverCaption(controls_[restartButton_].caption);
    enterOpening();
    // The game-over screen has no other choice, so hiding this one clears it.
    setVisible(restartButton_, false);
    showScreen(*story_.opening, true);
    return newNarrative();
}

AfterClick ScreenEngine::run(ControlIndex button, const story::Choice &choice, const story::Screen &owner)
{
    const story::Click &click = choice.click;
    // A dead end leaves before anything is written, so notes page, narrative and buttons stay as
    // they were.
    if (click.isDeadEnd()) {
        view_.showMessage(plainLines(click.message));
        return {};
    }

    if (click.notePage != story::kKeepNotePage)
        notePage_ = click.notePage;

    writeNarrative(click.text);

    // An empty caption keeps the one in force, which lasts until another click or the restart
    // changes it.
    if (!click.gameOverCaption.empty())
        setGameOverCaption(click.gameOverCaption);

    switch (click.swap) {
    case story::Swap::Screens:
        // Hiding comes first: should a click lead back to its own screen, the choices end up
        // visible.
        showScreen(owner, false);
        showScreen(*click.target, true);
        break;
    case story::Swap::HideClickedOnly:
        setVisible(button, false);
        break;
    case story::Swap::ShowClickedOnly:
        setVisible(button, true);
        break;
    }
    // Comes last because the top choice is read from visible_, which the swap has just changed.
    return newNarrative();
}

void ScreenEngine::showScreen(const story::Screen &screen, bool visible)
{
    for (const story::Choice &choice : screen.choices) {
        // Matched by address: the roster points at these same choices, so the search finds each
        // one.
        const auto control = std::find_if(controls_.begin(), controls_.end(),
                                          [&choice](const Control &c) { return c.choice == &choice; });
        setVisible(static_cast<ControlIndex>(control - controls_.begin()), visible);
    }
}

void ScreenEngine::setVisible(ControlIndex button, bool visible)
{
    visible_[button] = visible;
    view_.setButtonVisible(button, visible);
}

void ScreenEngine::setGameOverCaption(std::string_view caption)
{
    if (caption == gameOverCaption_)
        return;
    // Only a view is kept, so the caption's text must outlive the engine.
    gameOverCaption_ = caption;
    view_.setButtonCaption(restartButton_, caption, accessibleNameOf(caption));
}

void ScreenEngine::writeNarrative(const story::Narrative &text)
{
    shown_.paragraphs.clear();
    shown_.spoken.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        shown_.paragraphs.push_back(plainLines(text[i]));
        if (i > 0)
            shown_.spoken += '\n';
        shown_.spoken += spokenText(shown_.paragraphs.back());
    }
    view_.showNarrative(shown_);
}

} // namespace quellmark
