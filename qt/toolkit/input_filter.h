// The input judge at the Qt window's edge: an event filter, shared by the
// buttons of a window or by a message box and its button, that swallows
// what the judge takes for the echo of an earlier press (a held key's
// repeats, a double click's second press on another control). Events are
// timed on the window's input clock.
#pragma once

#include "engine/input_judge.h"
#include "qt/toolkit/platform.h"

#include <QObject>

#include <utility>

namespace quellmark::toolkit {

class InputFilter : public QObject {
public:
    // What becomes of the repeats Qt marks as such. The window's buttons
    // take them on and ignore them themselves, and a held Tab walks on; a
    // message box must not take them at all (its OK and the box itself take
    // any Enter for a press of OK).
    enum class MarkedRepeats { PassOn, Swallow };
    InputFilter(QObject *parent, MarkedRepeats marked, InputClock clock)
        : QObject(parent), marked_(marked), clock_(std::move(clock))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    InputJudge judge_;
    MarkedRepeats marked_;
    InputClock clock_;
};

} // namespace quellmark::toolkit
