// The web edition's program: the page (web/page.js) is the window, written
// at build time with the window's names and the opening in it (opening.cpp).
// At start the program writes the opening, and describes the roster's
// buttons as the page asks for them (it takes over those it already holds);
// each click on a button comes back here by its place in the roster, and
// the engine tells the page what follows it. Held keys and double clicks
// are judged here too, by the judge every edition asks.
#include "engine/input_judge.h"
#include "engine/screen_engine.h"

#include <emscripten.h>

#include <span>
#include <string>
#include <string_view>

namespace {

using namespace quellmark;

// The page's side of the window (web/page.js). Strings go over as UTF-8
// pointer and length; none of them is NUL-terminated.
EM_JS(void, pageSetRosterSize, (int size), { quellmarkPage.setRosterSize(size); });
EM_JS(void, pageAddButton,
      (int index, const char *name, int nameLength, const char *caption, int captionLength,
       const char *accessibleName, int accessibleNameLength, const char *toolTip, int toolTipLength,
       int left, int top, int width, int height, int visible, int notes, int fontSize),
      {
          quellmarkPage.addButton(index, UTF8ToString(name, nameLength), UTF8ToString(caption, captionLength),
                                  UTF8ToString(accessibleName, accessibleNameLength),
                                  UTF8ToString(toolTip, toolTipLength), [left, top, width, height], !!visible,
                                  !!notes, fontSize);
      });
EM_JS(void, pageAddParagraph, (const char *text, int length),
      { quellmarkPage.addParagraph(UTF8ToString(text, length)); });
EM_JS(void, pageShowNarrative, (), { quellmarkPage.showNarrative(); });
EM_JS(void, pageSetButtonCaption,
      (int index, const char *caption, int captionLength, const char *name, int nameLength, int fontSize),
      {
          quellmarkPage.setButtonCaption(index, UTF8ToString(caption, captionLength), UTF8ToString(name, nameLength),
                                         fontSize);
      });
EM_JS(void, pageSetButtonVisible, (int index, int visible),
      { quellmarkPage.setButtonVisible(index, !!visible); });
EM_JS(void, pageShowMessage, (const char *text, int length),
      { quellmarkPage.showMessage(UTF8ToString(text, length)); });
EM_JS(void, pageAnnounce, (const char *text, int length), { quellmarkPage.announce(UTF8ToString(text, length)); });
EM_JS(void, pageMoveFocus, (int index), { quellmarkPage.moveFocus(index); });
EM_JS(int, pageCaptionRoom, (int width), { return quellmarkPage.captionRoom(width); });
EM_JS(double, pageTextWidth, (const char *text, int length, int size),
      { return quellmarkPage.textWidth(UTF8ToString(text, length), size); });
EM_JS(int, pageFontSize, (), { return quellmarkPage.fontSize; });
EM_JS(void, pageStart, (), { quellmarkPage.start(); });

int length(std::string_view text)
{
    return static_cast<int>(text.size());
}

// The font size at which `caption` fits a button `width` design pixels wide.
int captionSize(std::string_view caption, int width)
{
    return fittedCaptionSize(pageFontSize(), pageCaptionRoom(width), [caption](int size) {
        return pageTextWidth(caption.data(), length(caption), size);
    });
}

class PageView final : public GameView {
public:
    void showNarrative(const NarrativeText &narrative) override
    {
        for (const std::string &paragraph : narrative.paragraphs)
            pageAddParagraph(paragraph.data(), length(paragraph));
        pageShowNarrative();
    }
    void setButtonCaption(ControlIndex button, std::string_view caption, std::string_view name) override;
    void setButtonVisible(ControlIndex button, bool visible) override
    {
        pageSetButtonVisible(static_cast<int>(button), visible);
    }
    // The page's box cannot block: it opens, and the page takes no other
    // input until it is closed.
    void showMessage(std::string_view text) override { pageShowMessage(text.data(), length(text)); }
    void announce(std::string_view spoken) override { pageAnnounce(spoken.data(), length(spoken)); }
    void moveFocus(ControlIndex button) override { pageMoveFocus(static_cast<int>(button)); }
};

PageView view;
ScreenEngine engine(story::theStory(), view);
InputJudge judge;
// The box's OK, as the judge knows it.
constexpr int kBoxOk = 0;

void PageView::setButtonCaption(ControlIndex button, std::string_view caption, std::string_view name)
{
    const int size = captionSize(caption, placeOf(engine.controls()[button]).width);
    pageSetButtonCaption(static_cast<int>(button), caption.data(), length(caption), name.data(), length(name), size);
}

// The roster's control number `index`, as the page names it; none for a
// number outside the roster.
const Control *controlAt(int index)
{
    const std::span<const Control> all = engine.controls();
    if (index < 0 || static_cast<std::size_t>(index) >= all.size())
        return nullptr;
    return &all[static_cast<std::size_t>(index)];
}

} // namespace

// A click on the roster's button number `index`. `pointerClicks` is the
// browser's count of quick clicks at one spot (0 for a key's click): the
// second click of a double click presses only the button that took the first.
extern "C" EMSCRIPTEN_KEEPALIVE void quellmark_press(int index, int pointerClicks)
{
    const Control *control = controlAt(index);
    if (!control || (pointerClicks > 0 && !judge.mousePress(control, pointerClicks > 1)))
        return;
    engine.press(static_cast<ControlIndex>(index));
}

// A click on the box's OK: true when it closes the box. The second click of
// a double click whose first opened the box does not.
extern "C" EMSCRIPTEN_KEEPALIVE int quellmark_press_ok(int pointerClicks)
{
    return pointerClicks == 0 || judge.mousePress(&kBoxOk, pointerClicks > 1);
}

// A key went down (`down`) or up at `at` ms; `repeat` when the browser marks
// it a repeat. True when the page takes it as the player's: a held key's
// repeats, marked or not, are no presses.
extern "C" EMSCRIPTEN_KEEPALIVE int quellmark_key(int key, int down, double at, int repeat)
{
    const auto time = static_cast<InputTime>(at);
    return down ? judge.keyPress(key, time, repeat) : judge.keyRelease(key, time, repeat);
}

// The roster's button number `index`, for the page to build: its name,
// caption, the names a screen reader and a pointer get, its place and
// whether it shows at start.
extern "C" EMSCRIPTEN_KEEPALIVE void quellmark_describe_button(int index)
{
    const Control *found = controlAt(index);
    if (!found)
        return;
    const Control &control = *found;
    const Rect place = placeOf(control);
    pageAddButton(index, control.name.data(), length(control.name), control.caption.data(),
                  length(control.caption), control.accessibleName.data(), length(control.accessibleName),
                  control.toolTip.data(), length(control.toolTip), place.left, place.top, place.width,
                  place.height, control.visibleAtStart, control.isNotes(), captionSize(control.caption, place.width));
}

// Start-up (FormCreate), once the page has loaded the program: the
// window's controls, which the page then has described a few at a time (no
// long task on a slow phone), and the opening with its follow-up.
extern "C" EMSCRIPTEN_KEEPALIVE void quellmark_start()
{
    pageSetRosterSize(static_cast<int>(engine.controls().size()));
    engine.start();
    pageStart();
}
