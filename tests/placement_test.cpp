// Where the window and its message boxes come up, on the screens that
// QUELLMARK_SCREENS names (the offscreen platform's configuration gives them):
// "laptop at 150 %" (1366 x 768 at 150 %: 911 x 512), "netbook at 150 %"
// (1024 x 600 at 150 %: 683 x 400, lower than the window's controls),
// "two monitors" (1280 x 1024, and 1920 x 1080 to its right).
#include "qt/Unit1.h"
#include "qt/toolkit/form.h"
#include "tests/modal.h"
#include "tests/offscreen_main.h"

#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace quellmark;

namespace {

QString screens()
{
    return qEnvironmentVariable("QUELLMARK_SCREENS");
}

// Where the box of the notes button comes up, on which screen.
struct BoxPlace {
    QRect frame;
    QScreen *screen = nullptr;
};

BoxPlace openNotes(TForm1 &form)
{
    BoxPlace place;
    const tests::WhenModal whenModal([&place](QWidget *box) {
        place = {box->frameGeometry(), box->screen()};
    });
    form.button(QStringLiteral("Button5"))->click();
    return place;
}

} // namespace

class PlacementTest : public QObject {
    Q_OBJECT

private slots:
    void fitOnScreenKeepsMovesOrShrinks_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("placed");
        const QRect design(202, 112, 640, 521);
        QTest::newRow("fits") << design << QRect(0, 0, 1280, 1024) << design;
        QTest::newRow("fits on a screen to the right")
            << QRect(1482, 112, 640, 521) << QRect(1280, 0, 1920, 1080) << QRect(1482, 112, 640, 521);
        QTest::newRow("too low: moved up") << design << QRect(0, 0, 1024, 600) << QRect(202, 79, 640, 521);
        QTest::newRow("too far right: moved left")
            << design << QRect(0, 0, 800, 800) << QRect(160, 112, 640, 521);
        QTest::newRow("above a panel at the top: moved down")
            << QRect(202, 10, 640, 521) << QRect(0, 32, 1280, 992) << QRect(202, 32, 640, 521);
        QTest::newRow("left of a screen at negative x: moved right")
            << QRect(-1300, 112, 640, 521) << QRect(-1280, 0, 1280, 1024) << QRect(-1280, 112, 640, 521);
        QTest::newRow("lower than the screen: as high as it")
            << design << QRect(0, 0, 911, 480) << QRect(202, 0, 640, 480);
        QTest::newRow("smaller every way: fills it")
            << design << QRect(0, 24, 600, 400) << QRect(0, 24, 600, 400);
    }

    void fitOnScreenKeepsMovesOrShrinks()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, available);
        QFETCH(QRect, placed);
        QCOMPARE(toolkit::fitOnScreen(frame, available), placed);
    }

    void windowStartsOnItsScreen()
    {
        TForm1 form;
        form.showAtDesignPosition();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect area = form.screen()->availableGeometry();
        const QRect frame = form.frameGeometry();
        QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4 on a screen of %5x%6")
                                                      .arg(frame.x()).arg(frame.y())
                                                      .arg(frame.width()).arg(frame.height())
                                                      .arg(area.width()).arg(area.height())));
        const bool shrunk = form.size() != QSize(632, 494);
        if (screens() == QLatin1String("two monitors")) {
            QCOMPARE(form.screen(), QGuiApplication::primaryScreen());
            QCOMPARE(form.pos(), QPoint(202, 112));
            QVERIFY(!shrunk);
        } else if (screens() == QLatin1String("laptop at 150 %")) {
            QCOMPARE(area.size(), QSize(911, 512));
            // The window and a title bar are higher than the screen: at its
            // top, as high as it; the controls still fit without scrolling.
            QCOMPARE(form.x(), 202);
            QCOMPARE(frame.top(), area.top());
            QVERIFY(shrunk);
            QCOMPARE(form.width(), 632);
            QVERIFY(!form.scrollArea()->verticalScrollBar()->isVisible());
        } else if (screens() == QLatin1String("netbook at 150 %")) {
            QCOMPARE(area.size(), QSize(683, 400));
            // At the top, as high as the screen and moved left; lower than
            // its controls, so the choices below the fold are reached by
            // scrolling.
            QCOMPARE(frame.top(), area.top());
            QVERIFY(form.x() < 202);
            QVERIFY(form.height() < 473);
            QCOMPARE(form.width(), 632);
            QTRY_VERIFY(form.scrollArea()->verticalScrollBar()->isVisible());
            for (QScrollBar *bar : {form.scrollArea()->verticalScrollBar(),
                                    form.scrollArea()->horizontalScrollBar()})
                bar->setValue(bar->maximum());
            QPushButton *notes = form.button(QStringLiteral("Button5"));
            const QRect seen = form.scrollArea()->viewport()->rect();
            QVERIFY(seen.contains(QRect(notes->mapTo(form.scrollArea()->viewport(), QPoint(0, 0)),
                                        notes->size())));
        } else {
            QFAIL("QUELLMARK_SCREENS names no known screens");
        }
    }

    void messageBoxIsCentredOnTheScreenOfTheWindow()
    {
        if (QGuiApplication::screens().size() < 2)
            QSKIP("one screen only");
        QScreen *left = QGuiApplication::screens().at(0);
        QScreen *right = QGuiApplication::screens().at(1);
        TForm1 form;
        form.showAtDesignPosition();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (QScreen *game : {right, left}) {
            QScreen *pointer = game == left ? right : left;
            // The player has dragged the window there, and the pointer is
            // on the other monitor.
            form.move(game->availableGeometry().topLeft() + QPoint(150, 100));
            QTRY_COMPARE(form.screen(), game);
            QCursor::setPos(pointer->geometry().center());
            const BoxPlace box = openNotes(form);
            QCOMPARE(box.screen, game);
            const QPoint offCentre = box.frame.center() - game->availableGeometry().center();
            QVERIFY2(offCentre.manhattanLength() <= 2,
                     qPrintable(QStringLiteral("off centre by %1,%2").arg(offCentre.x()).arg(offCentre.y())));
        }
    }
};

int main(int argc, char **argv)
{
    return tests::runOffscreen<PlacementTest>(argc, argv);
}

#include "placement_test.moc"
