// What quellmark-text does with what it is given, through a pipe: lines it
// cannot take, ways of ending, its arguments and the locale.
//
// A line it cannot take is checked against the same road played without
// it: the transcript must be that road's, with the one-line answer and the
// same screen again (the choices and their prompt, or the open box's
// prompt) inserted where the line was typed, and nothing else changed.
#include "engine/screen_engine.h"
#include "tests/check.h"
#include "tests/story_walk.h"
#include "text/layout.h"
#include "text/tests/run_program.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace quellmark;
using namespace quellmark::text::tests;

namespace {

constexpr std::string_view kChoicePrompt = "Ваш выбор (";
constexpr std::string_view kClosePrompt = "-- закрыть: Enter --";

// The opening's slots, as the engine shows them: a dead end, a choice that
// leads on, and a slot no choice of the opening has.
struct Opening {
    std::string deadEnd, onward, empty;
};

Opening opening()
{
    quellmark::tests::Game game;
    Opening slots;
    std::vector<bool> taken(8);
    for (const std::string &name : game.view.visibleButtons()) {
        const Control &control = game.engine.controls()[game.indexOf(name)];
        const std::string slot = std::to_string(control.choice->slot);
        taken.at(std::size_t(control.choice->slot)) = true;
        std::string &kind = control.choice->click.isDeadEnd() ? slots.deadEnd : slots.onward;
        if (kind.empty())
            kind = slot;
    }
    for (std::size_t slot = 7; slot >= 1; --slot) {
        if (!taken[slot])
            slots.empty = std::to_string(slot);
    }
    return slots;
}

std::string joined(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    return text;
}

// Where the transcript `out` stands once `count` prompts have been shown.
std::size_t afterPrompts(const std::string &out, std::size_t count)
{
    std::size_t position = 0;
    while (count > 0 && position < out.size()) {
        const std::size_t end = out.find('\n', position);
        const std::string_view line = std::string_view(out).substr(position, end - position);
        position = end == std::string::npos ? out.size() : end + 1;
        if (line.starts_with(kChoicePrompt) || line == kClosePrompt)
            --count;
    }
    return position;
}

} // namespace

TEST_CASE("a line the game cannot take is answered, and the same screen shown again")
{
    const Opening slots = opening();
    REQUIRE(!slots.deadEnd.empty() && !slots.onward.empty() && !slots.empty.empty());
    const std::string notANumber = "Это не номер варианта: наберите число из списка или «*».";
    struct Row {
        const char *name;
        std::vector<std::string> before;   // the answers that reach the screen
        std::string line;                  // what is typed there
        std::string answer;                // the one line that answers it
        std::vector<std::string> after;    // the answers that go on from there
    };
    const std::vector<Row> rows = {
        {"a Latin letter", {}, "x", notANumber, {slots.onward}},
        {"a Russian word", {}, "два", notANumber, {slots.onward}},
        {"a sign", {}, "#", notANumber, {slots.onward}},
        {"a number and a word", {}, slots.onward + " вперёд", notANumber, {slots.onward}},
        {"zero", {}, "0", "Варианта с номером 0 здесь нет.", {slots.onward}},
        {"eight", {}, "8", "Варианта с номером 8 здесь нет.", {slots.onward}},
        {"a slot the screen does not show", {}, slots.empty,
         "Варианта с номером " + slots.empty + " здесь нет.", {slots.onward}},
        {"a number longer than any", {}, std::string(40, '9'), "Варианта с таким номером здесь нет.", {slots.onward}},
        {"an empty line", {}, "", "Наберите номер варианта и нажмите Enter.", {slots.onward}},
        {"spaces and a tab", {}, " \t ", "Наберите номер варианта и нажмите Enter.", {slots.onward}},
        {"a line of a megabyte", {}, std::string(1 << 20, '1'),
         "Слишком длинная строка: наберите только номер варианта.", {slots.onward}},
        {"a letter cut short", {}, "\xd0", "Строка не в кодировке UTF-8: наберите номер варианта.", {slots.onward}},
        {"Windows-1251 letters", {}, "\xe4\xe2\xe0", "Строка не в кодировке UTF-8: наберите номер варианта.",
         {slots.onward}},
        {"a choice while a message is open", {slots.deadEnd}, slots.onward,
         "Сначала закройте сообщение: нажмите Enter.", {"", slots.onward}},
        {"a letter while a message is open", {slots.deadEnd}, "x", "Сначала закройте сообщение: нажмите Enter.",
         {"", slots.onward}},
    };
    for (const Row &row : rows) {
        const check::Context context(row.name);
        std::vector<std::string> played = row.before;
        played.insert(played.end(), row.after.begin(), row.after.end());
        std::vector<std::string> typed = row.before;
        typed.push_back(row.line);
        typed.insert(typed.end(), row.after.begin(), row.after.end());
        const Run good = runProgram({.input = joined(played)});
        const Run bad = runProgram({.input = joined(typed)});
        CHECK_EQ(bad.exitCode, 0);
        CHECK_EQ(bad.err, "");
        REQUIRE_EQ(good.exitCode, 0);
        REQUIRE(bad.out.size() > good.out.size());

        // Up to the line, and after the answer, the transcript is the road's.
        const std::size_t typedAt = afterPrompts(good.out, row.before.size() + 1);
        const std::string shown = good.out.substr(0, typedAt);
        CHECK_EQ(bad.out.substr(0, typedAt), shown);
        CHECK_MESSAGE(bad.out.ends_with(good.out.substr(typedAt)), "the road goes on as if the line had not been typed");

        // Between them: the answer, then the same screen again.
        const std::string inserted = bad.out.substr(typedAt, bad.out.size() - good.out.size());
        const std::string prompt = shown.substr(shown.rfind('\n', shown.size() - 2) + 1);
        const bool boxOpen = prompt.starts_with(kClosePrompt);
        const std::string screen = boxOpen ? prompt : shown.substr(shown.rfind("\n\n") + 2);
        CHECK_EQ(inserted, row.answer + "\n" + (boxOpen ? "" : "\n") + screen);
        CHECK(text::isUtf8(bad.out));
    }
}

