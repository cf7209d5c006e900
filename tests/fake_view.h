// A window without widgets: records what the scripts do to it, so that the
// engine can be played and compared without a display.
#pragma once

#include "engine/game_view.h"

#include <map>
#include <span>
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
    // Every button of `roster` as the window creates it.
    void build(std::span<const Control> roster)
    {
        roster_ = roster;
        visible_.clear();
        captions_.clear();
        names_.clear();
        for (const Control &control : roster) {
            visible_.push_back(control.visibleAtStart);
            captions_.emplace_back(control.caption);
            names_.emplace_back(control.accessibleName);
        }
    }

    void showNarrative(const NarrativeText &narrative) override { narrative_ = narrative.paragraphs; }
    // A button the roster does not have is a fault: at() stops the test there.
    void setButtonCaption(ControlIndex button, std::string_view caption, std::string_view accessibleName) override
    {
        captions_.at(button) = caption;
        names_.at(button) = accessibleName;
    }
    void setButtonVisible(ControlIndex button, bool visible) override { visible_.at(button) = visible; }
    void showMessage(std::string_view text) override { messages.emplace_back(text); }
    // The follow-up, in the order it came: "announce ..." and "focus <index>".
    void announce(std::string_view spoken) override { followUps.push_back("announce " + std::string(spoken)); }
    void moveFocus(ControlIndex button) override
    {
        visible_.at(button);   // a button the roster lacks stops the test
        followUps.push_back("focus " + std::to_string(button));
    }

    WindowState state(int notePage) const
    {
        WindowState s{narrative_, {}, {}, notePage};
        for (ControlIndex i = 0; i < roster_.size(); ++i) {
            if (roster_[i].isNotes())
                continue;
            s.visible[std::string(roster_[i].name)] = visible_[i];
            if (roster_[i].isRestart())
                s.gameOverCaption = captions_[i];
        }
        return s;
    }

    // The visible choice buttons ("*" is always there), in declaration order.
    std::vector<std::string> visibleButtons() const
    {
        std::vector<std::string> names;
        for (ControlIndex i = 0; i < roster_.size(); ++i) {
            if (visible_[i] && !roster_[i].isNotes())
                names.emplace_back(roster_[i].name);
        }
        return names;
    }

    bool isVisible(ControlIndex button) const { return visible_.at(button); }
    const std::string &caption(ControlIndex button) const { return captions_.at(button); }
    const std::string &accessibleName(ControlIndex button) const { return names_.at(button); }
    const std::vector<std::string> &narrative() const { return narrative_; }
    std::vector<std::string> messages;
    std::vector<std::string> followUps;

private:
    std::span<const Control> roster_;
    std::vector<std::string> narrative_;
    std::vector<bool> visible_;
    std::vector<std::string> captions_;
    std::vector<std::string> names_;
};

} // namespace quellmark::tests
