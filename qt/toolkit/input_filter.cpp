/*
 * Puts key and mouse events to the input judge and swallows those it turns down; events of other
 * types pass.
 */
#include "qt/toolkit/input_filter.h"

#include <QElapsedTimer>
#include <QKeyEvent>

namespace quellmark::toolkit {

namespace {

} // namespace

qint64 timeOn(const InputClock &clock)
{
    if (clock)
        return clock();
    // Starts once, on the first call without a clock, so later readings share one origin and can
    // be subtracted.
    static QElapsedTimer steady = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return steady.elapsed();
}

bool InputFilter::eventFilter(QObject *watched, QEvent *event)
{
    bool passes = true;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Under PassOn a marked repeat leaves here, so the judge never hears of it.
        if (key->isAutoRepeat() && marked_ == MarkedRepeats::PassOn)
            return false;
        const InputTime now = timeOn(clock_);
        passes = event->type() == QEvent::KeyPress ? judge_.keyPress(key->key(), now, key->isAutoRepeat())
                                                   : judge_.keyRelease(key->key(), now, key->isAutoRepeat());
        break;
    }
    case QEvent::MouseButtonPress:
        // The judge's answer is dropped: a plain press passes whatever it says, but the judge
        // learns which control was hit.
        judge_.mousePress(watched, false);
        break;
    case QEvent::MouseButtonDblClick:
        passes = judge_.mousePress(watched, true);
        break;
    default:
        break;
    }
    if (!passes)
        event->accept();   // handled: not passed on to the parent either
    return !passes;
}

} // namespace quellmark::toolkit
