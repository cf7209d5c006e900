#include "qt/toolkit/message_box.h"

#include "qt/toolkit/application.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace quellmark::toolkit {

namespace {

MessageHandler &messageHandler()
{
    static MessageHandler handler;
    return handler;
}

// A box without a parent, so that it is centred on a screen rather than on the
// window; Qt alone would pick the screen under the pointer, which on a desk of
// two monitors need not be the game's.
class ScreenCentredBox : public QMessageBox {
public:
    explicit ScreenCentredBox(QScreen *screen) : screen_(screen)
    {
        if (screen_)
            setScreen(screen_);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);   // fits the box to its text first
        if (screen_ && !event->spontaneous())
            centreOnScreen(*this, *screen_);
    }

private:
    QScreen *screen_;
};

// A held key repeats. The Enter that opened a box, held a moment too long,
// would press the box's OK before the player had read a word: the box and
// its button answer only keys pressed afresh. Qt marks repeats, but on X11
// only when a repeat's press has arrived by the time it reads the release
// that comes with it. Under a screen reader, which every key passes through,
// it often has not: the repeat comes as a release and, 1 to 5 ms later, a
// press, both unmarked, and the box closed. So a press of the key released
// a moment before counts as a repeat too: a key repeats every 40 ms or so,
// and no finger lifts and presses a key again within 30 ms.
class FreshKeysOnly : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (event->type() == QEvent::KeyRelease) {
            lastReleased_ = key->key();
            sinceRelease_.start();
            return key->isAutoRepeat();
        }
        return key->isAutoRepeat()
               || (key->key() == lastReleased_ && sinceRelease_.isValid()
                   && sinceRelease_.elapsed() < kRepeatGapMs);
    }

private:
    static constexpr qint64 kRepeatGapMs = 30;
    int lastReleased_ = 0;
    QElapsedTimer sinceRelease_;
};

} // namespace

void centreOnScreen(QWidget &window, const QScreen &screen)
{
    const QRect area = screen.availableGeometry();
    const QSize size = window.frameGeometry().size();
    window.move(area.x() + (area.width() - size.width()) / 2,
                area.y() + (area.height() - size.height()) / 2);
}

void prepareMessageBox(QMessageBox &box, const QString &text)
{
    box.setWindowTitle(Application::title());
    box.setIcon(QMessageBox::NoIcon);
    box.setTextFormat(Qt::PlainText);
    // The story's texts break lines with a bare carriage return, which a
    // label would otherwise render as a space in some styles.
    QString lines = text;
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(lines);
    box.setStandardButtons(QMessageBox::Ok);
    QPushButton *ok = qobject_cast<QPushButton *>(box.button(QMessageBox::Ok));
    ok->setIcon(QIcon());   // some styles put a stock icon on it
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    auto *freshKeysOnly = new FreshKeysOnly(&box);
    box.installEventFilter(freshKeysOnly);
    ok->installEventFilter(freshKeysOnly);
}

void showMessage(const QString &text, const QWidget *window)
{
    if (const MessageHandler &handler = messageHandler()) {
        handler(text);
        return;
    }
    // exec() makes the box application-modal, so the main window takes no
    // input while it is open.
    ScreenCentredBox box(window ? window->screen() : QGuiApplication::primaryScreen());
    prepareMessageBox(box, text);
    box.exec();
}

MessageHandler setMessageHandler(MessageHandler handler)
{
    MessageHandler previous = std::move(messageHandler());
    messageHandler() = std::move(handler);
    return previous;
}

} // namespace quellmark::toolkit
