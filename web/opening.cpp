// A build-time tool, run under node: the window exactly as the web program
// leaves it after start-up (its names, every button's caption, spoken name,
// place and visibility, the opening narrative), written as JSON for
// make_page.py to put into the page, so that a player reads the opening
// before the program has even loaded.
#include "engine/screen_engine.h"
#include "web/json_text.h"
#include "engine/spoken.h"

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
        bool visible;
    };

    explicit RecordingView(std::span<const Control> roster)
    {
        for (const Control &control : roster)
            buttons.push_back({std::string(control.caption), control.visibleAtStart});
    }

    void clearNarrative() override { narrative.clear(); }
    void appendParagraph(std::string_view text) override { narrative.emplace_back(text); }
    void setButtonCaption(ControlIndex button, std::string_view caption) override
    {
        buttons.at(button).caption = caption;
    }
    void setButtonVisible(ControlIndex button, bool visible) override { buttons.at(button).visible = visible; }
    // Start-up shows no box; one would be a fault worth stopping the build for.
    void showMessage(std::string_view text) override { unexpectedMessage = text; }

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
    engine.enterOpening();
    if (!view.unexpectedMessage.empty()) {
        std::fprintf(stderr, "opening: start-up showed a message: %s\n", view.unexpectedMessage.c_str());
        return 1;
    }

    std::string json = "{" + field("title", kApplicationTitle) + field("caption", kWindowCaption)
        + field("formName", kFormName) + field("panelName", kNarrativePanel)
        + field("panelAccessibleName", kNarrativeAccessibleName) + field("notesName", kNotesAccessibleName)
        + field("notesTip", kNotesToolTip) + "\"buttons\":[";
    for (std::size_t i = 0; i < roster.size(); ++i) {
        const RecordingView::Button &button = view.buttons[i];
        const Rect place = placeOf(roster[i]);
        if (i > 0)
            json += ",";
        json += "{" + field("name", roster[i].name) + field("caption", button.caption)
            + field("spoken", spokenText(button.caption)) + "\"place\":[" + std::to_string(place.left) + ","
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
