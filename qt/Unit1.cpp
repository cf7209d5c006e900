#include "qt/Unit1.h"

#include "qt/toolkit/message_box.h"

#include <QFont>
#include <QPushButton>
#include <QRect>

namespace quellmark {

TForm1 *Form1 = nullptr;

namespace {

// Layout in device-independent pixels; Qt scales it for dense screens.
constexpr QSize kClientSize{632, 494};      // a 640 x 521 window less its frame
// The window font: DejaVu Sans Mono at 14 px has the 8 x 16 cell that the
// layout was drawn for, and plain Cyrillic letters.
constexpr int kFontPixelSize = 14;

QRect qrect(const Rect &r)
{
    return {r.left, r.top, r.width, r.height};
}

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TForm1::TForm1()
    : toolkit::Form({kContentWidth, kContentHeight}, kClientSize, qrect(kWindowFrame)),
      engine_(static_cast<GameView &>(*this))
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
    for (const Control &control : controls()) {
        addButton(qs(control.name), qs(control.caption), qrect(placeOf(control)),
                  control.visibleAtStart, [this, &control] {
                      return engine_.press(control) == Outcome::NewNarrative
                                 ? toolkit::ClickResult::NewNarrative
                                 : toolkit::ClickResult::SameNarrative;
                  });
    }
    if (QPushButton *notes = button(qs(kNotesButton))) {
        notes->setAccessibleName(qs(kNotesAccessibleName));
        notes->setToolTip(qs(kNotesToolTip));
    }
    addNarrativePanel(qs(kNarrativePanel), qrect(kNarrativePlace), qs(kNarrativeAccessibleName));
}

void TForm1::FormCreate()
{
    engine_.enterOpening();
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
    toolkit::showMessage(qs(text), this);
}

} // namespace quellmark
