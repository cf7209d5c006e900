#include "qt/toolkit/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

// Why a notice widget: Orca 43 does not speak text that changes in a widget
// without the focus (the story panel while a choice has it), nor Qt's alert
// events, live regions or a new label; it cuts inserted text at 1,000
// characters. What it does speak whenever it is shown, in full, is an object
// whose accessible role is a notification: its name, with the word
// "notification" in front unless the object sits in a status bar. So the
// notice is an empty widget with the role of a notification, inside an empty
// status bar, both of size zero and out of the keyboard's way; each
// announcement names it with the text and shows it again.

namespace quellmark::toolkit {

namespace {

class StatusBar : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

class Notice : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// Gives the two widgets above their roles; every other object keeps Qt's own.
QAccessibleInterface *roleFactory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String(StatusBar::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::StatusBar);
    if (className == QLatin1String(Notice::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget *window)
{
    static const bool installed = (QAccessible::installFactory(roleFactory), true);
    Q_UNUSED(installed);
    auto *bar = new StatusBar(window);
    bar->setGeometry(0, 0, 0, 0);
    notice_ = new Notice(bar);
    notice_->setGeometry(0, 0, 0, 0);
    notice_->hide();
}

void Announcer::announce(const QString &text)
{
    notice_->hide();
    notice_->setAccessibleName(text);
    notice_->show();
}

QString Announcer::lastAnnouncement() const
{
    return notice_->accessibleName();
}

} // namespace quellmark::toolkit

#include "announcer.moc"
