// The application object: initialises the toolkit, keeps the title that the
// task bar and every message box show, creates the main window and runs the
// event loop until that window is closed.
#pragma once

#include <QApplication>
#include <QString>

#include <memory>

namespace quellmark::toolkit {

class Form;

class Application {
public:
    // Initialises the toolkit; the first and only call of its kind. Where no
    // window can be shown at all (no display), says so in one line and ends
    // the process with exit code 1.
    Application(int &argc, char **argv);
    ~Application();

    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    void setTitle(const QString &title);
    void setHelpFile(const QString &path);   // kept, never opened
    QString helpFile() const { return helpFile_; }

    // Creates a window; the first one created is the main window.
    template <typename F>
    F *createForm()
    {
        auto *form = new F;
        adopt(form);
        return form;
    }

    // Shows the main window and handles input until it is closed.
    int run();

    // The application's title: the caption of every message box.
    static QString title();

private:
    void adopt(Form *form);

    // Watches the toolkit's messages while app_ is being made (see the .cpp).
    struct StartupWatch {
        StartupWatch();
        void end();
    };

    StartupWatch startupWatch_;
    QApplication app_;
    QString helpFile_;
    std::unique_ptr<Form> mainForm_;
};

} // namespace quellmark::toolkit
