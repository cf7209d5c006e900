// A whole headless play of the story on one window that is never shown:
// every road of the walk (every reachable state by its shortest road) is
// replayed with QPushButton::click() from the start-up state, and each road
// into a game over ends with the click on its restart button; any other road
// goes back to the start-up state by the game's restart. One pass checks
// that every road shows its state; the timed passes follow.
#include "bench/window_driver.h"
#include "qt/toolkit/platform.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace quellmark;
using namespace quellmark::bench;

namespace {

[[noreturn]] void fail(const char *what, std::size_t road)
{
    std::fprintf(stderr, "quellmark_play_bench: %s (road %zu)\n", what, road);
    std::exit(2);
}

struct Pass {
    int clicks = 0;
    int restarts = 0;
};

// Plays every road once. With `check`, compares the window after each road
// and after the way back with what it should show.
Pass playAll(TForm1 &form, const std::vector<tests::ReachedState> &states, const Snapshot *check)
{
    Pass pass;
    for (std::size_t i = 0; i < states.size(); ++i) {
        const tests::ReachedState &s = states[i];
        pass.clicks += play(form, s.road);
        if (check && !shows(form, s.state))
            fail("the road did not lead to its state", i);
        if (isGameOver(s.state)) {
            buttonOf(form, story::kGameOverButton)->click();
            ++pass.clicks;
            ++pass.restarts;
        } else {
            backToStartUp(form);
        }
        if (check && snapshot(form) != *check)
            fail("the window did not come back to its start-up state", i);
    }
    return pass;
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 15;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0)
            runs = std::max(1, std::atoi(argv[i] + 7));
    }
    QApplication app(argc, argv);
    const std::vector<tests::ReachedState> states = tests::reachableStates();
    TForm1 form(story::theStory(), toolkit::Platform{{}, [](const QString &) {}});
    const Snapshot startUp = snapshot(form);
    const Pass pass = playAll(form, states, &startUp);   // also warms up

    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        const Clock::time_point start = Clock::now();
        playAll(form, states, nullptr);
        times.push_back(msBetween(start, Clock::now()));
    }
    std::printf("qt=%s platform=%s roads=%zu clicks=%d restarts=%d runs=%d\n", qVersion(),
                qPrintable(QGuiApplication::platformName()), states.size(), pass.clicks,
                pass.restarts, runs);
    std::printf("play_median_ms=%.3f play_min_ms=%.3f play_max_ms=%.3f\n", median(times),
                *std::min_element(times.begin(), times.end()),
                *std::max_element(times.begin(), times.end()));
    return 0;
}
