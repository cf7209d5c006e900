/*
 * Runs the question-and-answer loop of the text edition. Each typed line is classified by
 * parseAnswer, matched by pressFor against the buttons now visible in the TextView, and either
 * passed to the engine as a press or answered with a refusal. The engine's results come back
 * through the same view: showNews takes what was written there since the last look and prints it.
 * The view is thus the state both sides share, and it has to be built from the engine's controls
 * before the engine starts.
 */
#include "text/text_game.h"

#include "engine/screen_engine.h"
#include "text/layout.h"
#include "text/text_view.h"

#include <algorithm>
#include <optional>

namespace quellmark::text {

namespace {

// A number longer than this is no choice's, and is not repeated back.
constexpr std::size_t kLongestNumberSaid = 6;

constexpr std::string_view kClosePrompt = "-- закрыть: Enter --";

std::string quoted(std::string_view text)
{
    return "«" + std::string(text) + "»";
}

std::string intro(const TextView &view)
{
    std::string line = "Наберите номер варианта и нажмите Enter";
    if (const std::optional<ControlIndex> notes = view.notesButton())
        line += "; " + quoted(view.caption(*notes)) + " — примечания автора (знак ^ в тексте отмечает сноску)";
    return line + "; Ctrl+D — выход из игры.";
}

// «Ваш выбор (1–4 или *):» — the numbers on the screen and the notes' key.
std::string choicePrompt(const TextView &view)
{
    std::vector<std::string> keys;
    const std::vector<ControlIndex> choices = view.choices();
    // Relies on choices() being sorted by slot. Slots 1, 2, 3, 4 give 4 - 1 == 3 and print as
    // "1–4"; slots 1, 2, 4 give 3 against 2 and are listed singly. The size test comes first, so
    // front() and back() are not called on an empty list.
    const bool run = choices.size() >= 3
                     && view.slotOf(choices.back()) - view.slotOf(choices.front()) == int(choices.size()) - 1;
    if (run) {
        keys.push_back(std::to_string(view.slotOf(choices.front())) + "–" + std::to_string(view.slotOf(choices.back())));
    } else {
        for (ControlIndex choice : choices)
            keys.push_back(std::to_string(view.slotOf(choice)));
    }
    if (const std::optional<ControlIndex> notes = view.notesButton())
        keys.push_back(view.caption(*notes));
    std::string text;
    // Commas separate the keys except before the last: "1", "2", "*" become "1, 2 или *".
    for (std::size_t i = 0; i < keys.size(); ++i)
        text += (i == 0 ? "" : i + 1 == keys.size() ? " или " : ", ") + keys[i];
    return "Ваш выбор (" + text + "):";
}

// The button `answer` presses on the screen now, or the one-line reason
// why it presses none.
struct Press {
    std::optional<ControlIndex> button;
    std::string refusal;
};

Press pressFor(const Answer &answer, const TextView &view)
{
    const std::optional<ControlIndex> notes = view.notesButton();
    switch (answer.kind) {
    case Answer::Number:
        // Numbers are compared as text, so a long run of digits needs no conversion and cannot
        // overflow.
        for (ControlIndex choice : view.choices()) {
            if (std::to_string(view.slotOf(choice)) == answer.text)
                return {choice, {}};
        }
        if (answer.text.size() > kLongestNumberSaid)
            return {{}, "Варианта с таким номером здесь нет."};
        return {{}, "Варианта с номером " + answer.text + " здесь нет."};
    case Answer::Key:
        if (notes && answer.text == view.caption(*notes))
            return {notes, {}};
        // Leads to the general refusal below, which mentions the notes key only while its button
        // is visible.
        break;
    case Answer::Empty:
        return {{}, "Наберите номер варианта и нажмите Enter."};
    case Answer::TooLong:
        return {{}, "Слишком длинная строка: наберите только номер варианта."};
    case Answer::NotUtf8:
        return {{}, "Строка не в кодировке UTF-8: наберите номер варианта."};
    }
    return {{}, "Это не номер варианта: наберите число из списка" + (notes ? " или " + quoted(view.caption(*notes)) : "")
                    + "."};
}

// A box stays until the player closes it with Enter, as a message box
// takes no other answer.
void waitForClose(Console &console)
{
    while (!console.closed()) {
        console.prompt(kClosePrompt);
        const Input input = console.read();
        if (input.kind == Input::End)
            return;
        // A line of nothing but spaces also parses as Empty, so it closes the box too.
        if (parseAnswer(input).kind == Answer::Empty)
            return;
        console.line("Сначала закройте сообщение: нажмите Enter.");
    }
}

// Shows what the engine wrote for a press of `pressed` (or for start-up).
void showNews(TextView &view, Console &console, std::optional<ControlIndex> pressed)
{
    // Taking the news resets it, so the next call reports only what a later press wrote.
    const TextView::News news = view.takeNews();
    if (news.narrative)
        view.drawNarrative(console);
    for (const std::string &message : news.messages) {
        view.drawMessage(console, message);
        waitForClose(console);
    }
    // A press that merely changed a button still counts as news. At start-up `pressed` is empty,
    // so neither line is printed.
    if (!news.anything && pressed) {
        console.gap();
        console.line(*pressed == view.notesButton() ? "К этому месту примечаний нет." : "Ничего не изменилось.");
    }
    view.drawChoices(console);
}

} // namespace

Answer parseAnswer(const Input &input)
{
    if (input.kind == Input::TooLong)
        return {Answer::TooLong, {}};
    if (!isUtf8(input.text))
        return {Answer::NotUtf8, {}};
    std::string_view text = input.text;
    constexpr std::string_view kSpaces = " \t\r\v\f";
    // When the text is all spaces the search returns npos; min() turns that into the full size and
    // the view becomes empty.
    text.remove_prefix(std::min(text.find_first_not_of(kSpaces), text.size()));
    text.remove_suffix(text.size() - std::min(text.find_last_not_of(kSpaces) + 1, text.size()));
    // Must precede the digit test: all_of is true for empty text, and size() - 1 would wrap
    // around.
    if (text.empty())
        return {Answer::Empty, {}};
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // Keeps at least one digit: "007" becomes "7" and "000" becomes "0".
        text.remove_prefix(std::min(text.find_first_not_of('0'), text.size() - 1));
        return {Answer::Number, std::string(text)};
    }
    return {Answer::Key, std::string(text)};
}

void play(const story::Story &story, Console &console, bool withIntro)
{
    TextView view;
    ScreenEngine engine(story, view);
    // Creates the button records that captions and visibility are written to; an engine write to a
    // button before this would throw from at().
    view.build(engine.controls());
    if (withIntro) {
        for (const std::string &line : wrap(intro(view), console.width()))
            console.line(line);
    }
    engine.start();
    showNews(view, console, std::nullopt);
    while (!console.closed()) {
        console.prompt(choicePrompt(view));
        const Input input = console.read();
        if (input.kind == Input::End)
            return;
        const Press press = pressFor(parseAnswer(input), view);
        if (press.button) {
            engine.press(*press.button);
            showNews(view, console, press.button);
        } else {
            console.line(press.refusal);
            view.drawChoices(console);
        }
    }
}

} // namespace quellmark::text
