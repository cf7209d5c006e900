// quellmark-story-map: prints the story's graph of screens and choices in
// Graphviz DOT, read from the very tables the game runs (story/story.h).
//
//   quellmark-story-map > docs/story-map.dot
//   dot -Tsvg docs/story-map.dot -o docs/story-map.svg
//
// One node per screen, in a cluster per chapter; one edge per transition,
// labelled with its button's caption and the notes page it sets; the dead
// ends are listed inside their screen's node. The output depends on nothing
// but the tables: same tables, same bytes.
#include "story/story.h"
#include "tools/write_stdout.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace story = quellmark::story;
using story::Choice;
using story::Click;
using story::Screen;

namespace {

constexpr std::string_view kFont = "DejaVu Sans";
// Captions longer than this many characters are wrapped at spaces.
constexpr std::size_t kEdgeLabelWidth = 28;
constexpr std::size_t kDeadEndWidth = 34;

// ---- Text helpers -----------------------------------------------------------

// Characters in UTF-8 text (bytes that do not continue a sequence).
std::size_t characters(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

// Splits text into lines of at most `width` characters, breaking at spaces;
// a single word longer than that keeps a line of its own.
std::vector<std::string> wrap(std::string_view text, std::size_t width)
{
    std::vector<std::string> lines;
    std::string line;
    std::size_t lineLength = 0;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view{} : text.substr(space + 1);
        if (word.empty())
            continue;
        const std::size_t wordLength = characters(word);
        if (!line.empty() && lineLength + 1 + wordLength > width) {
            lines.push_back(line);
            line.clear();
            lineLength = 0;
        }
        if (!line.empty()) {
            line += ' ';
            ++lineLength;
        }
        line += word;
        lineLength += wordLength;
    }
    if (!line.empty() || lines.empty())
        lines.push_back(line);
    return lines;
}

// Text inside a DOT double-quoted string: quotes and backslashes escaped,
// so that no backslash in the text is read as \n, \l or \N.
std::string escapeDot(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

// A complete DOT double-quoted string.
std::string quoted(std::string_view text)
{
    return '"' + escapeDot(text) + '"';
}

// Lines of a label inside a DOT double-quoted string, each escaped and
// ended by "\n" (centred), ready to be put between quotes.
std::string dotLines(const std::vector<std::string> &lines)
{
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += "\\n";
        out += escapeDot(lines[i]);
    }
    return out;
}

// Text inside a Graphviz HTML-like label.
std::string escapeHtml(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

std::string chapterTitle(int chapter)
{
    return "Глава " + std::to_string(chapter);
}

// ---- The graph --------------------------------------------------------------

class MapWriter {
public:
    // Checks the tables; returns false, with reasons on stderr, when a
    // transition leads to no screen of the story.
    bool check();
    std::string dot() const;

private:
    std::vector<int> depths() const;
    std::string nodeStatement(const Screen &screen, bool isReachable) const;
    std::string edgeStatements(const Screen &screen) const;
    std::string legend() const;

    std::vector<std::string> errors_;
};

bool MapWriter::check()
{
    for (const Screen *screen : story::screens()) {
        for (const Choice &choice : screen->choices) {
            if (screen == &story::kGameOver)
                continue;  // the restart: run by the engine, not by the table
            const Click &click = choice.click;
            const auto all = story::screens();
            if (!click.isDeadEnd() && click.swap == story::Swap::Screens
                && std::find(all.begin(), all.end(), click.target) == all.end()) {
                errors_.push_back(std::string(choice.name) + " leads to no screen of the story");
            }
        }
    }
    for (const std::string &error : errors_)
        std::fprintf(stderr, "quellmark-story-map: %s\n", error.c_str());
    return errors_.empty();
}

// The fewest clicks from the opening to each screen, by index in
// story::screens(); -1 for a screen that cannot be reached.
std::vector<int> MapWriter::depths() const
{
    const auto all = story::screens();
    const auto indexOf = [&all](const Screen *screen) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i] == screen)
                return i;
        }
        return all.size();
    };
    std::vector<int> depth(all.size(), -1);
    std::vector<std::size_t> queue{indexOf(&story::kOpening)};
    depth[queue.front()] = 0;
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const Screen *screen = all[queue[next]];
        std::vector<const Screen *> targets;
        if (screen == &story::kGameOver)
            targets.push_back(&story::kOpening);
        for (const Choice &choice : screen->choices) {
            const Click &click = choice.click;
            if (!click.isDeadEnd() && click.swap == story::Swap::Screens)
                targets.push_back(click.target);
        }
        for (const Screen *target : targets) {
            const std::size_t i = indexOf(target);
            if (i < all.size() && depth[i] < 0) {
                depth[i] = depth[queue[next]] + 1;
                queue.push_back(i);
            }
        }
    }
    return depth;
}

