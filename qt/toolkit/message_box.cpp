#include "qt/toolkit/message_box.h"

#include "qt/toolkit/application.h"
#include "qt/toolkit/input_filter.h"

#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace quellmark::toolkit {

namespace {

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

} // namespace

void centreOnScreen(QWidget &window, const QScreen &screen)
{
    const QRect area = screen.availableGeometry();
    const QSize size = window.frameGeometry().size();
    window.move(area.x() + (area.width() - size.width()) / 2,
                area.y() + (area.height() - size.height()) / 2);
}

void prepareMessageBox(QMessageBox &box, const QString &text, const InputClock &clock)
{
    box.setWindowTitle(Application::title());
    box.setIcon(QMessageBox::NoIcon);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    QPushButton *ok = qobject_cast<QPushButton *>(box.button(QMessageBox::Ok));
    ok->setIcon(QIcon());   // some styles put a stock icon on it
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    // The Enter that opened the box, held a moment too long, must not press
    // its OK before the player has read a word; nor may a double click's
    // second press that lands on OK. The box never saw the press that opened
    // it: its filter takes that key, still down, for held.
    auto *filter = new InputFilter(&box, InputFilter::MarkedRepeats::Swallow, clock);
    box.installEventFilter(filter);
    ok->installEventFilter(filter);
}

void showMessage(const QString &text, const QWidget *window, const InputClock &clock)
{
    // exec() makes the box application-modal, so the main window takes no
    // input while it is open.
    ScreenCentredBox box(window ? window->screen() : QGuiApplication::primaryScreen());
    prepareMessageBox(box, text, clock);
    box.exec();
}

} // namespace quellmark::toolkit