TEST_CASE("an answer may come with spaces, leading zeros or a carriage return")
{
    const std::string onward = opening().onward;
    const Run plain = runProgram({.input = onward + "\n"});
    REQUIRE_EQ(plain.exitCode, 0);
    for (const std::string &typed : {" " + onward + " \n", "\t0" + onward + "\n", onward + "\r\n", onward}) {
        const check::Context context("typed: \"" + typed + "\"");
        const Run run = runProgram({.input = typed});
        CHECK_EQ(run.exitCode, 0);
        CHECK_EQ(run.out, plain.out);
    }
}

TEST_CASE("the end of input and Ctrl+C end the game with exit code 0")
{
    const Run atStart = runProgram({});
    CHECK_EQ(atStart.exitCode, 0);
    CHECK_EQ(atStart.err, "");
    CHECK(atStart.out.find(kChoicePrompt) != std::string::npos);

    // Ctrl+C while the game waits for an answer, and while a box is open.
    for (const std::string &before : {std::string(), opening().deadEnd + "\n"}) {
        const check::Context context(before.empty() ? "at the choices" : "at a message");
        const Run run = runProgram({.input = before, .interruptWhen = before.empty() ? "):\n" : "Enter --\n"});
        CHECK_EQ(run.signal, 0);
        CHECK_EQ(run.exitCode, 0);
        CHECK_EQ(run.err, "");
        CHECK(run.out.ends_with("\n"));
        CHECK(!run.timedOut);
    }
}

TEST_CASE("arguments: --help and --version answer on stdout, anything else is refused")
{
    struct Row {
        std::vector<std::string> arguments;
        std::string locale;
        int exitCode;
        std::string outStart;   // how stdout starts; nothing at all when empty
        std::string errPart;    // a part of stderr; nothing at all when empty
    };
    const std::string version = std::string("quellmark-text (Quellmark) ") + QUELLMARK_VERSION + "\n";
    const std::vector<Row> rows = {
        {{"--help"}, "C.UTF-8", 0, "Usage: quellmark-text [--help | --version]\n", ""},
        {{"--help"}, "C", 0, "Usage: quellmark-text", ""},
        {{"--version"}, "C.UTF-8", 0, version, ""},
        {{"--version"}, "POSIX", 0, version, ""},
        {{"--bogus"}, "C.UTF-8", 2, "", "unknown argument '--bogus'"},
        {{"-h"}, "C.UTF-8", 2, "", "unknown argument '-h'"},
        {{"play"}, "C.UTF-8", 2, "", "unknown argument 'play'"},
        {{""}, "C.UTF-8", 2, "", "unknown argument ''"},
        {{"--help", "extra"}, "C.UTF-8", 2, "", "unknown argument 'extra'"},
    };
    for (const Row &row : rows) {
        std::string name;
        for (const std::string &argument : row.arguments)
            name += "'" + argument + "' ";
        const check::Context context(name + "in " + row.locale);
        const Run run = runProgram({.arguments = row.arguments, .input = "1\n", .environment = {{"LC_ALL", row.locale}}});
        CHECK_EQ(run.exitCode, row.exitCode);
        if (row.outStart.empty())
            CHECK_EQ(run.out, "");
        else
            CHECK_MESSAGE(run.out.starts_with(row.outStart), run.out);
        if (row.errPart.empty()) {
            CHECK_EQ(run.err, "");
        } else {
            CHECK_MESSAGE(run.err.find(row.errPart) != std::string::npos, run.err);
            CHECK_MESSAGE(run.err.find("--help") != std::string::npos, "says where help is");
        }
    }
    // The whole help, version and refusal in plain ASCII: readable in any locale.
    for (const char *argument : {"--help", "--version", "--bogus"}) {
        const Run run = runProgram({.arguments = {argument}});
        const std::string all = run.out + run.err;
        CHECK_MESSAGE(std::all_of(all.begin(), all.end(), [](char c) { return (unsigned char)c < 0x80; }), argument);
    }
}

