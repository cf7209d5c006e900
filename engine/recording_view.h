// A window without widgets that keeps what the engine last wrote to it, for
// the programs that play the story without showing it: the conformance
// trace, the web page's opening written at build time, the story's roads.
#pragma once

#include "engine/game_view.h"

#include <span>
#include <string>
#include <vector>

namespace quellmark {

class RecordingView final : public GameView {
public:
    // Every button of `roster` as a window creates it.
    explicit RecordingView(std::span<const Control> roster)
    {
        for (const Control &control : roster) {
            visible.push_back(control.visibleAtStart);
            captions.emplace_back(control.caption);
            accessibleNames.push_back(control.accessibleName);
        }
    }

    void showNarrative(const NarrativeText &text) override { narrative = text; }
    void setButtonCaption(ControlIndex button, std::string_view caption, std::string_view accessibleName) override
    {
        captions.at(button) = caption;
        accessibleNames.at(button) = accessibleName;
    }
    void setButtonVisible(ControlIndex button, bool shown) override { visible.at(button) = shown; }
    void showMessage(std::string_view text) override { messages.emplace_back(text); }
    void announce(std::string_view) override {}
    void moveFocus(ControlIndex) override {}

    NarrativeText narrative;
    std::vector<bool> visible;                  // by the roster's place
    std::vector<std::string> captions;
    std::vector<std::string> accessibleNames;
    std::vector<std::string> messages;          // every box shown, in order
};

} // namespace quellmark
