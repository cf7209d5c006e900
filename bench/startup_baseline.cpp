// The baseline for the game's start-up: a bare Qt window holding the same
// 120 widgets at the same places (a QPlainTextEdit and 119 QPushButtons, the
// same five visible), with nothing else: no story, no engine, no fonts of
// its own, no scroll area. Each button's caption is its name, as a designer
// would leave it. Reports like the game's bench variant.
#include "bench/baseline_layout.h"
#include "bench/first_frame.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char **argv)
{
    using namespace quellmark::bench;
    const StartTime start = takeStartTime(argc, argv);

    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Baseline"));
    int index = 0;
    for (const char slot : kButtonSlots) {
        ++index;
        auto *button = new QPushButton(QStringLiteral("Button%1").arg(index), &window);
        button->setGeometry(buttonPlace(slot));
        button->setVisible(index <= kVisibleAtStartUp);
    }
    auto *panel = new QPlainTextEdit(&window);
    panel->setObjectName(QStringLiteral("Memo1"));
    panel->setGeometry(kNarrativePlace);
    window.resize(kClientSize);
    window.move(kPosition);
    window.show();

    FirstFrameProbe probe(&window, start);
    return QApplication::exec();
}
