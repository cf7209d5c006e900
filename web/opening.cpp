// A build-time tool, run under node: the window exactly as the web program
// leaves it after start-up (its names, every button's caption, spoken name,
// place and visibility, the opening narrative), written as JSON for
// make_page.py to put into the page, so that a player reads the opening
// before the program has even loaded.
#include "engine/recording_view.h"
#include "engine/screen_engine.h"
#include "web/json_text.h"

#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace quellmark;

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
    // Start-up shows no box; one would be a fault worth stopping the build for.
    if (!view.messages.empty()) {
        std::fprintf(stderr, "opening: start-up showed a message: %s\n", view.messages.front().c_str());
        return 1;
    }

    std::string json = "{" + field("title", kApplicationTitle) + field("caption", kWindowCaption)
        + field("formName", kFormName) + field("panelName", kNarrativePanel)
        + field("panelAccessibleName", kNarrativeAccessibleName) + "\"buttons\":[";
    for (std::size_t i = 0; i < roster.size(); ++i) {
        const Rect place = placeOf(roster[i]);
        if (i > 0)
            json += ",";
        json += "{" + field("name", roster[i].name) + field("caption", view.captions[i])
            + field("accessibleName", view.accessibleNames[i]) + field("toolTip", roster[i].toolTip) + "\"place\":[" + std::to_string(place.left) + ","
            + std::to_string(place.top) + "," + std::to_string(place.width) + "," + std::to_string(place.height)
            + "],\"visible\":" + (view.visible[i] ? "true" : "false")
            + ",\"notes\":" + (roster[i].isNotes() ? "true" : "false") + "}";
    }
    json += "],\"narrative\":[";
    const std::vector<std::string> &paragraphs = view.narrative.paragraphs;
    for (std::size_t i = 0; i < paragraphs.size(); ++i)
        json += (i > 0 ? "," : "") + jsonQuoted(paragraphs[i]);
    json += "]}\n";
    std::fputs(json.c_str(), stdout);
    return 0;
}
