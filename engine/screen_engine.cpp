#include "engine/screen_engine.h"

namespace quellmark {

namespace {

void showScreen(GameView &view, const story::Screen &screen, bool visible)
{
    for (const story::Choice &choice : screen.choices)
        view.setButtonVisible(choice.name, visible);
}

void writeNarrative(GameView &view, const story::Narrative &text)
{
    view.clearNarrative();
    for (std::size_t i = 0; i < text.size(); ++i)
        view.appendParagraph(text[i]);
}

} // namespace

void ScreenEngine::enterOpening()
{
    notePage_ = 1;
    writeNarrative(view_, story::kOpeningNarrative);
}

Outcome ScreenEngine::press(const Control &control)
{
    if (control.isNotes()) {
        showNotes();
        return Outcome::SameScreen;
    }
    if (control.isRestart()) {
        restart();
        return Outcome::NewNarrative;
    }
    return run(*control.choice, *control.screen);
}

void ScreenEngine::showNotes()
{
    const std::string_view page = story::notePage(notePage_);
    if (!page.empty())
        view_.showMessage(page);
}

void ScreenEngine::restart()
{
    if (view_.buttonCaption(story::kGameOverButton) != story::kGameOverCaption)
        view_.setButtonCaption(story::kGameOverButton, story::kGameOverCaption);
    enterOpening();
    view_.setButtonVisible(story::kGameOverButton, false);
    showScreen(view_, story::kOpening, true);
}

Outcome ScreenEngine::run(const story::Choice &choice, const story::Screen &owner)
{
    const story::Click &click = choice.click;
    if (click.isDeadEnd()) {
        view_.showMessage(click.message);
        return Outcome::SameScreen;
    }

    if (click.notePage != story::kKeepNotePage)
        notePage_ = click.notePage;

    writeNarrative(view_, click.text);

    if (!click.gameOverCaption.empty())
        view_.setButtonCaption(story::kGameOverButton, click.gameOverCaption);

    switch (click.swap) {
    case story::Swap::Screens:
        showScreen(view_, owner, false);
        showScreen(view_, *click.target, true);
        break;
    case story::Swap::HideClickedOnly:
        view_.setButtonVisible(choice.name, false);
        break;
    case story::Swap::ShowClickedOnly:
        view_.setButtonVisible(choice.name, true);
        break;
    }
    return Outcome::NewNarrative;
}

} // namespace quellmark
