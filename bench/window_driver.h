// Drives the real window for the benchmarks: its buttons by name, roads of
// clicks, the way back to the start-up state, and what a player can see of
// the state, to check that the benchmarks play what they claim to play.
#pragma once

#include "qt/Unit1.h"
#include "story/story.h"
#include "tests/fake_view.h"
#include "tests/story_walk.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace quellmark::bench {

inline QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}


// The window's 119 buttons in declaration order: the choices screen by
// screen, with the notes button "*" right after the opening's.
inline std::vector<std::string> buttonNames()
{
    std::vector<std::string> names;
    for (const story::Screen *screen : story::screens()) {
        for (const story::Choice &choice : screen->choices)
            names.emplace_back(choice.name);
        if (screen == &story::kOpening)
            names.emplace_back(kNotesButton);
    }
    return names;
}

inline QPushButton *buttonOf(const TForm1 &form, std::string_view name)
{
    return form.button(qs(name));
}

// Clicks the buttons of `road` in turn, as QPushButton::click() does for a player.
inline int play(TForm1 &form, const tests::Road &road)
{
    for (const std::string &step : road)
        buttonOf(form, step)->click();
    return static_cast<int>(road.size());
}

// True when the state shows only the game-over button.
inline bool isGameOver(const tests::WindowState &state)
{
    for (const auto &[name, shown] : state.visible) {
        if (shown != (name == story::kGameOverButton))
            return false;
    }
    return true;
}

// Back to the state the window starts in, from any state: every button that
// is not the opening's is hidden, then the game's own restart runs (the
// opening narrative, NotePage 1, "GAME OVER" caption, the opening's buttons).
inline void backToStartUp(TForm1 &form)
{
    for (const story::Screen *screen : story::screens()) {
        if (screen == &story::kOpening)
            continue;
        for (const story::Choice &choice : screen->choices)
            buttonOf(form, choice.name)->hide();
    }
    buttonOf(form, story::kGameOverButton)->click();
}

// What a player can see of the window's state.
struct Snapshot {
    QString narrative;
    QStringList visible;
    QStringList captions;
    int notePage = 0;
    bool operator==(const Snapshot &) const = default;
};

inline Snapshot snapshot(const TForm1 &form)
{
    Snapshot s{form.narrativePanel()->toPlainText(), {}, {}, form.notePage()};
    for (const std::string &name : buttonNames()) {
        const QPushButton *button = buttonOf(form, name);
        if (!button->isHidden())
            s.visible << qs(name);
        s.captions << button->text();
    }
    return s;
}

// Whether the window shows the state that the walk on the fake window reached.
inline bool shows(const TForm1 &form, const tests::WindowState &state)
{
    QStringList paragraphs;
    for (const std::string &paragraph : state.narrative)
        paragraphs << qs(paragraph);
    if (form.narrativePanel()->toPlainText() != paragraphs.join(QLatin1Char('\n')))
        return false;
    if (form.notePage() != state.notePage)
        return false;
    if (buttonOf(form, story::kGameOverButton)->text() != qs(state.gameOverCaption))
        return false;
    for (const auto &[name, shown] : state.visible) {
        if (buttonOf(form, name)->isHidden() == shown)
            return false;
    }
    return true;
}

using Clock = std::chrono::steady_clock;

inline double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace quellmark::bench
