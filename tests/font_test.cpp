// The compiled-in window font, on its own (the machine may have DejaVu
// installed too): it has every character the game can show, and the cell
// that the layout was drawn for.
#include "engine/controls.h"
#include "story/story.h"
#include "tests/offscreen_main.h"
#include "tests/text.h"

#include <QRawFont>
#include <QtTest>

using namespace quellmark;
using tests::qs;

namespace {

// Every text the window, its buttons and its message boxes can show.
QStringList everyText()
{
    // A text missing from this list goes unchecked, so a new string the window can show has to be
    // added here.
    QStringList texts{QStringLiteral("Quellmark"), QStringLiteral("Квортан"), QStringLiteral("OK"),
                      qs(kNotesAccessibleName), qs(kNotesToolTip), qs(kNarrativeAccessibleName),
                      qs(story::kGameOverCaption)};
    auto addNarrative = [&texts](const story::Narrative &narrative) {
        for (std::size_t i = 0; i < narrative.size(); ++i)
            texts << qs(narrative[i]);
    };
    addNarrative(story::kOpeningNarrative);
    for (const Control &control : controls(story::theStory()))
        texts << qs(control.caption);
    for (const story::Screen *screen : story::screens()) {
        for (const story::Choice &choice : screen->choices) {
            texts << qs(choice.caption) << qs(choice.click.message)
                  << qs(choice.click.gameOverCaption);
            addNarrative(choice.click.text);
        }
    }
    // Note pages count from 1, so the last page is kNotePageCount itself.
    for (int page = 1; page <= story::kNotePageCount; ++page)
        texts << qs(story::notePage(page));
    return texts;
}

// Loads the font by its bytes and not by family name, so an installed DejaVu cannot answer in its
// place. Returns an invalid QRawFont if the resource cannot be opened, which callers must test
// with isValid() before use.
QRawFont compiledInFont(int pixelSize)
{
    QFile file(QStringLiteral(":/fonts/DejaVuSansMono.ttf"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QRawFont(file.readAll(), pixelSize);
}

} // namespace

class FontTest : public QObject {
    Q_OBJECT

private slots:
    void hasEveryCharacterTheGameShows()
    {
        const QRawFont font = compiledInFont(14);
        QVERIFY(font.isValid());
        QCOMPARE(font.familyName(), QStringLiteral("DejaVu Sans Mono"));
        QSet<char32_t> missing;
        qsizetype characters = 0;
        for (const QString &text : everyText()) {
            for (char32_t c : text.toUcs4()) {
                ++characters;
                // Control characters below U+0020, such as line breaks, are not drawn and need no
                // glyph.
                if (c >= 0x20 && !font.supportsCharacter(c))
                    missing.insert(c);
            }
        }
        // An empty or nearly empty list would leave nothing missing and pass, so the amount of
        // text is checked too.
        QVERIFY(characters > 10000);
        QStringList names;
        // Pads to four hex digits: a missing Ж would be reported as U+0416.
        for (char32_t c : std::as_const(missing))
            names << QStringLiteral("U+%1").arg(quint32(c), 4, 16, QLatin1Char('0'));
        QVERIFY2(missing.isEmpty(), qPrintable(names.join(QLatin1Char(' '))));
    }

    void keepsTheCellTheLayoutWasDrawnFor()
    {
        const QRawFont font = compiledInFont(14);
        QVERIFY(font.isValid());
        // One digit and one Cyrillic letter, so the advances below compare both scripts against
        // the same cell.
        const QList<quint32> zero = font.glyphIndexesForString(QStringLiteral("0Ж"));
        QCOMPARE(zero.size(), 2);
        const QList<QPointF> advances = font.advancesForGlyphIndexes(zero);
        // Rounding lets the advance lie from 7.5 up to, but not including, 8.5 pixels.
        QCOMPARE(qRound(advances[0].x()), 8);
        QCOMPARE(qRound(advances[1].x()), 8);
        QCOMPARE(qRound(font.ascent() + font.descent()), 16);
    }
};

int main(int argc, char **argv)
{
    return tests::runOffscreen<FontTest>(argc, argv);
}

#include "font_test.moc"
