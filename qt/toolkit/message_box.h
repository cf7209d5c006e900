// The modal message box of dead-end answers and notes pages.
#pragma once

#include "qt/toolkit/platform.h"

#include <QString>

class QMessageBox;
class QScreen;
class QWidget;

namespace quellmark::toolkit {

// Shows `text` in a modal box titled with the application's title and returns
// once the player has closed it. The box is centred on the screen that holds
// `window` (the game's window); its keys are timed on `clock`.
void showMessage(const QString &text, const QWidget *window = nullptr, const InputClock &clock = {});

// Dresses `box` as showMessage would for `text`, without showing it.
void prepareMessageBox(QMessageBox &box, const QString &text, const InputClock &clock = {});

// Centres a window on the free area of `screen`.
void centreOnScreen(QWidget &window, const QScreen &screen);

} // namespace quellmark::toolkit
