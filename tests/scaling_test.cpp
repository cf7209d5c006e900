// The window on dense screens and at other font resolutions: CTest runs this
// test several times, with QT_SCALE_FACTOR and QT_FONT_DPI set as a player's
// desktop would set them. Whatever the density, every caption is readable
// whole, the slots keep their order and spacing, and text is drawn at the
// screen's own resolution.
#include "qt/Unit1.h"
#include "tests/offscreen_main.h"
#include "tests/text.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

using namespace quellmark;
using tests::qs;

namespace {

// Room for text inside a button, as the style lays it out.
int textRoom(const QPushButton &button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    const int margin = button.style()->pixelMetric(QStyle::PM_ButtonMargin, &option, &button);
    const int frame = button.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &button);
    return button.width() - margin - 2 * frame;
}

} // namespace

class ScalingTest : public QObject {
    Q_OBJECT

private slots:
    void textIsDrawnAtTheScreensResolution()
    {
        TForm1 form;
        form.showAtDesignPosition();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Qt scales the whole window by the screen's density / 96 (and by any
        // scale factor asked for), so text is rendered with that many pixels.
        const double density = qEnvironmentVariable("QT_FONT_DPI", "96").toDouble();
        const double expected =
            qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble() * density / 96;
        QCOMPARE(form.devicePixelRatioF(), expected);
        // In the window's own (device-independent) pixels the font keeps the
        // 8 x 16 cell that the layout was drawn for, at every density.
        QCOMPARE(form.font().pixelSize(), 14);
        QCOMPARE(QFontMetrics(form.font()).height(), 16);
        QCOMPARE(QFontMetrics(form.font()).horizontalAdvance(QLatin1Char('0')), 8);
    }

    void everyCaptionIsReadableWhole()
    {
        TForm1 form;
        form.showAtDesignPosition();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QStringList captions;
        for (const story::Screen *screen : story::screens()) {
            for (const story::Choice &choice : screen->choices) {
                QPushButton *b = form.button(qs(choice.name));
                QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) <= textRoom(*b),
                         qPrintable(b->text()));
                QVERIFY(b->fontMetrics().height() <= b->height());
                if (!choice.click.gameOverCaption.empty())
                    captions << qs(choice.click.gameOverCaption);
            }
        }
        QCOMPARE(captions.size(), 1);
        QPushButton *gameOver = form.button(QStringLiteral("ButtonGameOver"));
        const std::vector<Control> roster = controls(story::theStory());
        const auto index = static_cast<int>(findControl(roster, "ButtonGameOver") - roster.data());
        static_cast<toolkit::Form &>(form).setButtonCaption(index, captions.first());
        QVERIFY(gameOver->fontMetrics().horizontalAdvance(gameOver->text()) <= textRoom(*gameOver));
        QVERIFY(gameOver->fontMetrics().height() <= gameOver->height());
    }

    void slotsKeepTheirOrderAndSpacing()
    {
        TForm1 form;
        form.showAtDesignPosition();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect notes = form.button(QStringLiteral("Button5"))->geometry();
        for (const story::Screen *screen : story::screens()) {
            int previousBottom = form.narrativePanel()->geometry().bottom();
            for (const story::Choice &choice : screen->choices) {
                const QRect place = form.button(qs(choice.name))->geometry();
                if (screen != &story::kGameOver)
                    QCOMPARE(place.top() - previousBottom - 1, 7);
                previousBottom = place.bottom();
                QVERIFY2(!place.intersects(notes), choice.name.data());
            }
        }
    }
};

int main(int argc, char **argv)
{
    return quellmark::tests::runOffscreen<ScalingTest>(argc, argv);
}

#include "scaling_test.moc"
