// One click, its script and the repaint, for each of the window's 119
// buttons: the window is shown, brought along the shortest road to a state
// where the button is visible, and the button is clicked; the time runs from
// QPushButton::click() until one pass of the event loop has handled what the
// click posted (the update painted and flushed; paints that would come later
// are counted and reported). Repeated per button; prints the median and the
// worst of the per-button medians.
//
// Dead ends and "*" open a modal message box in the game; a do-nothing
// message handler is installed instead, so no modal loop runs and no box
// is drawn.
#include "bench/baseline_layout.h"
#include "bench/window_driver.h"
#include "qt/toolkit/platform.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace quellmark;
using namespace quellmark::bench;

namespace {

// Counts the paint events that widgets of the application receive.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

[[noreturn]] void fail(const char *what, const std::string &detail = {})
{
    std::fprintf(stderr, "quellmark_click_bench: %s %s\n", what, detail.c_str());
    std::exit(2);
}

// Runs the event loop's pending work: posted events, the update they ask for.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

int intArgument(int argc, char **argv, const char *name, int fallback)
{
    const std::size_t length = std::strlen(name);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], name, length) == 0)
            return std::atoi(argv[i] + length);
    }
    return fallback;
}

// The baseline window copies the game's layout; stop if the two have parted.
void checkBaselineLayout(const TForm1 &form)
{
    const std::vector<std::string> names = buttonNames();
    if (names.size() != kButtonSlots.size())
        fail("the baseline layout has a different number of buttons than the window");
    for (std::size_t i = 0; i < names.size(); ++i) {
        const QPushButton *button = buttonOf(form, names[i]);
        if (button->geometry() != buttonPlace(kButtonSlots[i]))
            fail("the baseline layout places this button elsewhere:", names[i]);
        if (button->isHidden() != (static_cast<int>(i) >= kVisibleAtStartUp))
            fail("the baseline layout shows another set of buttons at start-up:", names[i]);
    }
}

struct ButtonResult {
    std::string name;
    double clickMs = 0;    // median: click, script and repaint
    double scriptMs = 0;   // median: click() alone
    double worstSampleMs = 0;
    int paints = 0;        // paint events after the last repetition
    bool message = false;  // a dead end or the notes
};

} // namespace

int main(int argc, char **argv)
{
    const int reps = std::max(1, intArgument(argc, argv, "--reps=", 15));
    QApplication app(argc, argv);

    int messages = 0;
    const std::vector<tests::ReachedState> states = tests::reachableStates();

    TForm1 form(story::theStory(), toolkit::Platform{{}, [&messages](const QString &) { ++messages; }});
    checkBaselineLayout(form);
    const Snapshot startUp = snapshot(form);
    form.showAtDesignPosition();
    for (int i = 0; i < 500 && !(form.windowHandle() && form.windowHandle()->isExposed()); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    if (!form.windowHandle() || !form.windowHandle()->isExposed())
        fail("the window was never exposed");
    settle();

    PaintCounter counter;
    app.installEventFilter(&counter);

    std::vector<ButtonResult> results;
    int latePaints = 0;
    for (const std::string &name : buttonNames()) {
        // The shortest road to a state with the button visible; "*" always is.
        const tests::ReachedState *where = nullptr;
        for (const tests::ReachedState &s : states) {
            const auto it = s.state.visible.find(name);
            if (name == kNotesButton || (it != s.state.visible.end() && it->second)) {
                where = &s;
                break;
            }
        }
        if (!where)
            fail("no reachable state shows", name);
        QPushButton *button = buttonOf(form, name);

        std::vector<double> clicks;
        std::vector<double> scripts;
        ButtonResult result{name};
        for (int r = 0; r < reps; ++r) {
            backToStartUp(form);
            if (r == 0 && snapshot(form) != startUp)
                fail("the window did not go back to its start-up state before", name);
            play(form, where->road);
            if (r == 0 && !shows(form, where->state))
                fail("the road did not lead to its state for", name);
            if (button->isHidden())
                fail("the button is hidden where it should be visible:", name);
            settle();

            const int messagesBefore = messages;
            counter.paints = 0;
            const Clock::time_point start = Clock::now();
            button->click();
            const Clock::time_point scripted = Clock::now();
            QCoreApplication::processEvents();
            const Clock::time_point painted = Clock::now();

            // Nothing of the click may be left for later: count what still comes.
            const int paintsInTime = counter.paints;
            settle();
            latePaints += counter.paints - paintsInTime;

            clicks.push_back(msBetween(start, painted));
            scripts.push_back(msBetween(start, scripted));
            result.worstSampleMs = std::max(result.worstSampleMs, clicks.back());
            result.paints = paintsInTime;
            result.message = messages != messagesBefore;
        }
        result.clickMs = median(clicks);
        result.scriptMs = median(scripts);
        results.push_back(result);
    }
    app.removeEventFilter(&counter);

    auto worstBy = [&results](double ButtonResult::*field) {
        return *std::max_element(results.begin(), results.end(),
                                 [field](const ButtonResult &a, const ButtonResult &b) {
                                     return a.*field < b.*field;
                                 });
    };
    std::vector<double> clickMedians, scriptMedians, transitionMedians, messageMedians;
    std::vector<double> paints;
    int messageButtons = 0;
    for (const ButtonResult &r : results) {
        clickMedians.push_back(r.clickMs);
        scriptMedians.push_back(r.scriptMs);
        paints.push_back(r.paints);
        (r.message ? messageMedians : transitionMedians).push_back(r.clickMs);
        messageButtons += r.message ? 1 : 0;
    }
    const ButtonResult worstClick = worstBy(&ButtonResult::clickMs);
    const ButtonResult worstScript = worstBy(&ButtonResult::scriptMs);
    const ButtonResult worstSample = worstBy(&ButtonResult::worstSampleMs);

    std::printf("qt=%s platform=%s buttons=%zu reps=%d message_buttons=%d states=%zu\n",
                qVersion(), qPrintable(QGuiApplication::platformName()), results.size(), reps,
                messageButtons, states.size());
    std::printf("click_median_ms=%.3f click_worst_ms=%.3f click_worst_button=%s\n",
                median(clickMedians), worstClick.clickMs, worstClick.name.c_str());
    std::printf("script_median_ms=%.3f script_worst_ms=%.3f script_worst_button=%s\n",
                median(scriptMedians), worstScript.scriptMs, worstScript.name.c_str());
    std::printf("transition_median_ms=%.3f message_median_ms=%.3f paints_median=%.0f\n",
                median(transitionMedians), median(messageMedians), median(paints));
    std::printf("max_sample_ms=%.3f max_sample_button=%s late_paints=%d\n",
                worstSample.worstSampleMs, worstSample.name.c_str(), latePaints);
    if (intArgument(argc, argv, "--per-button=", 0)) {
        for (const ButtonResult &r : results) {
            std::printf("button %-28s click_ms=%.3f script_ms=%.3f worst_ms=%.3f paints=%d%s\n",
                        r.name.c_str(), r.clickMs, r.scriptMs, r.worstSampleMs, r.paints,
                        r.message ? " message" : "");
        }
    }
    return 0;
}
