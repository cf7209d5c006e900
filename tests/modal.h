// Checks on a real modal message box, from inside its modal loop. A failing
// check returns early from the checks; the box is closed all the same, so
// the test fails instead of waiting forever for a player.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace quellmark::tests {

// Closes whatever modal dialog is still open when it goes out of scope.
struct ModalCloser {
    ~ModalCloser()
    {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    }
};

// Runs `checks` once a modal box is open (make it just before the click that
// opens the box), then closes the box if the checks left it open. It belongs
// to the test's scope: when it goes, its checks (which may hold the test's
// locals) can no longer run, and if no box ever opened the test fails there.
class WhenModal {
public:
    explicit WhenModal(std::function<void(QWidget *box)> checks) : checks_(std::move(checks))
    {
        QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box)
                return;
            poll_.stop();
            ran_ = true;
            const ModalCloser closer;
            checks_(box);
        });
        poll_.start(0);
    }
    ~WhenModal()
    {
        if (!ran_ && !QTest::currentTestFailed())
            QTest::qFail("no modal box opened while the checks waited for one", __FILE__, __LINE__);
    }
    WhenModal(const WhenModal &) = delete;
    WhenModal &operator=(const WhenModal &) = delete;

private:
    std::function<void(QWidget *box)> checks_;
    QTimer poll_;   // its timeouts go with it
    bool ran_ = false;
};

} // namespace quellmark::tests
