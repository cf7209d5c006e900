// The story as the engine plays it on a window without widgets, written as
// JSON for the browser tests: the roster with its design places, the screens,
// every reachable state with its shortest road and every dead end's message,
// and narratives and captions as a screen reader is given them. The page must
// show exactly these states, reached by the same clicks.
#include "engine/spoken.h"
#include "tests/story_walk.h"
#include "web/json_text.h"

#include <cstdio>
#include <string>
#include <string_view>

using namespace quellmark;
using namespace quellmark::tests;

namespace {

template <typename Range, typename Item>
std::string list(const Range &range, Item item)
{
    std::string out = "[";
    for (const auto &element : range) {
        if (out.size() > 1)
            out += ",";
        out += item(element);
    }
    return out + "]";
}

std::string text(const auto &value)
{
    return jsonQuoted(value);
}

// A design place as [left, top, width, height].
std::string placeJson(const Rect &place)
{
    return "[" + std::to_string(place.left) + "," + std::to_string(place.top) + "," + std::to_string(place.width)
        + "," + std::to_string(place.height) + "]";
}

// A text as a screen reader is given it to read.
std::string spoken(const std::string &value)
{
    return jsonQuoted(spokenText(value));
}

} // namespace

int main()
{
    std::string json = "{\"controls\":";
    json += list(controls(story::theStory()), [](const Control &c) {
        return "{\"name\":" + jsonQuoted(c.name) + ",\"caption\":" + jsonQuoted(c.caption)
            + ",\"spokenCaption\":" + jsonQuoted(spokenText(c.caption))
            + ",\"visibleAtStart\":" + (c.visibleAtStart ? "true" : "false")
            + ",\"deadEnd\":" + (c.choice && c.choice->click.isDeadEnd() ? jsonQuoted(c.choice->click.message) : "null")
            + ",\"intoGameOver\":" + (c.choice && c.choice->click.target == &story::kGameOver ? "true" : "false")
            + ",\"place\":" + placeJson(placeOf(c)) + "}";
    });
    json += ",\"narrativePlace\":" + placeJson(kNarrativePlace);
    json += ",\"screens\":";
    json += list(story::screens(), [](const story::Screen *s) {
        return "{\"name\":" + jsonQuoted(s->name) + ",\"buttons\":" + list(namesOf(*s), text<std::string>) + "}";
    });
    json += ",\"states\":";
    json += list(reachableStates(), [](const ReachedState &s) {
        const WindowState &w = s.state;
        return "{\"road\":" + list(s.road, text<std::string>)
            + ",\"visible\":" + list(Game(s.road).view.visibleButtons(), text<std::string>)
            + ",\"narrative\":" + list(w.narrative, text<std::string>)
            + ",\"spokenNarrative\":" + list(w.narrative, spoken)
            + ",\"gameOverCaption\":" + jsonQuoted(w.gameOverCaption)
            + ",\"notePage\":" + std::to_string(w.notePage)
            + ",\"notes\":" + jsonQuoted(story::notePage(w.notePage)) + "}";
    });
    json += "}\n";
    std::fwrite(json.data(), 1, json.size(), stdout);
    return 0;
}
