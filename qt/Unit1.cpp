#include "qt/Unit1.h"

#include "engine/spoken.h"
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
      engine_(story::theStory(), static_cast<GameView &>(*this))
{
    setObjectName(qs(kFormName));
    setWindowTitle(qs(kWindowCaption));
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(kFontPixelSize);
    setFont(font);
    addControls();
    FormCreate();
}

void TForm1::addControls()
{
    const std::span<const Control> all = engine_.controls();
    for (ControlIndex i = 0; i < all.size(); ++i) {
        const Control &control = all[i];
        addButton(qs(control.name), qs(control.caption), qrect(placeOf(control)),
                  control.visibleAtStart, [this, i] {
                      const AfterClick after = engine_.press(i);
                      return toolkit::ClickResult{after.announceNarrative,
                                                  after.focus ? static_cast<int>(*after.focus) : -1};
                  },
                  qs(spokenText(control.caption)));
        if (control.isNotes()) {
            button(static_cast<int>(i))->setAccessibleName(qs(kNotesAccessibleName));
            button(static_cast<int>(i))->setToolTip(qs(kNotesToolTip));
        }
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
    Form::appendParagraph(qs(text), qs(spokenText(text)));
}

void TForm1::setButtonCaption(ControlIndex button, std::string_view caption)
{
    Form::setButtonCaption(static_cast<int>(button), qs(caption), qs(spokenText(caption)));
}

void TForm1::setButtonVisible(ControlIndex button, bool visible)
{
    Form::setButtonVisible(static_cast<int>(button), visible);
}

void TForm1::showMessage(std::string_view text)
{
    toolkit::showMessage(qs(text), this);
}

} // namespace quellmark
