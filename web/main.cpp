// The web edition's program: the page (web/page.js) is the window. At start
// the program builds the roster's buttons there and writes the opening; each
// click on a button comes back here by its place in the roster.
#include "engine/screen_engine.h"

#include <emscripten.h>

#include <string>
#include <vector>

namespace {

using namespace quellmark;

// The page's side of the window (web/page.js). Strings go over as UTF-8
// pointer and length; none of them is NUL-terminated.
EM_JS(void, pageAddButton,
      (int index, const char *name, int nameLength, const char *caption, int captionLength,
       int left, int top, int width, int height, int visible, int notes),
      {
          quellmarkPage.addButton(index, UTF8ToString(name, nameLength),
                                  UTF8ToString(caption, captionLength),
                                  [left, top, width, height], !!visible, !!notes);
      });
EM_JS(void, pageNameControls,
      (const char *notes, int notesLength, const char *tip, int tipLength, const char *panel, int panelLength),
      {
          quellmarkPage.nameControls(UTF8ToString(notes, notesLength), UTF8ToString(tip, tipLength),
                                     UTF8ToString(panel, panelLength));
      });
EM_JS(void, pageClearNarrative, (), { quellmarkPage.clearNarrative(); });
EM_JS(void, pageAppendParagraph, (const char *text, int length),
      { quellmarkPage.appendParagraph(UTF8ToString(text, length)); });
EM_JS(void, pageSetButtonCaption, (const char *name, int nameLength, const char *caption, int captionLength),
      { quellmarkPage.setButtonCaption(UTF8ToString(name, nameLength), UTF8ToString(caption, captionLength)); });
EM_JS(void, pageSetButtonVisible, (const char *name, int nameLength, int visible),
      { quellmarkPage.setButtonVisible(UTF8ToString(name, nameLength), !!visible); });
EM_JS(void, pageShowMessage, (const char *text, int length),
      { quellmarkPage.showMessage(UTF8ToString(text, length)); });

int length(std::string_view text)
{
    return static_cast<int>(text.size());
}

class PageView final : public GameView {
public:
    PageView()
    {
        for (const Control &control : controls())
            captions_.emplace_back(control.caption);
    }

    void clearNarrative() override { pageClearNarrative(); }
    void appendParagraph(std::string_view text) override
    {
        pageAppendParagraph(text.data(), length(text));
    }
    std::string buttonCaption(std::string_view button) const override
    {
        const Control *control = findControl(button);
        return control ? captions_[indexOf(*control)] : std::string();
    }
    void setButtonCaption(std::string_view button, std::string_view caption) override
    {
        if (const Control *control = findControl(button)) {
            captions_[indexOf(*control)] = caption;
            pageSetButtonCaption(button.data(), length(button), caption.data(), length(caption));
        }
    }
    void setButtonVisible(std::string_view button, bool visible) override
    {
        pageSetButtonVisible(button.data(), length(button), visible);
    }
    // The page's box cannot block: it opens, and the page takes no other
    // input until it is closed.
    void showMessage(std::string_view text) override { pageShowMessage(text.data(), length(text)); }

private:
    static std::size_t indexOf(const Control &control)
    {
        return static_cast<std::size_t>(&control - controls().data());
    }

    // The page's captions as the game set them (ButtonGameOver's changes).
    std::vector<std::string> captions_;
};

PageView view;
ScreenEngine engine(view);

} // namespace

// A click on the roster's button number `index`: 1 when the narrative was
// rewritten, 0 when the screen stayed (a message, or nothing).
extern "C" EMSCRIPTEN_KEEPALIVE int quellmark_press(int index)
{
    const std::span<const Control> all = controls();
    if (index < 0 || static_cast<std::size_t>(index) >= all.size())
        return 0;
    return engine.press(all[static_cast<std::size_t>(index)]) == Outcome::NewNarrative ? 1 : 0;
}

// Start-up: the window's controls, then the opening (FormCreate).
int main()
{
    const std::span<const Control> all = controls();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Control &control = all[i];
        const Rect place = placeOf(control);
        pageAddButton(static_cast<int>(i), control.name.data(), length(control.name),
                      control.caption.data(), length(control.caption), place.left, place.top,
                      place.width, place.height, control.visibleAtStart, control.isNotes());
    }
    pageNameControls(kNotesAccessibleName.data(), length(kNotesAccessibleName), kNotesToolTip.data(),
                     length(kNotesToolTip), kNarrativeAccessibleName.data(),
                     length(kNarrativeAccessibleName));
    engine.enterOpening();
    return 0;
}
