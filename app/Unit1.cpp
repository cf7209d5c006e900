#include "app/Unit1.h"

#include "toolkit/message_box.h"

#include <QFont>
#include <QRect>

namespace quellmark {

TForm1 *Form1 = nullptr;

namespace {

// Layout in device-independent pixels; Qt scales it for dense screens.
constexpr QSize kExtent{625, 473};          // right and bottom edges of the panel and "*"
constexpr QSize kClientSize{632, 494};      // a 640 x 521 window less its frame
constexpr QPoint kPosition{202, 112};
constexpr QRect kNarrativePlace{8, 8, 617, 241};
constexpr int kButtonLeft = 8;
constexpr int kButtonWidth = 617;
constexpr int kButtonHeight = 25;
constexpr int kFirstSlotTop = 256;
constexpr int kSlotPitch = 32;
constexpr int kNotesSlot = 7;
constexpr QRect kNotesPlace{600, 448, 25, 25};
// The window font: DejaVu Sans Mono at 14 px has the 8 x 16 cell that the
// layout was drawn for, and plain Cyrillic letters.
constexpr int kFontPixelSize = 14;

QRect slotPlace(int slot)
{
    const int top = kFirstSlotTop + kSlotPitch * (slot - 1);
    // The bottom slot shares its row with "*" and stops 7 px short of it.
    const int width = slot == kNotesSlot ? kNotesPlace.left() - 7 - kButtonLeft : kButtonWidth;
    return {kButtonLeft, top, width, kButtonHeight};
}

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TForm1::TForm1()
    : toolkit::Form(kExtent, kClientSize, kPosition), engine_(static_cast<GameView &>(*this))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Quellmark"));
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(kFontPixelSize);
    setFont(font);
    addControls();
    FormCreate();
}

void TForm1::addControls()
{
    for (const story::Screen *screen : story::screens()) {
        for (const story::Choice &choice : screen->choices) {
            addButton(qs(choice.name), qs(choice.caption), slotPlace(choice.slot),
                      screen == &story::kOpening,
                      [this, handler = ScreenEngine::handlerOf(choice.name)] {
                          runHandler(handler);
                      });
        }
        // "*" is declared right after the opening's four choices.
        if (screen == &story::kOpening) {
            addButton(QStringLiteral("Button5"), QStringLiteral("*"), kNotesPlace, true,
                      [this] { runHandler("Button5Click"); });
        }
    }
    addNarrativePanel(QStringLiteral("Memo1"), kNarrativePlace, QStringLiteral("Повествование"));
}

void TForm1::FormCreate()
{
    engine_.enterOpening();
}

bool TForm1::runHandler(std::string_view handler)
{
    return engine_.runHandler(handler);
}

void TForm1::clearNarrative()
{
    Form::clearNarrative();
}

void TForm1::appendParagraph(std::string_view text)
{
    Form::appendParagraph(qs(text));
}

std::string TForm1::buttonCaption(std::string_view button) const
{
    return Form::buttonCaption(qs(button)).toStdString();
}

void TForm1::setButtonCaption(std::string_view button, std::string_view caption)
{
    Form::setButtonCaption(qs(button), qs(caption));
}

void TForm1::setButtonVisible(std::string_view button, bool visible)
{
    Form::setButtonVisible(qs(button), visible);
}

void TForm1::showMessage(std::string_view text)
{
    toolkit::showMessage(qs(text));
}

} // namespace quellmark
