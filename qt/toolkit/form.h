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

#include <functional>
#include <memory>

class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace quellmark::toolkit {

class Announcer;

// What the window does after a button's click, as the game decides it: read
// a new narrative out to screen-reader users, and give the keyboard focus to
// button number `focus` (in the order added), or leave it where it is.
struct ClickResult {
    bool newNarrative = false;
    int focus = -1;
};

class Form : public QWidget {
public:
    // `extent`: the area the controls need; `clientSize`: the window's
    // client area at its design size; `designFrame`: the whole window, frame
    // included, at its design place and size.
    Form(const QSize &extent, const QSize &clientSize, const QRect &designFrame);
    ~Form() override;

    // ---- Building the window: controls in declaration (= keyboard) order.
    // `spokenCaption`, when given, is what a screen reader reads for the
    // caption (the story's marks spoken as words).
    void addButton(const QString &name, const QString &caption, const QRect &place,
                   bool visible, std::function<ClickResult()> onClick, const QString &spokenCaption = {});
    void addNarrativePanel(const QString &name, const QRect &place, const QString &accessibleName);

    // ---- What the game's scripts do; buttons by the order they were added in.
    void clearNarrative();
    // `spoken`: the paragraph as the screen reader announces it.
    void appendParagraph(const QString &text, const QString &spoken);
    void setButtonCaption(int button, const QString &caption, const QString &spokenCaption = {});
    void setButtonVisible(int button, bool visible);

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
    void announceNarrative();

    QScrollArea *scrollArea_ = nullptr;
    QWidget *content_ = nullptr;
    QPlainTextEdit *narrative_ = nullptr;
    std::unique_ptr<Announcer> announcer_;
    bool announcedOpening_ = false;
    QStringList spokenNarrative_;   // the panel's paragraphs as announced
    QList<QPushButton *> buttons_;   // in the order added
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
