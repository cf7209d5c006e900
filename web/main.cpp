// The web edition's program: the page (web/page.js) is the window, written
// at build time with the window's names and the opening in it (opening.cpp).
// At start the program writes the opening, and describes the roster's
// buttons as the page asks for them (it takes over those it already holds);
// each click on a button comes back here by its place in the roster, and the
// program tells the page what follows it.
#include "engine/input_judge.h"
#include "engine/screen_engine.h"
#include "engine/spoken.h"

#include <emscripten.h>

#include <optional>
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
       const char *spoken, int spokenLength, int left, int top, int width, int height, int visible),
      {
          quellmarkPage.addButton(index, UTF8ToString(name, nameLength), UTF8ToString(caption, captionLength),
                                  UTF8ToString(spoken, spokenLength), [left, top, width, height], !!visible);
      });
EM_JS(void, pageMakeNotesButton, (int index, const char *name, int nameLength, const char *tip, int tipLength),
      { quellmarkPage.makeNotesButton(index, UTF8ToString(name, nameLength), UTF8ToString(tip, tipLength)); });
EM_JS(void, pageClearNarrative, (), { quellmarkPage.clearNarrative(); });
EM_JS(void, pageAppendParagraph, (const char *text, int length, const char *spoken, int spokenLength),
      { quellmarkPage.appendParagraph(UTF8ToString(text, length), UTF8ToString(spoken, spokenLength)); });
EM_JS(void, pageSetButtonCaption,
      (int index, const char *caption, int captionLength, const char *spoken, int spokenLength),
      {
          quellmarkPage.setButtonCaption(index, UTF8ToString(caption, captionLength),
                                         UTF8ToString(spoken, spokenLength));
      });
EM_JS(void, pageSetButtonVisible, (int index, int visible),
      { quellmarkPage.setButtonVisible(index, !!visible); });
EM_JS(void, pageShowMessage, (const char *text, int length),
      { quellmarkPage.showMessage(UTF8ToString(text, length)); });
EM_JS(void, pageFollowClick, (int newNarrative, int focus),
      { quellmarkPage.followClick(!!newNarrative, focus); });
EM_JS(void, pageStart, (int focus), { quellmarkPage.start(focus); });

int length(std::string_view text)
{
    return static_cast<int>(text.size());
}

class PageView final : public GameView {
public:
    void clearNarrative() override { pageClearNarrative(); }
    void appendParagraph(std::string_view text) override
    {
        const std::string spoken = spokenText(text);
        pageAppendParagraph(text.data(), length(text), spoken.data(), length(spoken));
    }
    void setButtonCaption(ControlIndex button, std::string_view caption) override
    {
        const std::string spoken = spokenText(caption);
        pageSetButtonCaption(static_cast<int>(button), caption.data(), length(caption), spoken.data(),
                             length(spoken));
    }
    void setButtonVisible(ControlIndex button, bool visible) override
    {
        pageSetButtonVisible(static_cast<int>(button), visible);
    }
    // The page's box cannot block: it opens, and the page takes no other
    // input until it is closed.
    void showMessage(std::string_view text) override { pageShowMessage(text.data(), length(text)); }
};

PageView view;
ScreenEngine engine(story::theStory(), view);
InputJudge judge;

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

// A click on the roster's button number `index`; the page then does what
// the engine says follows it. `pointerClicks` is the browser's count of
// quick clicks at one spot (0 for a key's click): the second click of a
// double click presses only the button that took the first.
extern "C" EMSCRIPTEN_KEEPALIVE void quellmark_press(int index, int pointerClicks)
{
    const Control *control = controlAt(index);
    if (!control || (pointerClicks > 0 && !judge.mousePress(control, pointerClicks > 1)))
        return;
    const AfterClick after = engine.press(static_cast<ControlIndex>(index));
    pageFollowClick(after.announceNarrative, after.focus ? static_cast<int>(*after.focus) : -1);
}

// The roster's button number `index`, for the page to build: its name,
// caption, place and whether it shows at start; «*» also gets its own names.
extern "C" EMSCRIPTEN_KEEPALIVE void quellmark_describe_button(int index)
{
    const Control *found = controlAt(index);
    if (!found)
        return;
    const Control &control = *found;
    const Rect place = placeOf(control);
    const std::string spoken = spokenText(control.caption);
    pageAddButton(index, control.name.data(), length(control.name), control.caption.data(),
                  length(control.caption), spoken.data(), length(spoken), place.left, place.top, place.width,
                  place.height, control.visibleAtStart);
    if (control.isNotes())
        pageMakeNotesButton(index, kNotesAccessibleName.data(), length(kNotesAccessibleName),
                            kNotesToolTip.data(), length(kNotesToolTip));
}

// Start-up (FormCreate), once the page has loaded the program: the
// window's controls, which the page then has described a few at a time (no
// long task on a slow phone), and the opening.
extern "C" EMSCRIPTEN_KEEPALIVE void quellmark_start()
{
    pageSetRosterSize(static_cast<int>(engine.controls().size()));
    engine.enterOpening();
    // The window comes up with the opening read out and the keyboard on its
    // top choice, as after any new narrative.
    const std::optional<ControlIndex> top = engine.topChoice();
    pageStart(top ? static_cast<int>(*top) : -1);
}
