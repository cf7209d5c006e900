// A window without widgets: records what the scripts do to it, so that the
// engine can be played and compared without a display.
#pragma once

#include "engine/game_view.h"
#include "story/story.h"

#include <map>
#include <string>
#include <vector>

namespace quellmark::tests {

struct WindowState {
    std::vector<std::string> narrative;
    std::map<std::string, bool, std::less<>> visible;   // every choice button
    std::string gameOverCaption;
    int notePage = 0;

    bool operator==(const WindowState &) const = default;
};

class FakeView : public GameView {
public:
    // Every button as the window creates it: the opening's four visible.
    FakeView()
    {
        for (const story::Screen *screen : story::screens()) {
            for (const story::Choice &choice : screen->choices) {
                visible_[std::string(choice.name)] = screen == &story::kOpening;
                captions_[std::string(choice.name)] = std::string(choice.caption);
            }
        }
    }

    void clearNarrative() override { narrative_.clear(); }
    void appendParagraph(std::string_view text) override { narrative_.emplace_back(text); }
    std::string buttonCaption(std::string_view button) const override
    {
        auto it = captions_.find(button);
        return it == captions_.end() ? std::string() : it->second;
    }
    void setButtonCaption(std::string_view button, std::string_view caption) override
    {
        captions_[std::string(button)] = std::string(caption);
    }
    void setButtonVisible(std::string_view button, bool visible) override
    {
        visible_[std::string(button)] = visible;
    }
    void showMessage(std::string_view text) override { messages.emplace_back(text); }

    WindowState state(int notePage) const
    {
        return {narrative_, visible_, buttonCaption(story::kGameOverButton), notePage};
    }

    std::vector<std::string> visibleButtons() const
    {
        std::vector<std::string> names;
        for (const story::Screen *screen : story::screens()) {
            for (const story::Choice &choice : screen->choices) {
                if (visible_.at(std::string(choice.name)))
                    names.emplace_back(choice.name);
            }
        }
        return names;
    }

    const std::vector<std::string> &narrative() const { return narrative_; }
    std::vector<std::string> messages;

private:
    std::vector<std::string> narrative_;
    std::map<std::string, bool, std::less<>> visible_;
    std::map<std::string, std::string, std::less<>> captions_;
};

} // namespace quellmark::tests
