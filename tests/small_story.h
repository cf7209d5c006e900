// A small story for tests: three screens and every kind of click (a
// transition, a dead end, a choice that hides only itself, one that only
// rewrites the text, the way into game over and the restart), each standing
// alone, so that a fault shows on a road of two or three clicks.
#pragma once

#include "story/story.h"

namespace quellmark::tests::small {

using namespace story;

extern const Screen kStart, kRoom, kLost;

inline constexpr Paragraph kOpeningText[] = {"Ты просыпаешься.^", "Перед тобой дверь."};
inline constexpr Paragraph kRoomText[] = {"Комната.^"};
inline constexpr Paragraph kHideText[] = {"Ты прячешься под стол.", "Стол прячется под тебя."};
inline constexpr Paragraph kLookText[] = {"Всё та же комната."};
inline constexpr Paragraph kFallText[] = {"Ты падаешь."};

inline constexpr Choice kStartChoices[] = {
    {"Door", 1, "Открыть дверь", transition(kRoom, 2, narrative(kRoomText))},
    {"Wall", 2, "Пнуть стену", deadEnd("Стена крепче.")},
};
// The hiding place goes once taken, the look-around only rewrites the text.
inline constexpr Choice kRoomChoices[] = {
    {"Hide", 1, "Спрятаться", withSwap(transition(kRoom, 0, narrative(kHideText)), Swap::HideClickedOnly)},
    {"Look", 2, "Осмотреться",
     withSwap(transition(kRoom, kKeepNotePage, narrative(kLookText)), Swap::ShowClickedOnly)},
    {"Jump", 3, "Прыгнуть в окно",
     withGameOverCaption(transition(kLost, 0, narrative(kFallText)), "GAME OVER (и окно тоже)")},
};
inline constexpr Choice kLostChoices[] = {{"Restart", 4, "GAME OVER", {}}};

inline constinit const Screen kStart{"Start", 1, kStartChoices};
inline constinit const Screen kRoom{"Room", 1, kRoomChoices};
inline constinit const Screen kLost{"Lost", 0, kLostChoices};

inline constexpr const Screen *kScreens[] = {&kStart, &kLost, &kRoom};
inline constexpr std::string_view kPages[] = {"ПРИМЕЧАНИЯ:\r1: о пробуждении", "ПРИМЕЧАНИЯ:\r1: о комнате"};

inline const Story kStory{kScreens, &kStart, narrative(kOpeningText), &kLost, kPages};

} // namespace quellmark::tests::small
