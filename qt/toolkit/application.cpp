#include "qt/toolkit/application.h"

#include "qt/toolkit/form.h"

#include <QFile>
#include <QIcon>

#include <cstdio>
#include <cstdlib>

namespace quellmark::toolkit {

namespace {

QtMessageHandler previousHandler = nullptr;

// While the toolkit starts, its platform plug-in reports a missing display
// as a page of advice and then aborts with a core dump. A player needs one
// clear line and an ordinary exit code instead.
void startupMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const bool platform = context.category && QByteArray(context.category).startsWith("qt.qpa");
    if (type == QtFatalMsg) {
        if (platform || text.contains(QLatin1String("platform plugin"))) {
            std::fputs("quellmark: cannot open a window: no display is available"
                       " (is DISPLAY or WAYLAND_DISPLAY set?)\n",
                       stderr);
        } else {
            std::fprintf(stderr, "quellmark: %s\n", qPrintable(text.simplified()));
        }
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (platform)
        return;   // the plug-in's advice; the fatal line above sums it up
    if (previousHandler)
        previousHandler(type, context, text);
}

QString &applicationTitle()
{
    static QString title;
    return title;
}

} // namespace

Application::StartupWatch::StartupWatch()
{
    previousHandler = qInstallMessageHandler(startupMessageHandler);
}

void Application::StartupWatch::end()
{
    qInstallMessageHandler(previousHandler);
}

Application::Application(int &argc, char **argv) : app_(argc, argv)
{
    startupWatch_.end();
    // The desktop entry names the program for launchers and task bars.
    // No application display name: Qt would append it to the window title.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quellmark.Quellmark"));
    // The icon of every window, when the program compiled one in.
    QIcon icon;
    for (int size : {16, 24, 32, 48, 256}) {
        const QString file = QStringLiteral(":/icons/%1x%1/apps/quellmark.png").arg(size);
        if (QFile::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
}

Application::~Application() = default;

void Application::setTitle(const QString &title)
{
    applicationTitle() = title;
}

void Application::setHelpFile(const QString &path)
{
    helpFile_ = path;
}

QString Application::title()
{
    return applicationTitle();
}

void Application::adopt(Form *form)
{
    if (!mainForm_)
        mainForm_.reset(form);
}

int Application::run()
{
    if (!mainForm_)
        return 0;
    mainForm_->showAtDesignPosition();
    return QApplication::exec();
}

} // namespace quellmark::toolkit
