// Start-up as the game does it, then the player closes the window: the event
// loop ends and the process exits with code 0, on whatever screen it was.
#include "qt/Unit1.h"
#include "qt/toolkit/application.h"

#include <QPushButton>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    using namespace quellmark;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    toolkit::Application application(argc, argv);
    application.setHelpFile(QStringLiteral("C:/Help.txt"));
    application.setTitle(
        QString::fromUtf8(kApplicationTitle.data(), static_cast<qsizetype>(kApplicationTitle.size())));
    TForm1 *form = application.createForm<TForm1>();
    bool closed = false;
    QTimer::singleShot(0, [form, &closed] {
        // Somewhere in the story, not on its first screen.
        form->button(QStringLiteral("Button2"))->click();
        closed = form->close();
    });
    const int exitCode = application.run();
    const bool played = form->button(QStringLiteral("Button1StartVar1"))->isVisibleTo(form);
    std::printf("played a click: %s; window closed: %s; event loop returned %d\n",
                played ? "yes" : "no", closed ? "yes" : "no", exitCode);
    return played && closed && exitCode == 0 ? 0 : 1;
}
