/*
 * Turns a handler name into changes on a GameView. runHandler sends the notes and restart names to
 * their own methods; for other names it strips the suffix, looks up the choice and its screen, and
 * passes both to run. The current notes page is the engine's only state of its own; narrative,
 * captions and visibility live in the view.
 */
#include "app/screen_engine.h"

namespace quellmark {

namespace {

constexpr std::string_view kClickSuffix = "Click";
constexpr std::string_view kNotesHandler = "Button5Click";
constexpr std::string_view kRestartHandler = "ButtonGameOverClick";

void showScreen(GameView &view, const story::Screen &screen, bool visible)
{
    for (const story::Choice &choice : screen.choices)
        view.setButtonVisible(choice.name, visible);
}

} // namespace

std::string ScreenEngine::handlerOf(std::string_view button)
{
    const story::Choice *choice = story::findChoice(button);
    // Borrowing is followed one step only, so the lender must own its handler: runHandler refuses
    // the name of a choice that borrows.
    std::string handler(choice && !choice->click.sameHandlerAs.empty()
                            ? choice->click.sameHandlerAs
                            : button);
    handler += kClickSuffix;
    return handler;
}

void ScreenEngine::enterOpening()
{
    notePage_ = 1;
    view_.clearNarrative();
    const story::Narrative &opening = story::kOpeningNarrative;
    for (std::size_t i = 0; i < opening.size(); ++i)
        view_.appendParagraph(opening[i]);
}

bool ScreenEngine::runHandler(std::string_view handler)
{
    if (handler == kNotesHandler) {
        showNotes();
        return true;
    }
    if (handler == kRestartHandler) {
        restart();
        return true;
    }
    // The size test also rejects a bare "Click", which would leave an empty button name;
    // "Button2Click" yields "Button2".
    if (handler.size() <= kClickSuffix.size() || !handler.ends_with(kClickSuffix))
        return false;
    const std::string_view button = handler.substr(0, handler.size() - kClickSuffix.size());
    const story::Screen *owner = nullptr;
    const story::Choice *choice = story::findChoice(button, &owner);
    // A borrowed handler is not a handler of its own.
    if (!choice || !choice->click.sameHandlerAs.empty())
        return false;
    run(*choice, *owner);
    return true;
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
    // Only the game-over button and the opening's choices change visibility here, so buttons of
    // other screens must already be hidden.
    enterOpening();
    view_.setButtonVisible(story::kGameOverButton, false);
    showScreen(view_, story::kOpening, true);
}

void ScreenEngine::run(const story::Choice &choice, const story::Screen &owner)
{
    const story::Click &click = choice.click;
    // A dead end returns before any change, so page, narrative and buttons stay as they were.
    if (click.isDeadEnd()) {
        view_.showMessage(click.message);
        return;
    }

    if (click.notePage != story::kKeepNotePage)
        notePage_ = click.notePage;

    view_.clearNarrative();
    for (std::size_t i = 0; i < click.text.size(); ++i)
        view_.appendParagraph(click.text[i]);

    if (!click.gameOverCaption.empty())
        view_.setButtonCaption(story::kGameOverButton, click.gameOverCaption);

    switch (click.swap) {
    case story::Swap::Screens:
        // Hiding comes first so that a target equal to the owner ends up visible. An unknown
        // target leaves the owner's choices hidden.
        showScreen(view_, owner, false);
        if (const story::Screen *target = story::findScreen(click.target))
            showScreen(view_, *target, true);
        break;
    case story::Swap::HideClickedOnly:
        view_.setButtonVisible(choice.name, false);
        break;
    case story::Swap::ShowClickedOnly:
        view_.setButtonVisible(choice.name, true);
        break;
    }
}

} // namespace quellmark
