// The game's start-up, step for step as qt/main.cpp does it, with a probe
// that reports the time to the first frame and the peak resident memory,
// then quits. Built from the same sources as the game; the game itself has
// no benchmarking hook.
#include "qt/Unit1.h"
#include "bench/first_frame.h"
#include "qt/toolkit/application.h"

int main(int argc, char **argv)
{
    const quellmark::bench::StartTime start = quellmark::bench::takeStartTime(argc, argv);

    using namespace quellmark;

    toolkit::Application application(argc, argv);
    application.setHelpFile(QStringLiteral("C:/Documents and Settings/Player/My Documents/Help.txt"));
    application.setTitle(
        QString::fromUtf8(kApplicationTitle.data(), static_cast<qsizetype>(kApplicationTitle.size())));
    Form1 = application.createForm<TForm1>();

    bench::FirstFrameProbe probe(Form1, start);
    return application.run();
}
