// Quellmark: start-up. Prepare the toolkit, name the application, build the
// window with its opening screen, and hand the player's clicks to it.
#include "qt/Unit1.h"
#include "qt/toolkit/application.h"

int main(int argc, char **argv)
{
    using namespace quellmark;

    // The toolkit comes first.
    toolkit::Application application(argc, argv);
    // The help file: a fixed path that nothing ever opens; F1 does nothing.
    application.setHelpFile(QStringLiteral("C:/Documents and Settings/Player/My Documents/Help.txt"));
    // The title shown on every message box.
    application.setTitle(
        QString::fromUtf8(kApplicationTitle.data(), static_cast<qsizetype>(kApplicationTitle.size())));
    // The window, already showing the opening when it first appears.
    Form1 = application.createForm<TForm1>();
    // Until the player closes the window.
    return application.run();
}
