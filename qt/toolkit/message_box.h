// The modal message box of dead-end answers and notes pages.
#pragma once

#include <QString>

#include <functional>

class QMessageBox;
class QScreen;
class QWidget;

namespace quellmark::toolkit {

// Shows `text` in a modal box titled with the application's title and returns
// once the player has closed it. A carriage return starts a new line. The box
// is centred on the screen that holds `window` (the game's window).
void showMessage(const QString &text, const QWidget *window = nullptr);

// Replaces what showMessage does, so that tests can watch the messages without
// a modal loop. Returns the handler in place before; an empty one restores the box.
using MessageHandler = std::function<void(const QString &)>;
MessageHandler setMessageHandler(MessageHandler handler);

// Dresses `box` as showMessage would for `text`, without showing it.
void prepareMessageBox(QMessageBox &box, const QString &text);

// Centres a window on the free area of `screen`.
void centreOnScreen(QWidget &window, const QScreen &screen);

} // namespace quellmark::toolkit