TEST_CASE("a locale that is not UTF-8 is refused in words its terminal can show")
{
    // A KOI8-R locale made for the test where localedef can make one; a
    // locale only named (not installed here) is judged by its name.
    const std::string locales = std::string(QUELLMARK_TEST_SCRATCH) + "/locales";
    std::error_code ignored;
    std::filesystem::create_directories(locales, ignored);
    const Run made = runProgram({.program = "localedef",
                                 .arguments = {"-i", "ru_RU", "-f", "KOI8-R", locales + "/ru_RU.KOI8-R"}},
                                120);
    const bool koi8Installed = made.exitCode == 0;
    if (!koi8Installed)
        std::printf("note: no KOI8-R locale could be made here (%s); its named form is checked alone\n",
                    made.err.c_str());
    struct Row {
        const char *name;
        std::vector<std::pair<std::string, std::optional<std::string>>> environment;
        bool plays;
        bool cyrillic;   // the refusal speaks Russian too, in KOI8-R
    };
    const std::vector<Row> rows = {
        {"LC_ALL=C", {{"LC_ALL", "C"}}, false, false},
        {"LC_ALL=POSIX", {{"LC_ALL", "POSIX"}}, false, false},
        {"LANG=C alone", {{"LC_ALL", std::nullopt}, {"LC_CTYPE", std::nullopt}, {"LANG", "C"}}, false, false},
        {"no locale set at all", {{"LC_ALL", std::nullopt}, {"LC_CTYPE", std::nullopt}, {"LANG", std::nullopt}},
         false, false},
        {"LANG=C.UTF-8 alone", {{"LC_ALL", std::nullopt}, {"LC_CTYPE", std::nullopt}, {"LANG", "C.UTF-8"}}, true,
         false},
        {"LC_ALL=C.utf8", {{"LC_ALL", "C.utf8"}}, true, false},
        {"LC_CTYPE=C.UTF-8 under LANG=C", {{"LC_ALL", std::nullopt}, {"LC_CTYPE", "C.UTF-8"}, {"LANG", "C"}}, true,
         false},
        {"a UTF-8 locale named, not installed", {{"LC_ALL", "xx_XX.UTF-8"}, {"LOCPATH", "/nonexistent"}}, true,
         false},
        {"KOI8-R named, not installed", {{"LC_ALL", "ru_RU.KOI8-R"}, {"LOCPATH", "/nonexistent"}}, false, true},
    };
    std::vector<Row> all = rows;
    if (koi8Installed)
        all.push_back({"KOI8-R installed", {{"LC_ALL", "ru_RU.KOI8-R"}, {"LOCPATH", locales}}, false, true});
    for (const Row &row : all) {
        const check::Context context(row.name);
        const Run run = runProgram({.input = "1\n\n", .environment = row.environment});
        if (row.plays) {
            CHECK_EQ(run.exitCode, 0);
            CHECK_EQ(run.err, "");
            CHECK(run.out.find(kChoicePrompt) != std::string::npos);
            continue;
        }
        CHECK_EQ(run.exitCode, 1);
        CHECK_EQ(run.out, "");
        CHECK_MESSAGE(run.err.find("needs a terminal and a locale in UTF-8") != std::string::npos, run.err);
        CHECK_MESSAGE(run.err.find("LC_ALL=C.UTF-8 quellmark-text") != std::string::npos, run.err);
        // No byte of UTF-8's Cyrillic, which KOI8-R or ASCII would show as
        // gibberish: every byte is ASCII or, in KOI8-R, a Cyrillic letter.
        std::size_t letters = 0;
        for (unsigned char c : run.err) {
            CHECK(c < 0x80 || (row.cyrillic && c >= 0xC0));
            letters += c >= 0xC0;
        }
        CHECK_EQ(letters > 0, row.cyrillic);
    }
}

QUELLMARK_TEST_MAIN
