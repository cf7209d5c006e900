// quellmark-story-transcript: prints, as plain UTF-8 text, every word a click
// writes, read from the very tables the game runs (story/story.h):
//
//   quellmark-story-transcript > docs/story-transcript.txt
//   quellmark-story-transcript --roads > docs/story-roads.txt
//
// The transcript: the opening narrative first; then one block per screen,
// chapter by chapter, and in each block one entry per button: its caption, the
// message of a dead end, or the notes page a transition sets, the screen it
// leads to and its narrative paragraph by paragraph; last, the notes pages line
// by line. Every paragraph, message and notes line stands on a line of its
// own, so that a changed word, a lost paragraph or a passage swapped for
// another shows as a short diff.
//
// The roads (tools/story_roads.h): the story as a player reads it, one road at
// a time from the opening to its ending, each click followed by the narrative
// it writes, and beside it the dead ends the player may open on the way.
//
// Either output depends on nothing but the tables.
#include "story/story.h"
#include "tools/story_roads.h"
#include "tools/write_stdout.h"

#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace story = quellmark::story;
using story::Choice;
using story::Click;
using story::Narrative;
using story::Screen;
using quellmark::tools::Road;
using quellmark::tools::Scene;

namespace {

// The parts of the story that the transcript reads, gathered in one place
// (storyTables() below) so that the tool follows wherever the story is kept.
struct StoryTables {
    std::span<const Screen *const> screens;
    const Screen &opening;
    const Screen &gameOver;
    const Narrative &openingNarrative;
    std::string_view gameOverCaption;
    int notePageCount;
    int openingNotePage;
    const story::Story &story;

    std::string_view notePage(int page) const { return story.notePage(page); }
};

StoryTables storyTables()
{
    const story::Story &story = story::theStory();
    return {story.screens,
            *story.opening,
            *story.gameOver,
            story.openingNarrative,
            story::kGameOverCaption,
            static_cast<int>(story.notePages.size()),
            story.openingNotePage,
            story};
}

// Line prefixes that tell the kinds of text apart at a glance.
constexpr std::string_view kParagraphMark = "  | ";
constexpr std::string_view kMessageMark = "  ! ";
constexpr std::string_view kNoteLineMark = "  * ";

std::string quotedCaption(std::string_view caption)
{
    return "«" + std::string(caption) + "»";
}

class TranscriptWriter {
public:
    explicit TranscriptWriter(const StoryTables &tables) : story_(tables) {}

    std::string text();

private:
    void heading(std::string_view level, std::string_view title);
    void line(std::string_view text);
    void writeParagraphs(const Narrative &text);
    std::string notePageSetting(int page) const;
    std::string buttonsSetting(int page) const;
    void writeOpening();
    void writeScreen(const Screen &screen);
    void writeChoice(const Screen &screen, const Choice &choice);
    void writeRestart();
    void writeNotesPages();