std::string MapWriter::nodeStatement(const Screen &screen, bool isReachable) const
{
    std::string label = "<B>" + escapeHtml(screen.name) + "</B>";
    if (!isReachable)
        label += "<BR/><I>недостижим</I>";
    bool first = true;
    for (const Choice &choice : screen.choices) {
        if (!choice.click.isDeadEnd())
            continue;
        if (first) {
            label += "<BR/><FONT POINT-SIZE=\"9\">";
            first = false;
        }
        const std::vector<std::string> lines = wrap(choice.caption, kDeadEndWidth);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            label += i == 0 ? "✗ " : "&#160;&#160;&#160;";
            label += escapeHtml(lines[i]) + "<BR ALIGN=\"LEFT\"/>";
        }
    }
    if (!first)
        label += "</FONT>";

    std::string attributes = "label=<" + label + ">";
    if (&screen == &story::kGameOver) {
        attributes += ", shape=doubleoctagon, style=filled, fillcolor=\"#f4b6b6\", "
                      "color=\"#a01010\"";
    } else if (&screen == &story::kEpilogue) {
        attributes += ", shape=box, peripheries=2, style=\"rounded,filled\", "
                      "fillcolor=\"#b9e4b0\", color=\"#206020\"";
    } else if (&screen == &story::kOpening) {
        attributes += ", style=\"rounded,filled,bold\", fillcolor=\"#fff2b3\"";
    }
    if (!isReachable)
        attributes += ", style=\"rounded,dashed\", color=gray50, fontcolor=gray40";
    return quoted(screen.name) + " [" + attributes + "];\n";
}

std::string MapWriter::edgeStatements(const Screen &screen) const
{
    std::string out;
    if (&screen == &story::kGameOver) {
        for (const Choice &choice : screen.choices) {
            const std::string tooltip = std::string(screen.name) + " → "
                                        + std::string(story::kOpening.name) + ": "
                                        + std::string(choice.caption);
            out += "  " + quoted(screen.name) + " -> " + quoted(story::kOpening.name)
                   + " [label=" + quoted(choice.caption)
                   + ", style=dashed, color=\"#a01010\", fontcolor=\"#a01010\", "
                     "constraint=false, tooltip="
                   + quoted(tooltip) + "];\n";
        }
        return out;
    }
    for (const Choice &choice : screen.choices) {
        const Choice *lender = story::handlerLender(screen, choice);
        const Click &click = choice.click;
        if (click.isDeadEnd())
            continue;

        std::vector<std::string> lines = wrap(choice.caption, kEdgeLabelWidth);
        if (click.notePage != story::kKeepNotePage) {
            const std::string page = story::notePage(click.notePage).empty()
                                         ? "[без прим.]"
                                         : "[стр. " + std::to_string(click.notePage) + "]";
            if (characters(lines.back()) + 1 + characters(page) <= kEdgeLabelWidth)
                lines.back() += ' ' + page;
            else
                lines.push_back(page);
        }
        if (lender)
            lines.push_back("(обработчик «" + std::string(lender->caption) + "»)");

        std::string attributes;
        std::string target(click.target ? click.target->name : std::string_view());
        switch (click.swap) {
        case story::Swap::Screens:
            break;
        case story::Swap::HideClickedOnly:
            target = screen.name;
            lines.push_back("(кнопка скрывается)");
            attributes += ", color=\"#1f5fbf\", fontcolor=\"#1f5fbf\"";
            break;
        case story::Swap::ShowClickedOnly:
            target = screen.name;
            lines.push_back("(меняется только текст)");
            attributes += ", color=\"#1f5fbf\", fontcolor=\"#1f5fbf\"";
            break;
        }
        if (!click.gameOverCaption.empty()) {
            const std::vector<std::string> caption = wrap(
                "надпись на кнопке: «" + std::string(click.gameOverCaption) + "»",
                kEdgeLabelWidth);
            lines.insert(lines.end(), caption.begin(), caption.end());
            attributes += ", color=\"#d01010\", fontcolor=\"#d01010\", penwidth=2.5, "
                          "style=bold";
        }
        if (lender)
            attributes += ", style=dashed";
        if (target == story::kGameOverScreen) {
            // Lost roads: muted, and free of the ranking, so that they do
            // not pull the screens they leave towards the game-over screen.
            if (click.gameOverCaption.empty())
                attributes += ", color=\"#d59a9a\", fontcolor=\"#9a4a4a\"";
            attributes += ", constraint=false";
        }

        // In the SVG, hovering over an edge names both its ends.
        const std::string tooltip = std::string(screen.name) + " → " + target + ": "
                                    + std::string(choice.caption);
        out += "  " + quoted(screen.name) + " -> " + quoted(target) + " [label=\""
               + dotLines(lines) + "\"" + attributes + ", tooltip=" + quoted(tooltip) + "];\n";
    }
    return out;
}

