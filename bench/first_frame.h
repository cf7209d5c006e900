// Start-up timing for the bench variants of the game and of the bare
// baseline window: when the process was started, when main() was entered,
// and when the first frame of the main window was painted.
#pragma once

#include <QObject>

class QEvent;
class QWidget;

namespace quellmark::bench {

// A point in time in milliseconds on the clock that the start was read from.
struct StartTime {
    double execMs = 0;      // the process was executed (or started, see below)
    double mainMs = 0;      // main() was entered
    bool fromScript = false;
};

// Reads the start time and removes its argument from argv, before anything
// else looks at the arguments. bench/run.sh passes "--bench-t0=SECONDS.MICROS",
// the wall clock read by the shell right before it executed the program.
// Without it the process start time in /proc/self/stat is used (10 ms steps).
StartTime takeStartTime(int &argc, char **argv);

// Watches `window` for the first paint of any of its widgets. When the frame
// that paint begins is finished (the next turn of the event loop, after the
// paint and the flush to the screen), prints one line
//   main_ms=… paint_ms=… frame_ms=… cpu_ms=… maxrss_kib=…
// (times since the process was executed, the processor time the process has
// used in all its threads, its peak resident memory so far) and
// quits the event loop. Gives up with exit code 3 after 30 s without a frame.
class FirstFrameProbe : public QObject {
public:
    FirstFrameProbe(QWidget *window, const StartTime &start);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void report();

    QWidget *window_;
    StartTime start_;
    double paintMs_ = 0;
    bool painted_ = false;
};

} // namespace quellmark::bench
