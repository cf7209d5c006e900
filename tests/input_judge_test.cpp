// The input judge on key and mouse events at times set by each case: which
// presses a window takes as the player's and which as the echo of one.
#include "engine/input_judge.h"

#include <cstdio>
#include <string>
#include <vector>

using quellmark::InputJudge;
using quellmark::InputTime;

namespace {

// The cases need two keys that can be told apart; the numbers carry no other meaning.
constexpr int kEnter = 1;
constexpr int kSpace = 2;

// One event and the verdict it must get: true lets it through, false takes
// it for an echo of an earlier press.
struct Step {
    // The Marked kinds are sent with the repeat flag set, the plain ones without it.
    enum Kind { Press, Release, MarkedPress, MarkedRelease } kind;
    int key;
    InputTime at;
    bool passes;
};

struct KeyCase {
    const char *name;
    std::vector<Step> steps;
};

const std::vector<KeyCase> &keyCases()
{
    using S = Step;
    // Two spans of 30 ms decide the unmarked cases: a key is held once it has been down that long,
    // and a new press less than that after its release is a repeat. In the second case Enter is
    // down from 0 to 500, so the press at 502, a gap of 2, fails; the press at 1460 comes 840
    // after the last release and passes. Once a hold has begun, a short repeat such as 502 to 510
    // in the third case does not end it, so 511 fails as well.
    static const std::vector<KeyCase> cases{
        {"a held key's marked repeats pass neither down nor up",
         {{S::Press, kEnter, 0, true}, {S::MarkedRelease, kEnter, 500, false}, {S::MarkedPress, kEnter, 500, false},
          {S::MarkedRelease, kEnter, 540, false}, {S::MarkedPress, kEnter, 540, false},
          {S::Release, kEnter, 600, true}, {S::Press, kEnter, 900, true}}},
        {"unmarked repeats of a held key (X11 under a screen reader): only the first press",
         {{S::Press, kEnter, 0, true}, {S::Release, kEnter, 500, true}, {S::Press, kEnter, 502, false},
          {S::Release, kEnter, 540, true}, {S::Press, kEnter, 541, false},
          {S::Release, kEnter, 580, true}, {S::Press, kEnter, 585, false},
          {S::Release, kEnter, 620, true}, {S::Press, kEnter, 1460, true}}},
        {"a hold goes on through its repeats, however close they come (a busy screen reader bunches them)",
         {{S::Press, kEnter, 0, true}, {S::Release, kEnter, 500, true}, {S::Press, kEnter, 502, false},
          {S::Release, kEnter, 510, true}, {S::Press, kEnter, 511, false}, {S::Release, kEnter, 700, true},
          {S::Press, kEnter, 800, true}}},
        {"held exactly 30 ms is held; pressed again 29 ms after is a repeat",
         {{S::Press, kSpace, 100, true}, {S::Release, kSpace, 130, true}, {S::Press, kSpace, 159, false}}},
        {"pressed again 30 ms after the release is fresh",
         {{S::Press, kSpace, 100, true}, {S::Release, kSpace, 130, true}, {S::Press, kSpace, 160, true}}},
        {"a key held 29 ms was tapped, not held: pressed again at once, fresh",
         {{S::Press, kEnter, 0, true}, {S::Release, kEnter, 29, true}, {S::Press, kEnter, 30, true}}},
        {"clicks at one instant, as tests send them, all count",
         {{S::Press, kEnter, 7, true}, {S::Release, kEnter, 7, true}, {S::Press, kEnter, 7, true},
          {S::Release, kEnter, 7, true}, {S::Press, kEnter, 7, true}}},
        {"a box that never saw the press that opened it takes that key for held",
         {{S::Release, kEnter, 0, true}, {S::Press, kEnter, 2, false}, {S::Release, kEnter, 40, true},
          {S::Press, kEnter, 42, false}, {S::Release, kEnter, 80, true}, {S::Press, kEnter, 900, true}}},
        {"... and a marked repeat is its first sight of that key",
         {{S::MarkedPress, kEnter, 0, false}, {S::MarkedRelease, kEnter, 40, false},
          {S::MarkedPress, kEnter, 40, false}, {S::Release, kEnter, 60, true}, {S::Press, kEnter, 70, false},
          {S::Release, kEnter, 75, true}, {S::Press, kEnter, 400, true}}},
        {"another key pressed at once after a hold is fresh, the held one still a repeat",
         {{S::Press, kEnter, 0, true}, {S::Release, kEnter, 500, true}, {S::Press, kSpace, 502, true},
          {S::Press, kEnter, 503, false}}},
        {"one press seen twice (passed on from a button to its box) passes twice",
         {{S::Press, kEnter, 0, true}, {S::Press, kEnter, 0, true}, {S::Release, kEnter, 90, true},
          {S::Press, kEnter, 95, false}}},
    };
    return cases;
}

const char *kindName(Step::Kind kind)
{
    switch (kind) {
    case Step::Press: return "press";
    case Step::Release: return "release";
    case Step::MarkedPress: return "marked press";
    case Step::MarkedRelease: return "marked release";
    }
    return "?";
}

// Shared by the three judge functions and read by main for the summary and exit code.
int failures = 0;

// Counts and reports without stopping, so one run can show failures from several cases.
void fail(const std::string &what)
{
    ++failures;
    std::printf("FAIL: %s\n", what.c_str());
}

void judgeKeys()
{
    for (const KeyCase &c : keyCases()) {
        // A new judge per case, because it remembers keys and all cases reuse the same two.
        InputJudge judge;
        for (const Step &s : c.steps) {
            const bool marked = s.kind == Step::MarkedPress || s.kind == Step::MarkedRelease;
            // Releases have a verdict too: in the table a plain one passes and a marked one does
            // not.
            const bool passed = s.kind == Step::Press || s.kind == Step::MarkedPress
                                    ? judge.keyPress(s.key, s.at, marked)
                                    : judge.keyRelease(s.key, s.at, marked);
            if (passed != s.passes) {
                fail(std::string(c.name) + ": the " + kindName(s.kind) + " of key " + std::to_string(s.key)
                     + " at " + std::to_string(s.at) + " ms " + (passed ? "passed" : "was taken for a repeat"));
                // After a wrong verdict the judge's memory may no longer fit the later steps, so
                // the rest of this case is skipped.
                break;
            }
        }
    }
}

void judgeMouse()
{
    // The addresses serve as the controls' identities; the letters are not read by the test.
    const char a = 'A', b = 'B';   // two controls
    // The flag stands for the window system's own double click report. In the last case the press
    // on b flagged as second fails because the one before was on a; the single press on b then
    // counts, and so does the flagged one after it, both being on b.
    const struct {
        const char *name;
        std::vector<std::pair<const void *, bool>> presses;   // target, second of a double click
        std::vector<bool> expected;
    } cases[] = {
        {"a double click on one control presses it twice", {{&a, false}, {&a, true}}, {true, true}},
        {"the second press on the control the first one brought under the pointer presses nothing",
         {{&a, false}, {&b, true}}, {true, false}},
        {"a double click that began outside the window presses nothing", {{&a, true}}, {false}},
        {"the next single press counts wherever it lands", {{&a, false}, {&b, true}, {&b, false}, {&b, true}},
         {true, false, true, true}},
    };
    for (const auto &c : cases) {
        InputJudge judge;
        for (std::size_t i = 0; i < c.presses.size(); ++i) {
            // expected needs one entry per press, as it is indexed by the same i.
            if (judge.mousePress(c.presses[i].first, c.presses[i].second) != c.expected[i]) {
                fail(std::string(c.name) + ": press " + std::to_string(i + 1) + " judged wrong");
                break;
            }
        }
    }
}

// Where each button is a window of its own, the judge tells a double click
// from the presses' time and place (here: 500 ms, a 4 x 4 rectangle).
void judgeMouseByTimeAndPlace()
{
    const char a = 'A', b = 'B';
    // The limits are tested from both sides: 499 ms after the first press is still a double click
    // and 500 is not; an offset of 2 is inside the rectangle and 3 is outside.
    const InputJudge::DoubleClickArea area{500, 4, 4};
    struct Press {
        const void *target;
        InputTime at;
        int x, y;
        bool presses;
    };
    // In the last case the press at 1200 comes 100 ms after the one before, yet starts a new pair,
    // because 1100 was already a second press; 1300 is then second to 1200 on the same button and
    // counts.
    const struct {
        const char *name;
        std::vector<Press> presses;
    } cases[] = {
        {"two presses on one button, a double click: both press it",
         {{&a, 1000, 50, 50, true}, {&a, 1200, 51, 50, true}}},
        {"the second press of a double click on the button the first brought under the pointer",
         {{&a, 1000, 50, 50, true}, {&b, 1499, 52, 48, false}}},
        {"a press 500 ms after the last is a first press",
         {{&a, 1000, 50, 50, true}, {&b, 1500, 50, 50, true}}},
        {"a press beyond the double click's rectangle is a first press",
         {{&a, 1000, 50, 50, true}, {&b, 1100, 53, 50, true}}},
        {"a third press starts anew", {{&a, 1000, 50, 50, true}, {&b, 1100, 50, 50, false},
                                       {&b, 1200, 50, 50, true}, {&b, 1300, 50, 50, true}}},
    };
    for (const auto &c : cases) {
        // Each case starts again at 1000 ms, so a judge kept from the case before would see time
        // run backwards.
        InputJudge judge;
        for (std::size_t i = 0; i < c.presses.size(); ++i) {
            const Press &p = c.presses[i];
            if (judge.mousePressAt(p.target, p.at, p.x, p.y, area) != p.presses) {
                fail(std::string(c.name) + ": press " + std::to_string(i + 1) + " judged wrong");
                break;
            }
        }
    }
}

} // namespace

int main()
{
    judgeKeys();
    judgeMouse();
    judgeMouseByTimeAndPlace();
    std::printf("%s: %d failure(s)\n", failures ? "FAILED" : "PASSED", failures);
    // Nonzero on failure, so that a test runner or script can tell from the exit code.
    return failures ? 1 : 0;
}