std::string MapWriter::legend() const
{
    const std::vector<std::string> lines = {
        "Карта сюжета Quellmark: экраны и кнопки, прочитанные из story/.",
        "Стрелка: кнопка, ведущая на другой экран; подпись: надпись на кнопке "
        "(в SVG подсказка над стрелкой называет оба экрана).",
        "[стр. N]: кнопка открывает N-ю страницу примечаний; [без прим.]: "
        "кнопка «*» больше ничего не показывает; нет пометки: страница прежняя.",
        "Пунктир: кнопка без своего обработчика, работает как названная в скобках.",
        "Синяя петля: экран остаётся, меняется текст и одна кнопка.",
        "Бледно-красная: кнопка, ведущая к GAME OVER; красная жирная: та, что ещё "
        "и меняет надпись на кнопке GAME OVER; красный пунктир: кнопка GAME OVER, "
        "начинающая игру заново, как при запуске.",
        "✗ в рамке экрана: тупики — кнопки, показывающие лишь сообщение.",
    };
    std::string out;
    for (const std::string &line : lines)
        out += escapeDot(line) + "\\l";
    return out;
}

std::string MapWriter::dot() const
{
    const std::string font = quoted(kFont);
    std::string out;
    out += "// The story of Quellmark, screen by screen. Generated by quellmark-story-map;\n"
           "// do not edit: regenerate it (see docs/story-tools.md, \"Story map\").\n";
    out += "digraph story {\n";
    out += "  graph [rankdir=TB, fontname=" + font
           + ", fontsize=11, nodesep=0.25, ranksep=0.6, newrank=true, "
             "labelloc=b, labeljust=l, label=\""
           + legend() + "\"];\n";
    out += "  node [fontname=" + font + ", fontsize=11, shape=box, style=rounded];\n";
    out += "  edge [fontname=" + font + ", fontsize=9, arrowsize=0.7];\n";

    const auto all = story::screens();
    const std::vector<int> depth = depths();
    int lastChapter = 0;
    for (const Screen *screen : all)
        lastChapter = screen->chapter > lastChapter ? screen->chapter : lastChapter;

    for (int chapter = 1; chapter <= lastChapter; ++chapter) {
        std::string nodes;
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i]->chapter == chapter)
                nodes += "    " + nodeStatement(*all[i], depth[i] >= 0);
        }
        if (nodes.empty())
            continue;
        out += "\n  subgraph cluster_chapter" + std::to_string(chapter) + " {\n";
        out += "    label=" + quoted(chapterTitle(chapter))
               + "; fontsize=14; style=\"rounded,filled\"; color=gray70; fillcolor=gray97;\n";
        out += nodes;
        out += "  }\n";
    }
    out += "\n";
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i]->chapter < 1)
            out += "  " + nodeStatement(*all[i], depth[i] >= 0);
    }
    // The game-over screen is entered from every chapter: level with the
    // screen halfway down the longest shortest road, it sits beside the
    // middle of the story, so that its many edges stay short.
    int deepest = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i]->chapter >= 1 && depth[i] > deepest)
            deepest = depth[i];
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i]->chapter >= 1 && depth[i] == deepest / 2) {
            out += "  {rank=same; " + quoted(story::kGameOverScreen) + "; " + quoted(all[i]->name)
                   + "}\n";
            break;
        }
    }
    out += "\n";
    for (const Screen *screen : all)
        out += edgeStatements(*screen);
    out += "}\n";
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1) {
        std::fprintf(stderr, "usage: %s > story-map.dot  (takes no arguments)\n",
                     argc > 0 && argv[0] ? argv[0] : "quellmark-story-map");
        return 2;
    }
    MapWriter writer;
    if (!writer.check())
        return 1;
    if (!quellmark::tools::writeStdout(writer.dot())) {
        std::fprintf(stderr, "quellmark-story-map: cannot write the map\n");
        return 1;
    }
    return 0;
}
