#include "bench/first_frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace quellmark::bench {

namespace {

constexpr const char kStartArgument[] = "--bench-t0=";

double clockMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// "SECONDS.MICROS" as the shell prints $EPOCHREALTIME, in milliseconds.
bool parseEpoch(const char *text, double &ms)
{
    char *end = nullptr;
    const long long seconds = std::strtoll(text, &end, 10);
    if (end == text || (*end != '.' && *end != ','))
        return false;
    const char *fraction = end + 1;
    double micros = 0;
    double scale = 1e5;
    for (const char *c = fraction; *c >= '0' && *c <= '9' && scale >= 1; ++c, scale /= 10)
        micros += (*c - '0') * scale;
    ms = static_cast<double>(seconds) * 1e3 + micros / 1e3;
    return true;
}

// The process start time from /proc/self/stat (field 22, in clock ticks
// since boot), as milliseconds on CLOCK_BOOTTIME.
bool processStartMs(double &ms)
{
    std::ifstream stat("/proc/self/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    // The command name (field 2) may hold spaces: count from its closing ')'.
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return false;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    for (int index = 3; index <= 22 && fields >> field; ++index) {
        if (index == 22) {
            ms = std::stod(field) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
            return true;
        }
    }
    return false;
}

// Which clock the start was read on, so that later times use the same one.
clockid_t startClock = CLOCK_REALTIME;

} // namespace

StartTime takeStartTime(int &argc, char **argv)
{
    const double realNow = clockMs(CLOCK_REALTIME);
    const double bootNow = clockMs(CLOCK_BOOTTIME);
    StartTime start;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kStartArgument, sizeof kStartArgument - 1) != 0)
            continue;
        start.fromScript = parseEpoch(argv[i] + sizeof kStartArgument - 1, start.execMs);
        for (int j = i; j < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
        break;
    }
    if (start.fromScript) {
        startClock = CLOCK_REALTIME;
        start.mainMs = realNow;
    } else {
        startClock = CLOCK_BOOTTIME;
        start.mainMs = bootNow;
        if (!processStartMs(start.execMs))
            start.execMs = bootNow;
    }
    return start;
}

FirstFrameProbe::FirstFrameProbe(QWidget *window, const StartTime &start)
    : window_(window), start_(start)
{
    // A window covered by opaque children (the game's scroll area) gets no
    // paint of its own: watch every widget of the window.
    QCoreApplication::instance()->installEventFilter(this);
    QTimer::singleShot(30000, this, [] {
        std::fprintf(stderr, "no frame was painted within 30 s\n");
        std::exit(3);
    });
}

bool FirstFrameProbe::eventFilter(QObject *watched, QEvent *event)
{
    if (painted_ || event->type() != QEvent::Paint || !watched->isWidgetType())
        return false;
    if (static_cast<QWidget *>(watched)->window() == window_) {
        painted_ = true;
        paintMs_ = clockMs(startClock);
        QCoreApplication::instance()->removeEventFilter(this);
        // The first paint begins the frame; the rest of the window is painted
        // and the frame flushed before the event loop takes the next event.
        QMetaObject::invokeMethod(this, [this] { report(); }, Qt::QueuedConnection);
    }
    return false;
}

void FirstFrameProbe::report()
{
    const double frameMs = clockMs(startClock);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double cpuMs = clockMs(CLOCK_PROCESS_CPUTIME_ID);
    std::printf("main_ms=%.3f paint_ms=%.3f frame_ms=%.3f cpu_ms=%.3f maxrss_kib=%ld clock=%s\n",
                start_.mainMs - start_.execMs, paintMs_ - start_.execMs,
                frameMs - start_.execMs, cpuMs, usage.ru_maxrss,
                start_.fromScript ? "exec" : "proc-stat");
    std::fflush(stdout);
    QCoreApplication::quit();
}

} // namespace quellmark::bench
