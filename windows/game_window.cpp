#include "windows/game_window.h"

#include "windows/accessibility.h"
#include "windows/font.h"
#include "windows/input_clock.h"
#include "windows/message_box.h"
#include "windows/resource_ids.h"
#include "windows/text.h"

#include <commctrl.h>

#include <utility>

namespace quellmark::windows {

namespace {

constexpr int kFirstButtonId = 1000;   // + the button's place in the roster
constexpr int kNarrativeId = 999;
// A push button's frame and padding around its caption, in design pixels.
constexpr int kCaptionMargin = 10;

HINSTANCE instance()
{
    return GetModuleHandleW(nullptr);
}

// The window's dots per inch; GetDpiForWindow arrived with Windows 10 1607.
unsigned dpiOf(HWND window)
{
    using GetDpiForWindowFn = UINT(WINAPI *)(HWND);
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow)
        return getDpiForWindow(window);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return static_cast<unsigned>(dpi);
}

// A button's text draws "&" as the underline of the next letter: doubled,
// it stays a plain "&".
std::wstring buttonLabel(std::string_view caption)
{
    std::wstring label;
    for (wchar_t c : widen(caption)) {
        label += c;
        if (c == L'&')
            label += L'&';
    }
    return label;
}

std::wstring labelOf(HWND button)
{
    std::wstring label(static_cast<std::size_t>(GetWindowTextLengthW(button)) + 1, L'\0');
    label.resize(static_cast<std::size_t>(GetWindowTextW(button, label.data(), static_cast<int>(label.size()))));
    return label;
}

std::wstring captionOf(HWND button)
{
    std::wstring caption;
    const std::wstring label = labelOf(button);
    for (std::size_t i = 0; i < label.size(); ++i) {
        caption += label[i];
        if (label[i] == L'&' && i + 1 < label.size() && label[i + 1] == L'&')
            ++i;
    }
    return caption;
}

bool isShown(HWND control)
{
    return (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

void registerWindowClass(WNDPROC windowProc)
{
    static const bool registered = [windowProc] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = windowProc;
        windowClass.hInstance = instance();
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = GameWindow::kClassName;
        windowClass.hIcon = LoadIconW(instance(), QUELLMARK_ICON_NAME);
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
}

} // namespace

GameWindow::GameWindow(HWND owner, bool endsProgram, const story::Story &story, Platform platform)
    : owner_(owner), endsProgram_(endsProgram), platform_(std::move(platform)),
      engine_(story, static_cast<GameView &>(*this))
{
    loadBundledFont();
    const INITCOMMONCONTROLSEX common{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&common);
    registerWindowClass(&GameWindow::windowProc);

    // The window's procedure finds this object from the first message on
    // (see windowProc).
    hwnd_ = CreateWindowExW(0, kClassName, widen(kWindowCaption).c_str(),
                            WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN,
                            kWindowFrame.left, kWindowFrame.top, kWindowFrame.width,
                            kWindowFrame.height, owner, nullptr, instance(), this);
    if (!hwnd_) {
        creationError_ = GetLastError();
        return;
    }
    createControls();
    layOut(dpiOf(hwnd_), nullptr);
    // FormCreate: the opening screen, before the window is first shown.
    engine_.start();
}

GameWindow::~GameWindow()
{
    if (hwnd_)
        DestroyWindow(hwnd_);
    for (const auto &[height, font] : captionFonts_)
        DeleteObject(font);
    if (font_)
        DeleteObject(font_);
}

void GameWindow::createControls()
{
    const std::span<const Control> all = controls();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Control &control = all[i];
        const DWORD style = WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON
                            | (control.visibleAtStart ? WS_VISIBLE : 0);
        HWND button = CreateWindowExW(0, WC_BUTTONW, buttonLabel(control.caption).c_str(), style,
                                      0, 0, 0, 0, hwnd_,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstButtonId + i)),
                                      instance(), nullptr);
        SetWindowSubclass(button, &GameWindow::buttonProc, 0, reinterpret_cast<DWORD_PTR>(this));
        buttons_.push_back(button);
        if (!control.accessibleName.empty())
            setAccessibleName(button, widen(control.accessibleName), platform_.propertyServices);
        if (!control.toolTip.empty())
            addToolTip(hwnd_, button, widen(control.toolTip));
    }
    // Declared last, so the keyboard reaches it after every button.
    narrative_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, L"",
                                 WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE
                                     | ES_READONLY | ES_AUTOVSCROLL,
                                 0, 0, 0, 0, hwnd_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kNarrativeId)),
                                 instance(), nullptr);
    SetWindowSubclass(narrative_, &GameWindow::panelProc, 0, 0);
    setAccessibleName(narrative_, widen(kNarrativeAccessibleName), platform_.propertyServices);
}

int GameWindow::scaled(int designPixels) const
{
    return MulDiv(designPixels, lineHeight_, kDesignLineHeight);
}

