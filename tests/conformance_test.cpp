// The desktop window held to the engine's conformance trace: every state of
// the game's story and every click in each, on real windows, must show and
// say exactly what tests/trace.txt says; and the same for the three-screen
// story, whose trace the engine writes on the spot.
#include "committed_trace.h"
#include "qt/Unit1.h"
#include "tests/small_story.h"
#include "tests/trace_walk.h"

#include <QAccessible>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace quellmark;

namespace {

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The desktop window as the trace walk drives and reads it. Its boxes are
// answered at once; what is read out is caught as a screen reader gets it,
// from the notifications the window shows. Its clock stands still: the keys
// the walk presses one after another are never taken for a held one.
class DesktopWindow final : public tests::TracedWindow, private QObject {
public:
    explicit DesktopWindow(const story::Story &story)
        : form_(story, toolkit::Platform{[] { return qint64(1000); },
                                         [this](const QString &text) { messages_.push_back(text.toStdString()); }})
    {
        qApp->installEventFilter(this);
        form_.showAtDesignPosition();
        form_.activateWindow();
        QVERIFY2(QTest::qWaitForWindowActive(&form_), "the window never became active");
    }
    ~DesktopWindow() override { qApp->removeEventFilter(this); }

    void press(std::string_view name) override
    {
        QPushButton *button = form_.button(qs(name));
        QVERIFY2(button && button->isVisible(), ("no visible button " + std::string(name)).c_str());
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Return);
    }
    std::string narrative() override { return form_.narrativePanel()->toPlainText().toStdString(); }
    std::vector<std::string> visibleButtons() override
    {
        std::vector<std::string> names;
        for (int i = 0; QPushButton *button = form_.button(i); ++i) {
            if (button->isVisible())
                names.push_back(button->objectName().toStdString());
        }
        return names;
    }
    std::string caption(std::string_view name) override { return form_.button(qs(name))->text().toStdString(); }
    std::vector<std::string> takeMessages() override { return std::exchange(messages_, {}); }
    std::vector<std::string> takeAnnouncements() override { return std::exchange(announced_, {}); }
    std::string focused() override
    {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName().toStdString() : std::string();
    }

private:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            QAccessibleInterface *object = QAccessible::queryAccessibleInterface(watched);
            if (object && object->role() == QAccessible::Notification)
                announced_.push_back(object->text(QAccessible::Name).toStdString());
        }
        return false;
    }

    std::vector<std::string> messages_;   // before the window, which writes to it
    TForm1 form_;
    std::vector<std::string> announced_;
};

tests::TracedEdition desktopEdition(const story::Story &story)
{
    tests::TracedEdition edition{story, {}, {}, std::string(kNotesButton), nullptr};
    for (const Control &control : controls(story)) {
        edition.roster.emplace_back(control.name);
        edition.captions.emplace_back(control.caption);
    }
    edition.open = [&story] { return std::make_unique<DesktopWindow>(story); };
    return edition;
}

} // namespace

class ConformanceTest : public QObject {
    Q_OBJECT

private slots:
    void theGameConformsToTheCommittedTrace()
    {
        const std::string committed(kCommittedTrace);
        const std::string difference =
            tests::firstDifference(tests::tracedEdition(desktopEdition(story::theStory()), committed), committed);
        QVERIFY2(difference.empty(), difference.c_str());
    }

    void theSmallStoryConformsToItsTrace()
    {
        const std::string expected = conformanceTrace(tests::small::kStory);
        const std::string difference =
            tests::firstDifference(tests::tracedEdition(desktopEdition(tests::small::kStory), expected), expected);
        QVERIFY2(difference.empty(), difference.c_str());
    }
};

QTEST_MAIN(ConformanceTest)
#include "conformance_test.moc"
