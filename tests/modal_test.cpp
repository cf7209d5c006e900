// A check that fails inside a real message box's modal loop ends that loop:
// the test fails at once instead of waiting forever for a player; checks for
// a box that never opens fail their own test and no other.
#include "qt/toolkit/message_box.h"
#include "tests/modal.h"
#include "tests/offscreen_main.h"

#include <QtTest>

using namespace quellmark;

class ModalTest : public QObject {
    Q_OBJECT

private slots:
    void failingCheckClosesTheBox()
    {
        bool checked = false;
        const tests::WhenModal whenModal([&checked](QWidget *box) {
            QVERIFY(box);
            checked = true;
            // A failing check returns from here with the box still open.
            QEXPECT_FAIL("", "fails on purpose, as a broken check would", Abort);
            QVERIFY(false);
        });
        // Returns only once the box is closed.
        toolkit::showMessage(QStringLiteral("ПРИМЕЧАНИЯ:\r1: первая"));
        QVERIFY(checked);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Checks for a box that never opens fail their own test, there and then;
    // they never run in a later one, where the locals they hold are gone.
    void boxThatNeverOpensFailsItsOwnTest()
    {
        {
            const tests::WhenModal whenModal([](QWidget *) { ++strayChecks; });
            QEXPECT_FAIL("", "no box opens, on purpose", Continue);
        }
        QCOMPARE(strayChecks, 0);
    }

    void laterTestIsUntouched()
    {
        // A real box, open a while: checks left over would run in it now.
        bool checked = false;
        const tests::WhenModal whenModal([&checked](QWidget *) { checked = true; });
        toolkit::showMessage(QStringLiteral("ПРИМЕЧАНИЯ:\r1: первая"));
        QVERIFY(checked);
        QCOMPARE(strayChecks, 0);
    }

private:
    static inline int strayChecks = 0;
};

int main(int argc, char **argv)
{
    return tests::runOffscreen<ModalTest>(argc, argv);
}

#include "modal_test.moc"
