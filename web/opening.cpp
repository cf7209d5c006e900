// A build-time tool, run under node: the window exactly as the web program
// leaves it after start-up (every button's caption, place and visibility,
// the names of "*" and of the panel, the opening narrative), written as JSON
// for make_page.py to put into the page, so that a player reads the opening
// before the program has even loaded.
#include "engine/screen_engine.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace quellmark;

std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// The window as the web program builds it: the roster's buttons as declared,
// then whatever the engine does to them at start-up.
class RecordingView final : public GameView {
public:
    struct Button {
        const Control *control;
        std::string caption;
        bool visible;
    };

    RecordingView()
    {
        for (const Control &control : controls())
            buttons.push_back({&control, std::string(control.caption), control.visibleAtStart});
    }

    void clearNarrative() override { narrative.clear(); }
    void appendParagraph(std::string_view text) override { narrative.emplace_back(text); }
    std::string buttonCaption(std::string_view button) const override
    {
        const std::size_t i = indexOf(button);
        return i < buttons.size() ? buttons[i].caption : std::string();
    }
    void setButtonCaption(std::string_view button, std::string_view caption) override
    {
        if (const std::size_t i = indexOf(button); i < buttons.size())
            buttons[i].caption = caption;
    }
    void setButtonVisible(std::string_view button, bool visible) override
    {
        if (const std::size_t i = indexOf(button); i < buttons.size())
            buttons[i].visible = visible;
    }
    // Start-up shows no box; one would be a fault worth stopping the build for.
    void showMessage(std::string_view text) override { unexpectedMessage = text; }

    std::vector<Button> buttons;
    std::vector<std::string> narrative;
    std::string unexpectedMessage;

private:
    // The button's place in the roster; the roster's size for none.
    std::size_t indexOf(std::string_view name) const
    {
        const Control *control = findControl(name);
        return control ? static_cast<std::size_t>(control - controls().data()) : buttons.size();
    }
};

} // namespace

int main()
{
    RecordingView view;
    ScreenEngine engine(view);
    engine.enterOpening();
    if (!view.unexpectedMessage.empty()) {
        std::fprintf(stderr, "opening: start-up showed a message: %s\n", view.unexpectedMessage.c_str());
        return 1;
    }

    std::string json = "{\"notesName\":" + quoted(kNotesAccessibleName) + ",\"notesTip\":" + quoted(kNotesToolTip)
        + ",\"panelName\":" + quoted(kNarrativeAccessibleName) + ",\"buttons\":[";
    for (const RecordingView::Button &button : view.buttons) {
        const Rect place = placeOf(*button.control);
        if (json.back() != '[')
            json += ",";
        json += "{\"name\":" + quoted(button.control->name) + ",\"caption\":" + quoted(button.caption)
            + ",\"place\":[" + std::to_string(place.left) + "," + std::to_string(place.top) + ","
            + std::to_string(place.width) + "," + std::to_string(place.height) + "]"
            + ",\"visible\":" + (button.visible ? "true" : "false")
            + ",\"notes\":" + (button.control->isNotes() ? "true" : "false") + "}";
    }
    json += "],\"narrative\":[";
    for (const std::string &paragraph : view.narrative) {
        if (json.back() != '[')
            json += ",";
        json += quoted(paragraph);
    }
    json += "]}\n";
    std::fputs(json.c_str(), stdout);
    return 0;
}
