#include "qt/toolkit/form.h"

#include "engine/controls.h"
#include "qt/toolkit/announcer.h"
#include "qt/toolkit/input_filter.h"
#include "qt/toolkit/message_box.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace quellmark::toolkit {

namespace {

// A push button that also clicks on Enter, as buttons of this game always
// have, and that shrinks its font when its caption would not fit. Unmarked
// repeats of a held key and a double click's second press on another button
// never reach it: the window's input filter takes them.
class ChoiceButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    // An empty accessible name: the caption reads as it is written.
    void setCaption(const QString &caption, const QString &accessibleName)
    {
        setText(caption);
        setAccessibleName(accessibleName);
        fitCaption();
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // The keypad's Enter comes with the keypad modifier.
        if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // A held-down Enter repeats; the repeats Qt marks end here, the
            // ones it cannot tell in the window's input filter.
            if (!event->isAutoRepeat())
                click();
            event->accept();
            return;
        }
        QPushButton::keyPressEvent(event);
    }

    // Qt hands the focus of a button being hidden to the next one in the
    // chain. While a click swaps the screen that would walk it through the
    // buttons being hidden one after another, and a screen reader could name
    // them; the focus waits on the hidden button instead, until the window
    // gives it to the new screen's top choice.
    bool focusNextPrevChild(bool next) override
    {
        if (holdFocusWhenHidden && isHidden())
            return true;
        return QPushButton::focusNextPrevChild(next);
    }

    void changeEvent(QEvent *event) override
    {
        QPushButton::changeEvent(event);
        if (event->type() == QEvent::ParentChange || event->type() == QEvent::FontChange)
            fitCaption();
    }

private:
    int roomForText() const
    {
        QStyleOptionButton option;
        initStyleOption(&option);
        const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this);
        const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
        return width() - margin - 2 * frame;
    }

    // Long captions get a smaller font instead of losing their ends.
    void fitCaption()
    {
        if (fitting_)
            return;
        fitting_ = true;
        setFont(QFont());   // back to the window's font
        QFont font = this->font();
        font.setPixelSize(fittedCaptionSize(font.pixelSize(), roomForText(), [&font, this](int size) {
            font.setPixelSize(size);
            return QFontMetrics(font).horizontalAdvance(text());
        }));
        if (font != this->font())
            setFont(font);
        fitting_ = false;
    }

    bool fitting_ = false;

public:
    static inline bool holdFocusWhenHidden = false;
};

// The window font is compiled in, so the game looks the same everywhere.
void loadCompiledInFonts()
{
    static const bool loaded =
        QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/DejaVuSansMono.ttf")) >= 0;
    Q_UNUSED(loaded);
}

} // namespace

Form::Form(const QSize &extent, const QSize &clientSize, const QRect &designFrame, Platform platform)
    : clientSize_(clientSize), designFrame_(designFrame), platform_(std::move(platform))
{
    loadCompiledInFonts();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scrollArea_ = new QScrollArea(this);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setWidgetResizable(false);   // scroll bars exactly when smaller
    scrollArea_->setBackgroundRole(QPalette::Window);
    scrollArea_->viewport()->setBackgroundRole(QPalette::Window);
    layout->addWidget(scrollArea_);

    content_ = new QWidget;
    content_->setFixedSize(extent);
    content_->setBackgroundRole(QPalette::Window);
    scrollArea_->setWidget(content_);
    // The scroll area itself is no stop on the keyboard's way round.
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    announcer_ = std::make_unique<Announcer>(this);
}

Form::~Form() = default;

void Form::addButton(const QString &name, const QString &caption, const QRect &place, bool visible,
                     std::function<void()> onClick, const QString &accessibleName, const QString &toolTip)
{
    auto *button = new ChoiceButton(content_);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setCaption(caption, accessibleName);
    button->setToolTip(toolTip);
    button->setAutoDefault(false);
    button->setVisible(visible);
    if (!inputFilter_)
        inputFilter_ = new InputFilter(this, InputFilter::MarkedRepeats::PassOn, platform_.clock);
    button->installEventFilter(inputFilter_);
    connect(button, &QPushButton::clicked, this, [onClick = std::move(onClick)] {
        ChoiceButton::holdFocusWhenHidden = true;
        onClick();
        ChoiceButton::holdFocusWhenHidden = false;
    });
    buttons_.append(button);
    if (lastControl_)
        setTabOrder(lastControl_, button);
    lastControl_ = button;
}