    const StoryTables &story_;
    std::string out_;
};

void TranscriptWriter::line(std::string_view text)
{
    out_ += text;
    out_ += '\n';
}

void TranscriptWriter::heading(std::string_view level, std::string_view title)
{
    line("");
    line(std::string(level) + ' ' + std::string(title) + ' ' + std::string(level));
}

void TranscriptWriter::writeParagraphs(const Narrative &text)
{
    line("  текст, абзацев: " + std::to_string(text.size()));
    for (std::size_t i = 0; i < text.size(); ++i)
        line(std::string(kParagraphMark) + std::string(text[i]));
}

// What "*" shows after a transition.
std::string TranscriptWriter::notePageSetting(int page) const
{
    if (page == story::kKeepNotePage)
        return "примечания: прежние";
    if (story_.notePage(page).empty())
        return "примечания: нет (стр. " + std::to_string(page) + ")";
    return "примечания: стр. " + std::to_string(page);
}

// The buttons whose click puts notes page `page` in force.
std::string TranscriptWriter::buttonsSetting(int page) const
{
    std::string names = page == story_.openingNotePage ? "начало игры" : "";
    for (const Screen *screen : story_.screens) {
        if (screen == &story_.gameOver)
            continue;
        for (const Choice &choice : screen->choices) {
            if (!choice.click.isDeadEnd() && choice.click.notePage == page)
                names += (names.empty() ? "" : ", ") + std::string(choice.name);
        }
    }
    return names.empty() ? "ни одна кнопка" : names;
}

void TranscriptWriter::writeOpening()
{
    heading("====", "Начало игры");
    line("");
    line("  при запуске и после GAME OVER");
    line("  " + notePageSetting(story_.openingNotePage));
    writeParagraphs(story_.openingNarrative);
}

void TranscriptWriter::writeScreen(const Screen &screen)
{
    heading("----", "Экран " + std::string(screen.name));
    for (const Choice &choice : screen.choices) {
        line("");
        line(choice.name);
        line("  " + quotedCaption(choice.caption));
        if (&screen == &story_.gameOver)
            writeRestart();
        else
            writeChoice(screen, choice);
    }
}

void TranscriptWriter::writeChoice(const Screen &screen, const Choice &choice)
{
    const Click &click = choice.click;
    if (const Choice *lender = story::handlerLender(screen, choice))
        line("  обработчик кнопки " + std::string(lender->name));
    if (click.isDeadEnd()) {
        line("  тупик, сообщение:");
        line(std::string(kMessageMark) + std::string(click.message));
        return;
    }
    const std::string target(click.target ? click.target->name : "(нет экрана)");
    switch (click.swap) {
    case story::Swap::Screens:
        line("  -> " + target);
        break;
    case story::Swap::HideClickedOnly:
        line("  -> " + target + ", скрывается только эта кнопка");
        break;
    case story::Swap::ShowClickedOnly:
        line("  -> " + target + ", кнопки не меняются, только текст");
        break;
    }
    line("  " + notePageSetting(click.notePage));
    if (!click.gameOverCaption.empty())
        line("  надпись на кнопке GAME OVER: " + quotedCaption(click.gameOverCaption));
    writeParagraphs(click.text);
}

// The game-over button: the engine runs it, not the table.
void TranscriptWriter::writeRestart()
{
    line("  -> " + std::string(story_.opening.name) + ", заново, как при запуске");
    line("  " + notePageSetting(story_.openingNotePage));
    line("  надпись на кнопке снова " + quotedCaption(story_.gameOverCaption));
    line("  текст: начало игры (абзацев: " + std::to_string(story_.openingNarrative.size())
         + ")");
}

void TranscriptWriter::writeNotesPages()
{
    heading("====", "Примечания");
    line("");
    line("  «*» показывает страницу, которую поставила последняя кнопка");
    for (int page = 1; page <= story_.notePageCount; ++page) {
        heading("----", "Стр. " + std::to_string(page));
        line("");
        line("  её ставят: " + buttonsSetting(page));
        std::string_view text = story_.notePage(page);
        // The page's lines are separated by a bare carriage return.
        while (true) {
            const std::size_t end = text.find('\r');
            line(std::string(kNoteLineMark) + std::string(text.substr(0, end)));
            if (end == std::string_view::npos)
                break;
            text.remove_prefix(end + 1);
        }
    }
}

std::string TranscriptWriter::text()
{
    out_.clear();
    line("# What every click of Quellmark writes, screen by screen. Generated by");
    line("# quellmark-story-transcript from the tables in story/; do not edit:");
    line("# regenerate it (see docs/story-tools.md, \"Story transcript\").");
    line("# \"" + std::string(kParagraphMark.substr(2)) + "\" a paragraph of the narrative, \""
         + std::string(kMessageMark.substr(2)) + "\" a dead end's message, \""
         + std::string(kNoteLineMark.substr(2)) + "\" a line of a notes page;");
    line("# \"-> Screen\" the screen a button leads to.");
    writeOpening();

    int lastChapter = 0;
    for (const Screen *screen : story_.screens)
        lastChapter = screen->chapter > lastChapter ? screen->chapter : lastChapter;
    for (int chapter = 1; chapter <= lastChapter; ++chapter) {
        heading("====", "Глава " + std::to_string(chapter));
        for (const Screen *screen : story_.screens) {
            if (screen->chapter == chapter)
                writeScreen(*screen);
        }
    }
    heading("====", "Конец игры");
    for (const Screen *screen : story_.screens) {
        if (screen->chapter < 1)
            writeScreen(*screen);
    }
    writeNotesPages();
    return out_;
}

// The roads, one after another, each told in full as a player reads it.
class RoadsWriter {
public:
    explicit RoadsWriter(const story::Story &story) : story_(story) {}

    std::string text();

private:
    void line(std::string_view text);
    void writeRoad(const Road &road, std::size_t number, std::size_t count, const Road *previous);
    void writeNarrative(const std::vector<std::string> &paragraphs);
    void writeAsides(const Scene &scene);

