#include "text/text_view.h"

#include "text/layout.h"

#include <algorithm>
#include <utility>

namespace quellmark::text {

namespace {

// A line with its first part in bold.
struct Line {
    std::string emphasised, text;
};

// `text` wrapped under a label: the label on the first line, the following
// lines indented to where the text starts.
void addLabelled(std::vector<Line> &lines, std::size_t width, std::string label, std::string_view text)
{
    const std::size_t indent = columns(label) + 1;
    const std::size_t room = width == 0 ? 0 : std::max(width, indent + 1) - indent;
    for (const std::string &line : wrap(text, room)) {
        if (label.empty())
            lines.push_back({{}, std::string(indent, ' ') + line});
        else
            lines.push_back({std::exchange(label, {}), " " + line});
    }
}

} // namespace

void TextView::build(std::span<const Control> roster)
{
    roster_ = roster;
    buttons_.clear();
    for (const Control &control : roster)
        buttons_.push_back({std::string(control.caption), control.visibleAtStart});
}

TextView::News TextView::takeNews()
{
    return std::exchange(news_, News{});
}

std::vector<ControlIndex> TextView::choices() const
{
    std::vector<ControlIndex> shown;
    for (ControlIndex i = 0; i < roster_.size(); ++i) {
        if (buttons_[i].visible && !roster_[i].isNotes())
            shown.push_back(i);
    }
    std::stable_sort(shown.begin(), shown.end(),
                     [this](ControlIndex a, ControlIndex b) { return slotOf(a) < slotOf(b); });
    return shown;
}

std::optional<ControlIndex> TextView::notesButton() const
{
    for (ControlIndex i = 0; i < roster_.size(); ++i) {
        if (roster_[i].isNotes() && buttons_[i].visible)
            return i;
    }
    return std::nullopt;
}

void TextView::drawNarrative(Console &console) const
{
    for (const std::string &paragraph : narrative_) {
        console.gap();
        for (const std::string &line : wrap(paragraph, console.width()))
            console.line(line);
    }
}

void TextView::drawChoices(Console &console) const
{
    std::vector<Line> lines;
    for (ControlIndex choice : choices())
        addLabelled(lines, console.width(), "  " + std::to_string(slotOf(choice)) + ".", caption(choice));
    if (const std::optional<ControlIndex> notes = notesButton())
        addLabelled(lines, console.width(), "  " + caption(*notes), "— " + roster_[*notes].accessibleName);
    console.gap();
    console.keepTogether(lines.size());
    for (const Line &line : lines)
        console.line(line.emphasised, line.text);
}

void TextView::drawMessage(Console &console, std::string_view text) const
{
    console.gap();
    console.line("── " + std::string(kApplicationTitle) + " ──", {});
    for (const std::string &line : wrap(text, console.width()))
        console.line(line);
}

void TextView::showNarrative(const NarrativeText &narrative)
{
    narrative_ = narrative.paragraphs;
    news_.narrative = news_.anything = true;
}

// The caption is shown as written, footnote mark and all: the player reads
// "^" as the story writes it, and a console screen reader reads what is
// printed, so the spoken name has nothing to add here.
void TextView::setButtonCaption(ControlIndex button, std::string_view caption, std::string_view)
{
    buttons_.at(button).caption = caption;
    news_.anything = true;
}

void TextView::setButtonVisible(ControlIndex button, bool visible)
{
    buttons_.at(button).visible = visible;
    news_.anything = true;
}

void TextView::showMessage(std::string_view text)
{
    news_.messages.emplace_back(text);
    news_.anything = true;
}

// A console screen reader (Speakup, Fenrir, a Braille display) reads the
// text the game prints, and the game prints every narrative whole: reading
// the spoken form out as well would say the story twice. The marks stay
// "^" on the screen, as the story writes them.
void TextView::announce(std::string_view) {}

// The player answers with a choice's number, never with a focused button:
// there is no focus for the keyboard to be on.
void TextView::moveFocus(ControlIndex) {}

} // namespace quellmark::text
