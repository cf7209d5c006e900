/*
 * Gathers the screens into one table, which screens() and theStory() hand on in its order, and
 * finds screens and buttons in it by name. The lookups scan from the front, so the first match
 * wins and a miss gives nullptr.
 */
#include "story/story.h"

namespace quellmark::story {

namespace {

// The restart is the game-over button's click; the engine runs it (engine/).
constexpr Choice kGameOverChoices[] = {
    {kGameOverButton, kGameOverSlot, kGameOverCaption, {}},
};

// The declaration order of the window's buttons: the halls come as 1, 3, 2,
// 4, 5 and the open cell door after the rammed walls, as they always have.
constexpr const Screen *kScreens[] = {
    &kOpening,        &kGameOver,       &kCellWake,       &kRamWalls,
    &kCellDoorOpen,   &kHall1,          &kHall3,          &kHall2,
    &kHall4,          &kHall5,          &kWell,           &kControlRoom,
    &kControlRoomTool, &kCameraFight,   &kBedFight,       &kChapter2Start,
    &kChapter2Plans,  &kChooseHero,     &kJeanStart,      &kJeanStoreDesk,
    &kJeanStore1,     &kJeanStore0,     &kJeanStore2,     &kJeanStore3,
    &kJeanStore4,     &kBranchesJoin,   &kVasyaCamera,    &kVasyaRoute,
    &kVasyaBunker1,   &kVasyaBunkerAsk, &kVasyaBunker2,   &kVasyaBunker3,
    &kChapter3Start,  &kChapter3Stage1, &kChapter3Stage2, &kChapter3Stage2End,
    &kChapter3End,    &kEpilogue,
};

} // namespace

// Constant-initialised, so it is ready before any dynamic initialiser can read it.
constinit const Screen kGameOver{kGameOverScreen, 0, kGameOverChoices};

std::span<const Screen *const> screens()
{
    return kScreens;
}

const Story &theStory()
{
    // Built on the first call and shared by reference from then on. openingNotePage is left out
    // here and keeps its default, 1.
    static const Story story{kScreens, &kOpening, kOpeningNarrative, &kGameOver, notePages()};
    return story;
}

const Screen *findScreen(std::string_view name)
{
    for (const Screen *screen : kScreens) {
        if (screen->name == name)
            return screen;
    }
    return nullptr;
}

const Choice *findChoice(std::string_view name, const Screen **owner)
{
    for (const Screen *screen : kScreens) {
        for (const Choice &choice : screen->choices) {
            if (choice.name == name) {
                // Written only on a hit: after a miss the caller's pointer still holds its old
                // value.
                if (owner)
                    *owner = screen;
                return &choice;
            }
        }
    }
    return nullptr;
}

const Choice *handlerLender(const Screen &screen, const Choice &choice)
{
    const std::string_view handler = choice.click.handler;
    // A script that names no handler, or names its own button, borrows nothing.
    if (handler.empty() || handler == choice.name)
        return nullptr;
    // Only this screen is searched: a choice "B" with handler "A" yields "A" if it stands on the
    // same screen, otherwise nullptr.
    for (const Choice &lender : screen.choices) {
        if (lender.name == handler)
            return &lender;
    }
    return nullptr;
}

} // namespace quellmark::story