    const story::Story &story_;
    std::string out_;
};

void RoadsWriter::line(std::string_view text)
{
    out_ += text;
    out_ += '\n';
}

void RoadsWriter::writeNarrative(const std::vector<std::string> &paragraphs)
{
    line("");
    for (const std::string &paragraph : paragraphs)
        line(std::string(kParagraphMark) + paragraph);
}

// What the player may open before he clicks on: the dead ends shown, and the
// notes page "*" opens (by number: the pages close the transcript).
void RoadsWriter::writeAsides(const Scene &scene)
{
    std::vector<std::string> asides;
    for (const quellmark::tools::Button &button : scene.shown) {
        if (button.choice->click.isDeadEnd()) {
            asides.push_back("  - тупик " + quotedCaption(button.choice->caption));
            asides.push_back("  " + std::string(kMessageMark) + std::string(button.choice->click.message));
        }
    }
    if (!story_.notePage(scene.notePage).empty())
        asides.push_back("  - «*»: примечания, стр. " + std::to_string(scene.notePage));
    if (!asides.empty())
        line("");
    for (const std::string &aside : asides)
        line(aside);
}

// `previous` is the road before, which this one follows for its first clicks
// (the roads come sorted by their clicks), so that a reader may skip them.
void RoadsWriter::writeRoad(const Road &road, std::size_t number, std::size_t count, const Road *previous)
{
    const std::string where =
        road.steps.empty() ? std::string(story_.opening->name)
                           : std::string(road.steps.back().clicked.screen->name);
    line("");
    line("==== Дорога " + std::to_string(number) + " из " + std::to_string(count) + ": "
         + (road.gameOver ? "GAME OVER" : "конец истории") + " на экране " + where
         + ", кликов: " + std::to_string(road.steps.size()) + " ====");
    std::size_t shared = 0;
    while (previous && shared < road.steps.size() && shared < previous->steps.size()
           && road.steps[shared].clicked.index == previous->steps[shared].clicked.index)
        ++shared;
    if (shared > 0) {
        line("");
        const std::string steps = shared == 1 ? std::string("шаг 1 тот же")
                                              : "шаги 1–" + std::to_string(shared) + " те же";
        line("  [" + steps + ", что в дороге " + std::to_string(number - 1) + "]");
    }
    writeNarrative(road.opening.narrative);
    writeAsides(road.opening);
    for (std::size_t i = 0; i < road.steps.size(); ++i) {
        const quellmark::tools::Step &step = road.steps[i];
        line("");
        line(">> " + std::to_string(i + 1) + ". " + quotedCaption(step.clicked.choice->caption));
        writeNarrative(step.after.narrative);
        writeAsides(step.after);
    }
    line("");
    if (road.gameOver)
        line("  [конец дороги: кнопка " + quotedCaption(road.end().gameOverCaption) + "]");
    else
        line("  [конец истории: дальше ни одна кнопка ничего не меняет]");
}

std::string RoadsWriter::text()
{
    const std::vector<Road> roads = quellmark::tools::storyRoads(story_);
    out_.clear();
    line("# The story of Quellmark as a player reads it, road by road. Generated by");
    line("# quellmark-story-transcript --roads from the tables in story/; do not edit:");
    line("# regenerate it (see docs/story-tools.md, \"Story roads\").");
    line("# The roads lead from the opening to GAME OVER or to the end of the story;");
    line("# together they click every button that leads on at least once.");
    line("# \">> N.\" the button clicked at step N, \"" + std::string(kParagraphMark.substr(2))
         + "\" a paragraph it writes; \"- тупик\" a dead end");
    line("# the player may open there, \"" + std::string(kMessageMark.substr(2))
         + "\" its message; \"- «*»\" the notes page \"*\" opens there");
    line("# (the pages are at the end of docs/story-transcript.txt). Each road is told in full;");
    line("# \"[шаги 1–N ...]\" the first steps it shares with the road before it.");
    for (std::size_t i = 0; i < roads.size(); ++i)
        writeRoad(roads[i], i + 1, roads.size(), i > 0 ? &roads[i - 1] : nullptr);
    return out_;
}

} // namespace

int main(int argc, char **argv)
{
    constexpr std::string_view kRoads = "--roads";
    const bool roads = argc == 2 && argv[1] == kRoads;
    if (argc > 1 && !roads) {
        std::fprintf(stderr,
                     "usage: %s [--roads] > story-transcript.txt (or, with --roads, story-roads.txt)\n",
                     argc > 0 && argv[0] ? argv[0] : "quellmark-story-transcript");
        return 2;
    }
    std::string text;
    if (roads) {
        text = RoadsWriter(story::theStory()).text();
    } else {
        const StoryTables tables = storyTables();
        text = TranscriptWriter(tables).text();
    }
    if (!quellmark::tools::writeStdout(text)) {
        std::fprintf(stderr, "quellmark-story-transcript: cannot write the %s\n",
                     roads ? "roads" : "transcript");
        return 1;
    }
    return 0;
}
