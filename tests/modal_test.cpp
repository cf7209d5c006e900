// A check that fails inside a real message box's modal loop ends that loop:
// the test fails at once instead of waiting forever for a player.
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
        tests::checkWhenModal([&checked](QWidget *box) {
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
};

int main(int argc, char **argv)
{
    return tests::runOffscreen<ModalTest>(argc, argv);
}

#include "modal_test.moc"
