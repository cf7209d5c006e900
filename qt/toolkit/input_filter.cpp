#include "qt/toolkit/input_filter.h"

#include <QElapsedTimer>
#include <QKeyEvent>

namespace quellmark::toolkit {

namespace {

InputClock &inputClock()
{
    static InputClock clock;
    return clock;
}

InputTime now()
{
    if (const InputClock &clock = inputClock())
        return clock();
    static QElapsedTimer steady = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return steady.elapsed();
}

} // namespace

bool InputFilter::eventFilter(QObject *watched, QEvent *event)
{
    bool passes = true;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->isAutoRepeat() && marked_ == MarkedRepeats::PassOn)
            return false;
        passes = event->type() == QEvent::KeyPress ? judge_.keyPress(key->key(), now(), key->isAutoRepeat())
                                                   : judge_.keyRelease(key->key(), now(), key->isAutoRepeat());
        break;
    }
    case QEvent::MouseButtonPress:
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

InputClock setInputClock(InputClock clock)
{
    InputClock previous = std::move(inputClock());
    inputClock() = std::move(clock);
    return previous;
}

} // namespace quellmark::toolkit
