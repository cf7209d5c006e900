// The story as constant data: screens, their choice buttons and what each
// click does. Nothing here knows about widgets; the engine in engine/ runs it.
//
// All texts are UTF-8 and must be representable in Windows-1251.
// In narratives and captions "^" marks a footnote; the notes live on the
// numbered notes pages (story/notes).
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace quellmark::story {

using Paragraph = std::string_view;
using Paragraphs = std::span<const Paragraph>;

// A narrative is one to three runs of paragraphs, so that a passage shared
// by several scripts is written once and referenced by each of them.
struct Narrative {
    std::array<Paragraphs, 3> runs{};

    constexpr std::size_t size() const
    {
        return runs[0].size() + runs[1].size() + runs[2].size();
    }
    // The paragraph at 0-based index i.
    constexpr Paragraph operator[](std::size_t i) const
    {
        for (const Paragraphs &run : runs) {
            if (i < run.size())
                return run[i];
            i -= run.size();
        }
        return {};
    }
};

constexpr Narrative narrative(Paragraphs first, Paragraphs second = {}, Paragraphs third = {})
{
    return Narrative{{first, second, third}};
}

// NotePage value that means "leave the page in force as it is".
inline constexpr int kKeepNotePage = -1;

// How a transition swaps the visible buttons.
enum class Swap {
    Screens,          // hide the screen being left, show the target's buttons
    HideClickedOnly,  // hide only the clicked button; the screen goes on
    ShowClickedOnly,  // show the clicked (visible) button; only the text changes
};

struct Screen;

// What one click does. A dead end shows `message` and nothing else;
// a transition writes NotePage (unless kKeepNotePage), replaces the
// narrative and swaps the buttons.
struct Click {
    std::string_view message;
    const Screen *target = nullptr;     // screen entered by a transition
    int notePage = kKeepNotePage;
    Narrative text;
    std::string_view gameOverCaption;   // set on ButtonGameOver when non-empty
    Swap swap = Swap::Screens;
    // The button whose handler this script is, when two buttons share one
    // handler; empty when the script is its own button's alone.
    std::string_view handler;

    constexpr bool isDeadEnd() const { return !message.empty(); }
};

constexpr Click deadEnd(std::string_view message)
{
    Click click;
    click.message = message;
    return click;
}

constexpr Click transition(const Screen &target, int notePage, Narrative text)
{
    Click click;
    click.target = &target;
    click.notePage = notePage;
    click.text = text;
    return click;
}

// The one transition that also sets a longer caption on the game-over button.
constexpr Click withGameOverCaption(Click click, std::string_view caption)
{
    click.gameOverCaption = caption;
    return click;
}

// A transition that leaves the other buttons of its screen as they are:
// HideClickedOnly removes just the clicked button, ShowClickedOnly only
// rewrites the narrative under a button that stays where it is.
constexpr Click withSwap(Click click, Swap swap)
{
    click.swap = swap;
    return click;
}

// A script that two buttons run: the handler of button `handler`.
constexpr Click sharedHandler(std::string_view handler, Click click)
{
    click.handler = handler;
    return click;
}

// A choice button: its control name, its slot (1..7), its caption and its click.
struct Choice {
    std::string_view name;
    int slot;
    std::string_view caption;
    Click click;
};

// A named screen: the choice buttons visible on it, in declaration order.
struct Screen {
    std::string_view name;
    int chapter;                    // 1..3; 0 for the game-over screen
    std::span<const Choice> choices;
};

// ---- The game-over screen and its restart ------------------------------
inline constexpr std::string_view kGameOverCaption = "GAME OVER";
inline constexpr std::string_view kGameOverButton = "ButtonGameOver";
inline constexpr std::string_view kGameOverScreen = "GameOver";
inline constexpr int kGameOverSlot = 4;

// ---- The screens of every chapter --------------------------------------
// Chapter one (story/chapter1)
extern const Screen kOpening, kCellWake, kCellDoorOpen;
extern const Screen kRamWalls, kWell, kControlRoom, kControlRoomTool;
extern const Screen kHall1, kHall2, kHall3, kHall4, kHall5;
extern const Screen kCameraFight, kBedFight;
// Chapter two (story/chapter2)
extern const Screen kChapter2Start, kChapter2Plans, kChooseHero;
extern const Screen kJeanStart, kJeanStoreDesk, kJeanStore1, kJeanStore0;
extern const Screen kJeanStore2, kJeanStore3, kJeanStore4;
extern const Screen kVasyaCamera, kVasyaRoute, kVasyaBunker1, kVasyaBunkerAsk;
extern const Screen kVasyaBunker2, kVasyaBunker3;
// Chapter three (story/chapter3)
extern const Screen kBranchesJoin, kChapter3Start, kChapter3Stage1, kChapter3Stage2;
extern const Screen kChapter3Stage2End, kChapter3End, kEpilogue;
// The end of every lost road (story/story.cpp)
extern const Screen kGameOver;

// The opening narrative, written at start-up and by every restart.
extern const Narrative kOpeningNarrative;

// The 38 screens in the window's declaration order of their buttons.
std::span<const Screen *const> screens();

// The screen with this name, or nullptr.
const Screen *findScreen(std::string_view name);

// The choice button with this control name, or nullptr; `owner` receives its screen.
const Choice *findChoice(std::string_view name, const Screen **owner = nullptr);

// A button with no handler of its own runs the handler of another button of
// its screen (ButtonVasyaStartCamera3 runs ButtonVasyaStartCamera1Click):
// that button, or nullptr.
const Choice *handlerLender(const Screen &screen, const Choice &choice);

// ---- Notes pages (story/notes) -----------------------------------------
inline constexpr int kNotePageCount = 18;

// Notes page 1..18: "ПРИМЕЧАНИЯ:" and its numbered notes, lines separated
// by a single carriage return. Any other number gives an empty text.
std::string_view notePage(int page);

// The eighteen pages, page 1 first.
std::span<const std::string_view> notePages();

// ---- A whole story, as the engine runs it ------------------------------
struct Story {
    // Every screen, in the declaration order of the window's buttons.
    std::span<const Screen *const> screens;
    const Screen *opening;          // entered at start-up and by the restart
    Narrative openingNarrative;
    const Screen *gameOver;         // where lost roads end: one button, the restart
    std::span<const std::string_view> notePages;   // page n is notePages[n - 1]
    int openingNotePage = 1;        // in force at start-up and after the restart

    // Notes page `page`; empty for 0 and for any number without a page.
    constexpr std::string_view notePage(int page) const
    {
        if (page < 1 || static_cast<std::size_t>(page) > notePages.size())
            return {};
        return notePages[static_cast<std::size_t>(page - 1)];
    }
};

// The game's own story: the screens above and their notes.
const Story &theStory();

} // namespace quellmark::story
