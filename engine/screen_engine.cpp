#include "engine/screen_engine.h"

#include <algorithm>

namespace quellmark {

ScreenEngine::ScreenEngine(const story::Story &story, GameView &view)
    : story_(story), view_(view), controls_(quellmark::controls(story))
{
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

AfterClick ScreenEngine::press(ControlIndex button)
{
    const Control &control = controls_.at(button);
    if (control.isNotes()) {
        showNotes();
        return {};
    }
    if (control.isRestart())
        return restart();
    return run(button, *control.choice, *control.screen);
}

std::optional<ControlIndex> ScreenEngine::topChoice() const
{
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
        view_.showMessage(page);
}

AfterClick ScreenEngine::restart()
{
    // Only the caption in force is compared: the button's own is written
    // back when a longer one was set, and left alone otherwise.
    setGameOverCaption(controls_[restartButton_].caption);
    enterOpening();
    setVisible(restartButton_, false);
    showScreen(*story_.opening, true);
    return newNarrative();
}

AfterClick ScreenEngine::run(ControlIndex button, const story::Choice &choice, const story::Screen &owner)
{
    const story::Click &click = choice.click;
    if (click.isDeadEnd()) {
        view_.showMessage(click.message);
        return {};
    }

    if (click.notePage != story::kKeepNotePage)
        notePage_ = click.notePage;

    writeNarrative(click.text);

    if (!click.gameOverCaption.empty())
        setGameOverCaption(click.gameOverCaption);

    switch (click.swap) {
    case story::Swap::Screens:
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
    return newNarrative();
}

void ScreenEngine::showScreen(const story::Screen &screen, bool visible)
{
    for (const story::Choice &choice : screen.choices) {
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
    gameOverCaption_ = caption;
    view_.setButtonCaption(restartButton_, caption);
}

void ScreenEngine::writeNarrative(const story::Narrative &text)
{
    view_.clearNarrative();
    for (std::size_t i = 0; i < text.size(); ++i)
        view_.appendParagraph(text[i]);
}

} // namespace quellmark
