// Vasya runs the bunker's corridors: a small maze of halls that ends in the
// guards' arms on every road but one, straight through a wall into the room
// full of electronics.
#include "story/story.h"

namespace quellmark::story {
namespace {

// Whichever way Vasya turns from his cell's corridor, the guards are on his heels.
constexpr Paragraph kFootstepsBehind[] = {
    "Вася свернул за угол, и тут позади загрохотал топот множества ног. "
    "Видимо, его беглую персону всё-таки засекли камеры наблюдения, которыми здесь "
    "был утыкан каждый метр потолка, и теперь чуть ли не вся охрана бункера неслась по "
    "его следу с неотвратимостью товарняка без тормозов. Впереди снова "
    "маячили какие-то двери и повороты, а времени на раздумья оставалось всё меньше. Куда "
    "бежать?",
};

// Vasya takes the shortest road of all: through the wall.
constexpr Paragraph kThroughTheWall[] = {
    "Налево или направо? Тратить драгоценные секунды на такие раздумья Вася не собирался. "
    "Он даже не притормозил, а, наоборот, прибавил ходу, втянул голову в плечи, издал боевой "
    "клич, достойный предков-викингов (которых у него, впрочем, отродясь не водилось), и за "
    "неимением под рукой более подходящего тарана со всего маху врезался в бетонную стену "
    "собственным телом.",

    "Стена, к величайшему удивлению самого Васи, поддалась с подозрительной лёгкостью. "
    "Никаким бетоном она не оказалась: строители бункера, как это у них водится, "
    "сэкономили на материалах и слепили её из чего-то среднего между фанерой и честным "
    "словом, аккуратно покрасив под бетон. В смете бетон, разумеется, значился, но до "
    "стены он так и не доехал.",

    "Отряхнувшись от пыли и щепок, Вася огляделся. Он ворвался в комнату, под "
    "завязку набитую электроникой: всё здесь мигало, гудело и попискивало на разные "
    "голоса. Слева громоздился большой пульт, усеянный кнопками, а рядом с ним скромно "
    "примостился маленький радиопередатчик. Справа стоял верстак с инструментами, "
    "добрая половина которых от Васиного вторжения с грохотом раскатилась по полу. А "
    "прямо впереди виднелась самая обыкновенная дверь.",
};

// Straight on from the right-hand corridor: a wall that is built properly.
constexpr Paragraph kSolidWall[] = {
    "Прямо по коридору оказался тупик. Вася, вдохновлённый примером героев боевиков, "
    "попытался пробить стену с разбегу, но она, как назло, была на редкость добротной и "
    "даже не дрогнула. Пока Вася сидел на полу и считал звёздочки перед глазами, "
    "подоспевшая охрана взяла его тёпленьким. Бедный, бедный Вася! Автору его искренне "
    "жаль, но что тут поделаешь: хлипкие стены в этом бункере встречаются, а вот эта к "
    "ним не относилась.",
};

// Back towards the guards, and into a new cell for a long, long game of tag.
constexpr Paragraph kEndlessChase[] = {
    "Вася развернулся и помчался назад, прямиком навстречу тому самому топоту, от "
    "которого только что убегал. Охранники, не ожидавшие от беглеца такой наглости, на "
    "мгновение опешили, но быстро пришли в себя, скрутили Васю и водворили его в другую "
    "камеру, ещё теснее прежней. С тех пор жизнь Васи заметно оживилась: каждый божий "
    "день он удирал от охраны, и каждый божий день его ловили. Эта игра в догонялки "
    "тянулась ещё очень и очень долго, и, говорят, охранники со временем даже начали "
    "получать от неё удовольствие.",
};

// Both the left turn of the right-hand corridor and the right turn of the
// left-hand one lead into the same big hall.
constexpr Paragraph kBigHall[] = {
    "Коридор вывел Васю в большой зал с высоким потолком, гулкий, как пустая кастрюля, и "
    "совершенно безлюдный, если не считать пары одиноких стульев у стены. Из зала вели два "
    "коридора, один налево, другой направо, и оба выглядели одинаково подозрительно. "
    "Топот за спиной и не думал стихать. Куда бежать?",
};

// On and on down the left-hand corridor until it forks three ways.
constexpr Paragraph kThreeWays[] = {
    "Здесь три пути:",
};

// The left turn leads straight to the reinforcements.
constexpr Paragraph kIntoTheGuardsArms[] = {
    "Вася свернул налево и, не сбавляя скорости, влетел в объятия отряда охраны, "
    "который только что прибыл сюда на подмогу. Охранники ещё не успели толком "
    "отдышаться, но на то, чтобы скрутить беглеца, сил у них вполне хватило. Потом они "
    "ещё долго хвастались, что впервые за всю историю бункера добыча сама прибежала к ним "
    "в руки.",
};

// Whichever corridor of the big hall Vasya takes, the guards come the other way.
constexpr Paragraph kCaughtWithEase[] = {
    "Едва Вася нырнул в коридор, как из-за поворота ему навстречу выбежал целый отряд "
    "охранников, а сзади по-прежнему грохотали сапоги их товарищей. Бежать было некуда. "
    "Поймали Васю легко и непринуждённо, почти ласково, как ловят давно знакомого кота, "
    "который в очередной раз забрался на шкаф.",
};

// Both doors of the left-hand corridor.
constexpr std::string_view kLockedDoor =
    "Дверь оказалась заперта. Вася подёргал ручку, постучал и даже вежливо покашлял, но с той "
    "стороны так никто и не отозвался.";

constexpr Choice kHall1Choices[] = {
    {"Button10Zal1VarRight", 1, "Направо",
     transition(kHall2, kKeepNotePage, narrative(kFootstepsBehind))},
    {"Button10Zal1VarLeft", 2, "Налево",
     transition(kHall3, kKeepNotePage, narrative(kFootstepsBehind))},
    {"Button10Zal1VarFront", 3,
     "Прямо, не обращая внимания на такие мелочи, как бетонная стена",
     transition(kControlRoom, kKeepNotePage, narrative(kThroughTheWall))},
};

constexpr Choice kHall2Choices[] = {
    {"Button10Zal2VarFront", 1, "Прямо",
     transition(kGameOver, kKeepNotePage, narrative(kSolidWall))},
    {"Button10Zal2VarBack", 2, "Назад",
     transition(kGameOver, kKeepNotePage, narrative(kEndlessChase))},
    {"Button10Zal2VarLeft", 3, "Налево",
     transition(kHall5, kKeepNotePage, narrative(kBigHall))},
};

constexpr Choice kHall3Choices[] = {
    {"Button10Zal3Var1", 1, "В первую попавшуюся дверь", deadEnd(kLockedDoor)},
    {"Button10Zal3Var2", 2, "Во вторую попавшуюся дверь", deadEnd(kLockedDoor)},
    {"Button10Zal3VarFront", 3, "Вперед и вперед",
     transition(kHall4, kKeepNotePage, narrative(kThreeWays))},
};

constexpr Choice kHall4Choices[] = {
    {"Button10Zal4VarLeft", 1, "Налево",
     transition(kGameOver, kKeepNotePage, narrative(kIntoTheGuardsArms))},
    {"Button10Zal4VarRight", 2, "Направо",
     transition(kHall5, kKeepNotePage, narrative(kBigHall))},
    {"Button10Zal4VarLeftFront", 3, "Налево-вперед",
     deadEnd("Вася забежал в тупик, упёрся носом в глухую стену и, помянув недобрым словом "
             "архитектора, повернул обратно.")},
};

constexpr Choice kHall5Choices[] = {
    {"Button10Zal5VarLeft", 1, "Налево",
     transition(kGameOver, kKeepNotePage, narrative(kCaughtWithEase))},
    {"Button10Zal5VarRight", 2, "Направо",
     transition(kGameOver, kKeepNotePage, narrative(kCaughtWithEase))},
};

} // namespace

constinit const Screen kHall1{"Hall1", 1, kHall1Choices};
constinit const Screen kHall2{"Hall2", 1, kHall2Choices};
constinit const Screen kHall3{"Hall3", 1, kHall3Choices};
constinit const Screen kHall4{"Hall4", 1, kHall4Choices};
constinit const Screen kHall5{"Hall5", 1, kHall5Choices};

} // namespace quellmark::story