// The font follows the density (a 16-pixel cell at 96 dots per inch), and
// every control follows the font's measured line height.
void GameWindow::layOut(unsigned dpi, const RECT *suggested)
{
    HFONT previous = font_;
    std::map<int, HFONT> previousCaptionFonts = std::move(captionFonts_);
    captionFonts_.clear();
    dpi_ = dpi;
    font_ = createWindowFont(MulDiv(kDesignLineHeight, static_cast<int>(dpi), 96));
    lineHeight_ = lineHeightOf(font_);

    RECT frame{};
    GetWindowRect(hwnd_, &frame);
    const POINT at = suggested ? POINT{suggested->left, suggested->top} : POINT{frame.left, frame.top};
    SetWindowPos(hwnd_, nullptr, at.x, at.y, scaled(kWindowFrame.width),
                 scaled(kWindowFrame.height), SWP_NOZORDER | SWP_NOACTIVATE);

    auto place = [this](HWND control, const Rect &r) {
        MoveWindow(control, scaled(r.left), scaled(r.top), scaled(r.width), scaled(r.height), FALSE);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    };
    const std::span<const Control> all = controls();
    for (std::size_t i = 0; i < all.size(); ++i) {
        place(buttons_[i], placeOf(all[i]));
        fitCaption(buttons_[i]);
    }
    place(narrative_, kNarrativePlace);
    InvalidateRect(hwnd_, nullptr, TRUE);

    for (const auto &[height, font] : previousCaptionFonts)
        DeleteObject(font);
    if (previous)
        DeleteObject(previous);
}

// A caption too long for its button gets a smaller size of the same font
// rather than losing its ends.
void GameWindow::fitCaption(HWND control)
{
    RECT client{};
    GetClientRect(control, &client);
    const std::wstring caption = captionOf(control);
    HFONT font = captionFont(fittedCaptionSize(lineHeight_, client.right - scaled(kCaptionMargin),
                                               [&](int height) { return textWidth(captionFont(height), caption); }));
    if (reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)) != font)
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

// The window's font at a cell `height` pixels high, made once.
HFONT GameWindow::captionFont(int height)
{
    if (height == lineHeight_)
        return font_;
    auto [it, created] = captionFonts_.try_emplace(height, nullptr);
    if (created)
        it->second = createWindowFont(height);
    return it->second;
}

bool GameWindow::handleDialogKeys(MSG &message)
{
    return hwnd_ && IsDialogMessageW(hwnd_, &message);
}

// Coming back to a window whose focused button has gone, the keyboard
// starts from the top choice.
void GameWindow::focusTopChoice()
{
    if (const std::optional<ControlIndex> top = engine_.topChoice())
        SetFocus(buttons_[*top]);
}

void GameWindow::followStartUp()
{
    activated_ = true;
    if (!pendingAnnouncement_.empty())
        announceNow(std::exchange(pendingAnnouncement_, {}));
    if (pendingFocus_)
        SetFocus(buttons_[*std::exchange(pendingFocus_, std::nullopt)]);
}

void GameWindow::showNarrative(const NarrativeText &narrative)
{
    std::wstring text;
    for (std::size_t i = 0; i < narrative.paragraphs.size(); ++i) {
        if (i > 0)
            text += L"\r\n";
        text += withWindowsLineBreaks(widen(narrative.paragraphs[i]));
    }
    // The panel shows the new text from its top.
    SetWindowTextW(narrative_, text.c_str());
}

void GameWindow::setButtonCaption(ControlIndex button, std::string_view caption, std::string_view accessibleName)
{
    SetWindowTextW(buttons_.at(button), buttonLabel(caption).c_str());
    fitCaption(buttons_.at(button));
    // The name follows the caption, marked or not.
    setAccessibleName(buttons_.at(button), widen(accessibleName.empty() ? caption : accessibleName),
                      platform_.propertyServices);
}

void GameWindow::announce(std::string_view spoken)
{
    if (!hwnd_)
        return;   // closed while a box was open
    if (activated_)
        announceNow(widen(spoken));
    else
        pendingAnnouncement_ = widen(spoken);
}

void GameWindow::moveFocus(ControlIndex button)
{
    if (!hwnd_)
        return;
    if (activated_)
        SetFocus(buttons_.at(button));
    else
        pendingFocus_ = button;
}

void GameWindow::setButtonVisible(ControlIndex button, bool visible)
{
    ShowWindow(buttons_.at(button), visible ? SW_SHOWNA : SW_HIDE);
}

void GameWindow::showMessage(std::string_view text)
{
    showMessageOn(platform_, hwnd_, withWindowsLineBreaks(widen(text)), &input_);
}

void GameWindow::announceNow(const std::wstring &spoken)
{
    if (platform_.announce)
        platform_.announce(narrative_, spoken);
    else
        windows::announce(narrative_, spoken);
}

LRESULT CALLBACK GameWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The object comes with the window's creation, kept with the window.
    if (message == WM_NCCREATE) {
        auto *created = static_cast<GameWindow *>(reinterpret_cast<const CREATESTRUCTW *>(lParam)->lpCreateParams);
        created->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto *self = reinterpret_cast<GameWindow *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return self->onMessage(message, wParam, lParam);
}

