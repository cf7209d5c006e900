#include "toolkit/application.h"

#include "toolkit/form.h"


namespace quellmark::toolkit {

namespace {

QString &applicationTitle()
{
    static QString title;
    return title;
}

} // namespace

Application::Application(int &argc, char **argv) : app_(argc, argv)
{
    // The desktop entry names the program for launchers and task bars.
    // No application display name: Qt would append it to the window title.
    QGuiApplication::setDesktopFileName(QStringLiteral("quellmark"));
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
