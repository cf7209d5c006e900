// Has the screen reader speak a text in full, such as the story of a new
// screen, without taking the keyboard focus from the choices.
#pragma once

#include <QString>

class QWidget;

namespace quellmark::toolkit {

class Announcer {
public:
    // Builds its (invisible, unfocusable) widgets inside `window`.
    explicit Announcer(QWidget *window);

    void announce(const QString &text);
    // The last text announced, as a screen reader reads it.
    QString lastAnnouncement() const;

private:
    QWidget *notice_;
};

} // namespace quellmark::toolkit
