/*
 * Joins the screen engine to the Qt window in both directions. The constructor builds the controls
 * from the engine's list, then starts the engine. From then on a click passes its button's index
 * to the engine, which acts on the window through the GameView overrides; these convert UTF-8 text
 * and indices for the Form base. The controls must exist before the engine starts, as the
 * overrides work on them.
 */
#include "qt/Unit1.h"


#include <QFont>
#include <QPushButton>
#include <QRect>

#include <utility>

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
    // A string_view need not end in a zero byte, so its length goes along.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TForm1::TForm1(const story::Story &story, toolkit::Platform platform)
    : toolkit::Form({kContentWidth, kContentHeight}, kClientSize, qrect(kWindowFrame), std::move(platform)),
      engine_(story, static_cast<GameView &>(*this))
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
        // Adding in the engine's order makes index i also Form's button number, which the
        // overrides below rely on. The click outlives the loop, so i is captured by value.
        addButton(qs(control.name), qs(control.caption), qrect(placeOf(control)), control.visibleAtStart,
                  [this, i] { engine_.press(i); }, qs(control.accessibleName), qs(control.toolTip));
    }
    // Added last, so Tab reaches the panel after the buttons.
    addNarrativePanel(qs(kNarrativePanel), qrect(kNarrativePlace), qs(kNarrativeAccessibleName));
}

void TForm1::FormCreate()
{
    engine_.start();
}

void TForm1::showNarrative(const NarrativeText &narrative)
{
    QStringList paragraphs;
    for (const std::string &paragraph : narrative.paragraphs)
        paragraphs.append(qs(paragraph));
    // Qualified, since this override hides Form's function of the same name.
    Form::showNarrative(paragraphs);
}

void TForm1::setButtonCaption(ControlIndex button, std::string_view caption, std::string_view accessibleName)
{
    Form::setButtonCaption(static_cast<int>(button), qs(caption), qs(accessibleName));
}

void TForm1::announce(std::string_view spoken)
{
    Form::announce(qs(spoken));
}

void TForm1::moveFocus(ControlIndex button)
{
    Form::focusButton(static_cast<int>(button));
}

void TForm1::setButtonVisible(ControlIndex button, bool visible)
{
    Form::setButtonVisible(static_cast<int>(button), visible);
}

void TForm1::showMessage(std::string_view text)
{
    Form::showMessage(qs(text));
}

} // namespace quellmark
