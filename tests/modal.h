// Checks on a real modal message box, from inside its modal loop. A failing
// check returns early from the checks; the box is closed all the same, so
// the test fails instead of waiting forever for a player.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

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

// Runs `checks` with the modal box once its loop has started (schedule it
// just before the click that opens the box), then closes the box if the
// checks left it open.
inline void checkWhenModal(std::function<void(QWidget *box)> checks)
{
    QTimer::singleShot(0, [checks = std::move(checks)] {
        const ModalCloser closer;
        checks(QApplication::activeModalWidget());
    });
}

} // namespace quellmark::tests
