// The game's one window on Windows: the narrative panel (a read-only
// multi-line edit), 118 choice buttons sharing seven slots and "*", all
// standard controls. Every button's click goes to the screen engine.
#pragma once

#include "engine/controls.h"
#include "engine/game_view.h"
#include "engine/input_judge.h"
#include "engine/screen_engine.h"
#include "windows/platform.h"

#include <windows.h>

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quellmark::windows {

class GameWindow : private GameView {
public:
    // The window with the opening screen of `story` (the game's own, or a
    // test's), not yet shown, on the system's input clock, box and screen
    // reader services or on those of `platform`. `owner` holds the task-bar
    // button (or is null); `endsProgram` makes closing the window end the
    // message loop with exit code 0. Should Windows refuse to make the
    // window, handle() is null and creationError() says why.
    GameWindow(HWND owner, bool endsProgram, const story::Story &story = story::theStory(),
               Platform platform = {});
    ~GameWindow() override;
    GameWindow(const GameWindow &) = delete;
    GameWindow &operator=(const GameWindow &) = delete;

    HWND handle() const { return hwnd_; }
    DWORD creationError() const { return creationError_; }
    HWND narrativePanel() const { return narrative_; }
    // The window's buttons, in the roster's order.
    std::span<const Control> controls() const { return engine_.controls(); }
    HWND button(ControlIndex index) const { return buttons_.at(index); }
    int notePage() const { return engine_.notePage(); }
    unsigned dpi() const { return dpi_; }
    HFONT font() const { return font_; }
    int lineHeight() const { return lineHeight_; }

    // Keyboard navigation between the controls (Tab, Shift+Tab); true when
    // the message was handled and must not be dispatched.
    bool handleDialogKeys(MSG &message);

    // The window's own class name, for finding it among others.
    static constexpr wchar_t kClassName[] = L"TForm1";

private:
    static LRESULT CALLBACK windowProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK buttonProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    static LRESULT CALLBACK panelProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void createControls();
    void layOut(unsigned dpi, const RECT *suggested);
    int scaled(int designPixels) const;
    void fitCaption(HWND button);
    HFONT captionFont(int height);
    void followStartUp();
    void announceNow(const std::wstring &spoken);
    void focusTopChoice();

    // GameView
    void showNarrative(const NarrativeText &narrative) override;
    void setButtonCaption(ControlIndex button, std::string_view caption, std::string_view accessibleName) override;
    void setButtonVisible(ControlIndex button, bool visible) override;
    void showMessage(std::string_view text) override;
    void announce(std::string_view spoken) override;
    void moveFocus(ControlIndex button) override;

    HWND hwnd_ = nullptr;
    DWORD creationError_ = 0;
    HWND owner_ = nullptr;
    HWND narrative_ = nullptr;
    std::vector<HWND> buttons_;   // in the roster's order
    bool endsProgram_;
    Platform platform_;
    // Start-up's follow-up, waiting for the window's first activation: a
    // screen reader takes in nothing of a window not yet on screen.
    bool activated_ = false;
    std::wstring pendingAnnouncement_;
    std::optional<ControlIndex> pendingFocus_;
    unsigned dpi_ = 96;
    HFONT font_ = nullptr;
    int lineHeight_ = kDesignLineHeight;
    std::map<int, HFONT> captionFonts_;   // smaller sizes for long captions
    InputJudge input_;                    // held keys and double clicks on the buttons
    bool clickByProgram_ = false;         // a BM_CLICK under way
    ScreenEngine engine_;
};

} // namespace quellmark::windows
