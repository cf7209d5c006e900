// A build-time tool, run under node: the window exactly as the web program
// leaves it after start-up (its names, every button's caption, spoken name,
// place and visibility, the opening narrative), written as JSON for
// make_page.py to put into the page, so that a player reads the opening
// before the program has even loaded.
#include "engine/screen_engine.h"
#include "web/json_text.h"

#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace quellmark;

// The window as the web program builds it: the roster's buttons as declared,
// then whatever the engine does to them at start-up.
class RecordingView final : public GameView {
public:
    struct Button {
        std::string caption;
        std::string accessibleName;
        bool visible;
    };

    explicit RecordingView(std::span<const Control> roster)
    {
        for (const Control &control : roster)
            buttons.push_back({std::string(control.caption), control.accessibleName, control.visibleAtStart});
    }

    void showNarrative(const NarrativeText &text) override { narrative = text.paragraphs; }
    void setButtonCaption(ControlIndex button, std::string_view caption, std::string_view accessibleName) override
    {
        buttons.at(button).caption = caption;
        buttons.at(button).accessibleName = accessibleName;
    }
    void setButtonVisible(ControlIndex button, bool visible) override { buttons.at(button).visible = visible; }
    // Start-up shows no box; one would be a fault worth stopping the build for.
    void showMessage(std::string_view text) override { unexpectedMessage = text; }
    // The page reads the opening out and moves the focus itself once the
    // program runs, as the engine tells it then.
    void announce(std::string_view) override {}
    void moveFocus(ControlIndex) override {}

    std::vector<Button> buttons;
    std::vector<std::string> narrative;
    std::string unexpectedMessage;
};

std::string field(std::string_view name, std::string_view value)
{
    return jsonQuoted(name) + ":" + jsonQuoted(value) + ",";
}

} // namespace

int main()
{
    const std::vector<Control> roster = controls(story::theStory());
    RecordingView view(roster);
    ScreenEngine engine(story::theStory(), view);
    engine.start();
    if (!view.unexpectedMessage.empty()) {
        std::fprintf(stderr, "opening: start-up showed a message: %s\n", view.unexpectedMessage.c_str());
        return 1;
    }

    std::string json = "{" + field("title", kApplicationTitle) + field("caption", kWindowCaption)
        + field("formName", kFormName) + field("panelName", kNarrativePanel)
        + field("panelAccessibleName", kNarrativeAccessibleName) + "\"buttons\":[";
    for (std::size_t i = 0; i < roster.size(); ++i) {
        const RecordingView::Button &button = view.buttons[i];
        const Rect place = placeOf(roster[i]);
        if (i > 0)
            json += ",";
        json += "{" + field("name", roster[i].name) + field("caption", button.caption)
            + field("accessibleName", button.accessibleName) + field("toolTip", roster[i].toolTip) + "\"place\":[" + std::to_string(place.left) + ","
            + std::to_string(place.top) + "," + std::to_string(place.width) + "," + std::to_string(place.height)
            + "],\"visible\":" + (button.visible ? "true" : "false")
            + ",\"notes\":" + (roster[i].isNotes() ? "true" : "false") + "}";
    }
    json += "],\"narrative\":[";
    for (std::size_t i = 0; i < view.narrative.size(); ++i)
        json += (i > 0 ? "," : "") + jsonQuoted(view.narrative[i]);
    json += "]}\n";
    std::fputs(json.c_str(), stdout);
    return 0;
}
