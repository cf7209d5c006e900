// A fixed-layout window: a narrative panel and push buttons at fixed places
// in a client area that scrolls when the window is made smaller than it.
// Buttons are known by the order they were added in; each also carries its
// control name (its objectName) for screen readers and tests.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "qt/toolkit/platform.h"

#include <functional>
#include <memory>

class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace quellmark::toolkit {

class Announcer;

class Form : public QWidget {
public:
    // `extent`: the area the controls need; `clientSize`: the window's
    // client area at its design size; `designFrame`: the whole window, frame
    // included, at its design place and size.
    // `platform`: the clock and the box the window uses.
    Form(const QSize &extent, const QSize &clientSize, const QRect &designFrame, Platform platform = {});
    ~Form() override;

    // ---- Building the window: controls in declaration (= keyboard) order.
    // `accessibleName`, when given, is what a screen reader says for the
    // caption; `toolTip`, when given, shows when the pointer rests on it.
    void addButton(const QString &name, const QString &caption, const QRect &place, bool visible,
                   std::function<void()> onClick, const QString &accessibleName = {},
                   const QString &toolTip = {});
    void addNarrativePanel(const QString &name, const QRect &place, const QString &accessibleName);

    // ---- What the game's scripts do; buttons by the order they were added in.
    // The panel shows these paragraphs from its top.
    void showNarrative(const QStringList &paragraphs);
    void setButtonCaption(int button, const QString &caption, const QString &accessibleName = {});
    void setButtonVisible(int button, bool visible);
    // A screen reader speaks `text` in full; the keyboard goes on from
    // button number `button`. Before the player first comes to the window
    // both wait for it, and then happen in the order they were asked for.
    void announce(const QString &text);
    void focusButton(int button);
    // A modal message, on the window's platform.
    void showMessage(const QString &text);

    // Shows the window at its design position and size where that fits the
    // free area of the screen that holds it, and otherwise on that screen
    // (see fitOnScreen).
    void showAtDesignPosition();

    QPushButton *button(int index) const { return buttons_.value(index); }

    // ---- For tests and tools that look at the window.
    // The button with this control name, or null.
    QPushButton *button(const QString &name) const;
    QPlainTextEdit *narrativePanel() const { return narrative_; }
    QWidget *clientArea() const { return content_; }
    QScrollArea *scrollArea() const { return scrollArea_; }
    // The text last handed to the screen reader to speak.
    QString lastAnnouncement() const;

protected:
    bool event(QEvent *event) override;

private:
    // Start-up's follow-up, waiting for the window's first activation.
    void followStartUp();

    QScrollArea *scrollArea_ = nullptr;
    QWidget *content_ = nullptr;
    QPlainTextEdit *narrative_ = nullptr;
    std::unique_ptr<Announcer> announcer_;
    bool activated_ = false;
    QString pendingAnnouncement_;
    int pendingFocus_ = -1;
    QList<QPushButton *> buttons_;   // in the order added
    QObject *inputFilter_ = nullptr;   // shared by every button
    QWidget *lastControl_ = nullptr;
    // Moves and sizes the window, not yet shown, onto its screen.
    void placeOnScreen();

    QSize clientSize_;
    QRect designFrame_;
    Platform platform_;
};

// Where a window whose frame would be `frame` goes on a screen whose free
// area is `available`: where it is when it fits; otherwise moved as little
// as brings it inside, and made no larger than the area (a window smaller
// than its controls shows scroll bars).
QRect fitOnScreen(const QRect &frame, const QRect &available);

} // namespace quellmark::toolkit
