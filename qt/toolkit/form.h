// A fixed-layout window: a narrative panel and push buttons at fixed places
// in a client area that scrolls when the window is made smaller than it.
// Controls are found by name (their objectName).
#pragma once

#include <QHash>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace quellmark::toolkit {

class Announcer;

// What a button's click did to the window, as far as the window must know:
// a new narrative is read out to screen-reader users.
enum class ClickResult { SameNarrative, NewNarrative };

class Form : public QWidget {
public:
    // `extent`: the area the controls need; `clientSize`: the window's
    // client area at its design size; `designFrame`: the whole window, frame
    // included, at its design place and size.
    Form(const QSize &extent, const QSize &clientSize, const QRect &designFrame);
    ~Form() override;

    // ---- Building the window: controls in declaration (= keyboard) order.
    void addButton(const QString &name, const QString &caption, const QRect &place,
                   bool visible, std::function<ClickResult()> onClick);
    void addNarrativePanel(const QString &name, const QRect &place, const QString &accessibleName);

    // ---- What the game's scripts do.
    void clearNarrative();
    void appendParagraph(const QString &text);
    QString buttonCaption(const QString &name) const;
    void setButtonCaption(const QString &name, const QString &caption);
    void setButtonVisible(const QString &name, bool visible);

    // Shows the window at its design position and size where that fits the
    // free area of the screen that holds it, and otherwise on that screen
    // (see fitOnScreen).
    void showAtDesignPosition();

    // ---- For tests and tools that look at the window.
    QPushButton *button(const QString &name) const;
    QPlainTextEdit *narrativePanel() const { return narrative_; }
    QWidget *clientArea() const { return content_; }
    QScrollArea *scrollArea() const { return scrollArea_; }
    // The text last handed to the screen reader to speak.
    QString lastAnnouncement() const;

protected:
    bool event(QEvent *event) override;

private:
    // Puts the keyboard focus on the topmost visible button.
    void focusTopButton();
    void announceNarrative();

    QScrollArea *scrollArea_ = nullptr;
    QWidget *content_ = nullptr;
    QPlainTextEdit *narrative_ = nullptr;
    std::unique_ptr<Announcer> announcer_;
    bool announcedOpening_ = false;
    QHash<QString, QPushButton *> buttons_;
    QObject *inputFilter_ = nullptr;   // shared by every button
    QWidget *lastControl_ = nullptr;
    int paragraphs_ = 0;
    // Moves and sizes the window, not yet shown, onto its screen.
    void placeOnScreen();

    QSize clientSize_;
    QRect designFrame_;
};

// Where a window whose frame would be `frame` goes on a screen whose free
// area is `available`: where it is when it fits; otherwise moved as little
// as brings it inside, and made no larger than the area (a window smaller
// than its controls shows scroll bars).
QRect fitOnScreen(const QRect &frame, const QRect &available);

} // namespace quellmark::toolkit
