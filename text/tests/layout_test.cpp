// The text edition's layout: widths counted in characters, and a long
// Russian paragraph wrapped at 20, 40 and 80 columns with every word whole,
// every line as full as the next word allows, and no line opened by a dash
// that continues a sentence.
#include "tests/check.h"
#include "text/layout.h"

#include <string>
#include <vector>

using namespace quellmark;
using text::columns;

namespace {

// Dialogue with dashes, a word longer than the narrowest width, and a line
// break of the story's own.
constexpr std::string_view kParagraph =
    "- Ну чего ты орёшь? - укоризненно сказала судьба человеческим голосом, поднимаясь с асфальта "
    "и отряхиваясь. - Ночь на дворе, люди кругом спят!^ Вася посмотрел на неё с "
    "человеконенавистничеством во взгляде - и промолчал.\n"
    "- Добро пожаловать в подземный бункер под аквапарком нашего проекта! - торжественно произнёс "
    "директор.";

std::vector<std::string> wordsOf(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : std::string(text) + ' ') {
        if (c == ' ' || c == '\n') {
            if (!word.empty())
                words.push_back(std::exchange(word, {}));
        } else {
            word += c;
        }
    }
    return words;
}

bool isDash(std::string_view word)
{
    return word == "-";
}

// The first piece that could have moved up to the line before: the first
// word of a line, with the dash after it that it carries.
std::string firstPiece(const std::string &line)
{
    const std::vector<std::string> words = wordsOf(line);
    if (words.size() > 1 && isDash(words[1]))
        return words[0] + " " + words[1];
    return words.empty() ? std::string() : words[0];
}

} // namespace

TEST_CASE("widths are counted in characters")
{
    CHECK_EQ(columns(""), 0u);
    CHECK_EQ(columns("Вася"), 4u);                 // 8 bytes
    CHECK_EQ(columns("GAME OVER"), 9u);
    CHECK_EQ(columns("«ёж» — \u00a0"), 8u);
    CHECK_EQ(columns("\U0001D11E"), 1u);            // 4 bytes
}

TEST_CASE("a long paragraph wrapped at 20, 40 and 80 columns")
{
    // The story's own line break: the second line of dialogue opens here.
    const std::string secondLine = "- Добро";
    REQUIRE(kParagraph.find("\n" + secondLine) != std::string_view::npos);
    for (std::size_t width : {20u, 40u, 80u}) {
        const check::Context context("width " + std::to_string(width));
        const std::vector<std::string> lines = text::wrap(kParagraph, width);
        REQUIRE(lines.size() > 1);

        // Every word whole and in its place.
        std::vector<std::string> printed;
        for (const std::string &line : lines) {
            for (std::string &word : wordsOf(line))
                printed.push_back(std::move(word));
        }
        CHECK_EQ(printed, wordsOf(kParagraph));

        bool brokeWhereTheStoryDoes = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const check::Context where("line " + std::to_string(i + 1) + ": \"" + lines[i] + "\"");
            const std::vector<std::string> words = wordsOf(lines[i]);
            REQUIRE(!words.empty());
            CHECK(lines[i].front() != ' ' && lines[i].back() != ' ');
            // No line wider than the width, unless it is one word that is.
            CHECK(columns(lines[i]) <= width || words.size() == 1);
            const bool opensDialogue = i == 0 || lines[i].starts_with(secondLine);
            brokeWhereTheStoryDoes |= i > 0 && lines[i].starts_with(secondLine);
            // A dash opens a line only where the story opens a line of dialogue.
            if (isDash(words.front()))
                CHECK(opensDialogue);
            // Filled: the next line's first word would not have fitted here.
            if (i + 1 < lines.size() && !lines[i + 1].starts_with(secondLine))
                CHECK(columns(lines[i]) + 1 + columns(firstPiece(lines[i + 1])) > width);
        }
        CHECK(brokeWhereTheStoryDoes);
    }
}

TEST_CASE("a word wider than the line stands alone, whole")
{
    const std::vector<std::string> lines = text::wrap("а человеконенавистничество б", 10);
    CHECK_EQ(lines, (std::vector<std::string>{"а", "человеконенавистничество", "б"}));
}

TEST_CASE("width 0 keeps each line of the text as it is")
{
    CHECK_EQ(text::wrap("один два\nтри", 0), (std::vector<std::string>{"один два", "три"}));
}

TEST_CASE("well-formed UTF-8 and what is not")
{
    struct Row {
        const char *name;
        std::string_view bytes;
        bool valid;
    };
    const Row rows[] = {
        {"empty", "", true},
        {"ASCII", "3", true},
        {"Cyrillic", "Вася", true},
        {"four bytes", "\U0001D11E", true},
        {"a byte no UTF-8 has", "\xff", false},
        {"a lone continuation byte", "\x80", false},
        {"a letter cut short", "Вас\xd1", false},
        {"an overlong slash", "\xc0\xaf", false},
        {"an overlong three-byte form", "\xe0\x80\xaf", false},
        {"a surrogate", "\xed\xa0\x80", false},
        {"past U+10FFFF", "\xf4\x90\x80\x80", false},
        {"Windows-1251 text", "\xc2\xe0\xf1\xff", false},
    };
    for (const Row &row : rows) {
        const check::Context context(row.name);
        CHECK_EQ(text::isUtf8(row.bytes), row.valid);
    }
}

QUELLMARK_TEST_MAIN