LRESULT GameWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND hwnd = hwnd_;
    switch (message) {
    case WM_COMMAND: {
        const int id = LOWORD(wParam) - kFirstButtonId;
        const std::span<const Control> all = controls();
        if (HIWORD(wParam) == BN_CLICKED && id >= 0 && static_cast<std::size_t>(id) < all.size()) {
            engine_.press(static_cast<ControlIndex>(id));
            return 0;
        }
        break;
    }
    case WM_CTLCOLORSTATIC:
        // A read-only edit is drawn grey by default; the story reads on white.
        if (reinterpret_cast<HWND>(lParam) == narrative_) {
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        }
        break;
    case WM_NEXTDLGCTL:
        // What a multi-line edit asks of its parent when Tab leaves it.
        SetFocus(GetNextDlgTabItem(hwnd, GetFocus(), wParam != 0));
        return 0;
    case WM_ACTIVATE:
        // Coming to the window the first time, start-up's follow-up; coming
        // back, the keyboard is where it was left.
        if (LOWORD(wParam) != WA_INACTIVE) {
            if (!activated_) {
                followStartUp();
                return 0;
            }
            HWND focus = reinterpret_cast<HWND>(GetPropW(hwnd, L"QuellmarkFocus"));
            if (focus && IsChild(hwnd, focus) && isShown(focus))
                SetFocus(focus);
            else
                focusTopChoice();
            return 0;
        }
        if (HWND focus = GetFocus(); focus && IsChild(hwnd, focus))
            SetPropW(hwnd, L"QuellmarkFocus", focus);
        return 0;
    case WM_DPICHANGED:
        layOut(HIWORD(wParam), reinterpret_cast<const RECT *>(lParam));
        return 0;
    case WM_SYSCOMMAND:
        // Minimising goes through the owner, which holds the task-bar button.
        if ((wParam & 0xFFF0) == SC_MINIMIZE && owner_) {
            ShowWindow(owner_, SW_MINIMIZE);
            return 0;
        }
        break;
    case WM_DESTROY:
        RemovePropW(hwnd, L"QuellmarkFocus");
        if (endsProgram_)
            PostQuitMessage(0);
        break;
    case WM_NCDESTROY:
        hwnd_ = nullptr;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK GameWindow::buttonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR id, DWORD_PTR data)
{
    auto *self = reinterpret_cast<GameWindow *>(data);
    switch (message) {
    case BM_CLICK: {
        // A click made by a program (a screen reader's "press", a test) is
        // no press of the mouse: nothing for the judge to weigh.
        self->clickByProgram_ = true;
        const LRESULT result = DefSubclassProc(button, message, wParam, lParam);
        self->clickByProgram_ = false;
        return result;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (self->clickByProgram_)
            break;
        // Windows tells a double click only when both presses land on one
        // button; the judge also tells the one whose first click put another
        // button under the pointer, and that one must not press it.
        POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ClientToScreen(button, &at);
        const InputJudge::DoubleClickArea area{static_cast<InputTime>(GetDoubleClickTime()),
                                               GetSystemMetrics(SM_CXDOUBLECLK), GetSystemMetrics(SM_CYDOUBLECLK)};
        if (!self->input_.mousePressAt(button, inputTime(self->platform_.clock), at.x, at.y, area))
            return 0;
        break;
    }
    case WM_GETDLGCODE:
        if (const auto *key = reinterpret_cast<const MSG *>(lParam);
            key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN)
            return DefSubclassProc(button, message, wParam, lParam) | DLGC_WANTMESSAGE;
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (wParam == VK_RETURN || wParam == VK_SPACE) {
            // A held key presses once: the judge takes its repeats (marked
            // by Windows with the key's previous state) for what they are.
            const int key = static_cast<int>(wParam);
            const bool down = message == WM_KEYDOWN;
            const InputTime now = inputTime(self->platform_.clock);
            const bool fresh = down ? self->input_.keyPress(key, now, (lParam & (1 << 30)) != 0)
                                    : self->input_.keyRelease(key, now, false);
            if (wParam == VK_RETURN) {
                // Enter (and the keypad's Enter) presses on its way down.
                if (down && fresh)
                    SendMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                                 reinterpret_cast<LPARAM>(button));
                return 0;
            }
            if (!fresh)
                return 0;   // Space: the button itself presses on the way up
        }
        break;
    case WM_CHAR:
        if (wParam == L'\r')
            return 0;
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(button, &GameWindow::buttonProc, id);
        break;
    default:
        break;
    }
    return DefSubclassProc(button, message, wParam, lParam);
}

LRESULT CALLBACK GameWindow::panelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR)
{
    if (message == WM_GETDLGCODE) {
        // A multi-line edit wants every key; Tab and Enter still belong to
        // the window's keyboard navigation.
        LRESULT code = DefSubclassProc(panel, message, wParam, lParam);
        if (const auto *key = reinterpret_cast<const MSG *>(lParam);
            key && key->message == WM_KEYDOWN && (key->wParam == VK_TAB || key->wParam == VK_RETURN))
            code &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS);
        return code;
    }
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(panel, &GameWindow::panelProc, id);
    return DefSubclassProc(panel, message, wParam, lParam);
}

} // namespace quellmark::windows