void Form::addNarrativePanel(const QString &name, const QRect &place, const QString &accessibleName)
{
    narrative_ = new QPlainTextEdit(content_);
    narrative_->setObjectName(name);
    narrative_->setGeometry(place);
    narrative_->setReadOnly(true);
    narrative_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    narrative_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    narrative_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    narrative_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    narrative_->setTabChangesFocus(true);
    narrative_->setAccessibleName(accessibleName);
    if (lastControl_)
        setTabOrder(lastControl_, narrative_);
    lastControl_ = narrative_;
}

void Form::showNarrative(const QStringList &paragraphs)
{
    // One change to the text, whatever its length: a screen reader, which
    // drops events when too many wait, hears of one change and not of one per
    // paragraph (the new story's announcement would be lost). Written through
    // a cursor of the document's own and laid out at once, so the frame that
    // shows the click shows the whole new text, from its first line.
    narrative_->clear();
    QTextCursor(narrative_->document()).insertText(paragraphs.join(u'\n'));
    narrative_->moveCursor(QTextCursor::Start);   // the caret was carried along
}

void Form::setButtonCaption(int button, const QString &caption, const QString &accessibleName)
{
    static_cast<ChoiceButton *>(buttons_.at(button))->setCaption(caption, accessibleName);
}

void Form::setButtonVisible(int button, bool visible)
{
    buttons_.at(button)->setVisible(visible);
}

void Form::showAtDesignPosition()
{
    resize(clientSize_);
    move(designFrame_.topLeft());
    placeOnScreen();
    show();
    // Lay the story out at the panel's width now, so that the first frame
    // is already final instead of being painted twice.
    if (auto *layout = qobject_cast<QPlainTextDocumentLayout *>(
            narrative_->document()->documentLayout())) {
        for (QTextBlock block = narrative_->document()->begin(); block.isValid();
             block = block.next())
            layout->ensureBlockLayout(block);
    }
}

void Form::placeOnScreen()
{
    // The frame as the window system draws it once the window has been
    // framed; before that, the frame it was designed with (a title bar and
    // borders as large as most desktops draw).
    QMargins margins = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (margins.isNull()) {
        const int border = (designFrame_.width() - clientSize_.width()) / 2;
        margins = {border, designFrame_.height() - clientSize_.height() - border, border, border};
    }
    const QRect frame(designFrame_.topLeft(),
                      clientSize_.grownBy(margins));
    QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect placed = fitOnScreen(frame, screen->availableGeometry());
    move(placed.topLeft());
    resize(placed.size().shrunkBy(margins));
}

QRect fitOnScreen(const QRect &frame, const QRect &available)
{
    if (available.isEmpty() || available.contains(frame))
        return frame;
    const QSize size = frame.size().boundedTo(available.size());
    const int x = std::clamp(frame.x(), available.x(), available.x() + available.width() - size.width());
    const int y = std::clamp(frame.y(), available.y(), available.y() + available.height() - size.height());
    return {QPoint(x, y), size};
}

void Form::announce(const QString &text)
{
    if (activated_)
        announcer_->announce(text);
    else
        pendingAnnouncement_ = text;
}

void Form::focusButton(int button)
{
    if (!activated_) {
        pendingFocus_ = button;
        return;
    }
    if (QPushButton *next = buttons_.value(button))
        next->setFocus(Qt::TabFocusReason);
}

void Form::showMessage(const QString &text)
{
    if (platform_.showMessage)
        platform_.showMessage(text);
    else
        toolkit::showMessage(text, this, platform_.clock);
}

void Form::followStartUp()
{
    activated_ = true;
    if (!pendingAnnouncement_.isEmpty())
        announce(std::exchange(pendingAnnouncement_, {}));
    if (pendingFocus_ >= 0)
        focusButton(std::exchange(pendingFocus_, -1));
}

QString Form::lastAnnouncement() const
{
    return announcer_->lastAnnouncement();
}

bool Form::event(QEvent *event)
{
    // A screen reader takes in nothing of a window before the player comes
    // to it: start-up's follow-up waits for that.
    if (event->type() == QEvent::WindowActivate && !activated_) {
        const bool handled = QWidget::event(event);
        followStartUp();
        return handled;
    }
    return QWidget::event(event);
}

QPushButton *Form::button(const QString &name) const
{
    return content_->findChild<QPushButton *>(name, Qt::FindDirectChildrenOnly);
}

} // namespace quellmark::toolkit
