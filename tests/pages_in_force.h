// Which notes page is in force on each screen, written down from the rules
// of the story rather than computed from its tables.
#pragma once

#include <map>
#include <set>
#include <string_view>

namespace quellmark::tests {

// Screens with several entries depend on the road taken (see pageOnArrival);
// Vasya's first bunker room drops its page once its third choice is taken.
inline const std::map<std::string_view, std::set<int>> kPagesInForce = {
    {"Opening", {1}}, {"CellWake", {0}}, {"CellDoorOpen", {0}}, {"RamWalls", {2}},
    {"Well", {0}}, {"ControlRoom", {0}}, {"ControlRoomTool", {0}}, {"Hall1", {0}},
    {"Hall2", {0}}, {"Hall3", {0}}, {"Hall4", {0}}, {"Hall5", {0}}, {"CameraFight", {0}},
    {"BedFight", {0}}, {"GameOver", {0}}, {"Chapter2Start", {3}}, {"Chapter2Plans", {0}},
    {"ChooseHero", {0}}, {"JeanStart", {0}}, {"JeanStoreDesk", {4}}, {"JeanStore1", {5}},
    {"JeanStore0", {0}}, {"JeanStore2", {6}}, {"JeanStore3", {7}}, {"JeanStore4", {8}},
    {"BranchesJoin", {9, 0, 13}}, {"VasyaCamera", {0}}, {"VasyaRoute", {10}},
    {"VasyaBunker1", {11, 0}}, {"VasyaBunkerAsk", {12}}, {"VasyaBunker2", {18}},
    {"VasyaBunker3", {13}}, {"Chapter3Start", {14}}, {"Chapter3Stage1", {15}},
    {"Chapter3Stage2", {16}}, {"Chapter3Stage2End", {0}}, {"Chapter3End", {17}},
    {"Epilogue", {0}},
};

// Where the road decides: the page in force after `button` brought the game
// to a screen, or -1 when the screen alone decides.
inline int pageOnArrival(std::string_view button)
{
    if (button == "ButtonJeanSklad4Var5")
        return 9;    // Jean's notes follow him to where the branches meet
    if (button == "ButtonVasyaBunkerYes")
        return 0;
    if (button == "ButtonVasyaBunker3Var1")
        return 13;   // Vasya's last page stays in force
    if (button == "ButtonVasyaBunker1Var3")
        return 0;    // the bunker room goes on without a page
    return -1;
}

} // namespace quellmark::tests
