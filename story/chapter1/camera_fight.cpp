// The cameras are dead and the guards pile into the cell: Vasya meets them
// with his bed, and every way of doing it ends badly for him.
#include "story/story.h"

namespace quellmark::story {
namespace {

// ---- Meeting the guards --------------------------------------------------

// Head first into the crowd, yelling.
constexpr Paragraph kWhoopingCharge[] = {
    "- Ура-а-а-а-а-а-а-а-а-а-а-а-а-а-а-а! - завопил Вася так, что задребезжали погасшие "
    "видеокамеры, и ринулся на врага.",

    "- Бе-е-е-е-ей его-о-о-о-о-о-о-о-о-о! - дружно взревели в ответ охранники и кинулись "
    "ему навстречу.",

    "Дальнейшее слилось в одну сплошную кучу-малу: мелькали дубинки, кулаки, пятки и "
    "чьи-то фуражки. Когда всеобщее безумие наконец улеглось, избитый Вася лежал на полу, "
    "а обиженные охранники, потирая синяки и шишки, разбрелись зализывать раны. Двое из "
    "них, правда, остались в камере - приглядывать, чтобы этот ненормальный никуда не "
    "сбежал.",
};

// The iron bed as a shield holds out against everything but electricity.
constexpr Paragraph kBedAsShield[] = {
    "Вася выставил перед собой кровать, как щит, и укрылся за железной сеткой. Дубинки "
    "охранников бессильно барабанили по металлу: кровать держалась стойко, как крепостная "
    "стена, и Вася уже начал было посмеиваться над противником, но тут в камеру вбежал "
    "охранник с электрической дубинкой...",
};

// Attack is the best defence, right up to the electric truncheon.
constexpr Paragraph kBedAsWeapon[] = {
    "\"Лучшая защита - это нападение\"",

    "Глупая мудрость",

    "Первым же взмахом кровати Вася смёл на пол пятерых нападавших слева и накрыл их "
    "сверху одеялом: бедняги забарахтались под ним, как котята в корзинке. Лишившись одеяла, "
    "а заодно подушки и простыни, кровать заметно полегчала. Вася перехватил её за ножки "
    "и принялся махать ею направо и налево, как легендарный красный комдив на лихом коне махал "
    "шашкой, с той лишь разницей, что, уложив всех до единого, Вася не стал провозглашать "
    "в камере советскую власть.",

    "Но передышка вышла короткой: в дверь вбежал ещё один охранник, и в руке у "
    "него угрожающе потрескивала синими искрами электрическая дубинка. И тут Вася с ужасом "
    "сообразил, что кровать у него железная, а железо, как известно из школьного курса "
    "физики, прекрасно проводит ток.",
};

// Proud Vasya, like the proud ship of the old song, does not surrender.
constexpr std::string_view kNoSurrender =
    "Вася расправил плечи и, безбожно фальшивя, затянул: \"Врагу не сдаётся "
    "наш гордый Вася, пощады никто не желает!\"";

// What Vasya becomes after the electric truncheon meets the iron bed.
constexpr std::string_view kAbusedFurnitureCaption =
    "GAME OVER (в смысле, Вася не выдержал такого издевательства над предметом мебели)";

constexpr Choice kCameraFightChoices[] = {
    {"Button1VideoGiveUp", 1, "Сдаться", deadEnd(kNoSurrender)},
    {"Button1VideoBattleYahoo", 2, "Ринуться в бой с гиканьем",
     transition(kGameOver, kKeepNotePage, narrative(kWhoopingCharge))},
    {"Button1VideoProtect", 3, "Защищаться кроватью",
     withGameOverCaption(transition(kGameOver, kKeepNotePage, narrative(kBedAsShield)),
                         kAbusedFurnitureCaption)},
    {"Button1VideoAttack", 4, "Атаковать кроватью",
     transition(kBedFight, kKeepNotePage, narrative(kBedAsWeapon))},
};

// ---- The guard with the electric truncheon -------------------------------

// The bed flies at the guard and the way is clear.
constexpr Paragraph kBedThrown[] = {
    "Вася размахнулся и запустил кроватью в охранника. Тот охнул и исчез под ней "
    "вместе со своей искрящей дубинкой. Путь был свободен, и Вася со всех ног бросился к "
    "выходу.",
};

// The bed rams the guard, with a kick of current for Vasya.
constexpr Paragraph kBedRammed[] = {
    "Плюнув на всё, Вася пошёл на таран. Дубинка ткнулась в железную спинку, кровать "
    "больно цапнула его током, так что волосы у Васи встали дыбом, но дело было сделано: "
    "охранник отлетел к стене, и в камере не осталось ни одного противника на ногах. "
    "Переступив через поверженного врага, Вася бросился к выходу.",
};

// Whichever way the bed went, the nearest security gun is waiting at the exit.
constexpr Paragraph kParalysingShot[] = {
    "Однако у самого выхода под потолком коридора лениво повернулась ближайшая пулемётная "
    "турель и влепила Васе парализующую пулю, после которой он мог шевелить разве что "
    "бровями.",
};

// Bare fists against an electric truncheon.
constexpr Paragraph kHandToHand[] = {
    "Вася бросил кровать и пошёл врукопашную. Идея была смелая, но не слишком умная: сам "
    "он был безоружен, а противник - нет. Пара разрядов электрической дубинки - и вот уже "
    "потрёпанный, слегка дымящийся герой, кое-как проскочив мимо обидчика, выбирается, "
    "пошатываясь, в коридор, где его без малейшего труда скручивают подоспевшие охранники.",
};

constexpr Choice kBedFightChoices[] = {
    {"Button1BedThrow", 1, "Кинуть кровать в охранника",
     transition(kGameOver, kKeepNotePage, narrative(kBedThrown, kParalysingShot))},
    {"Button1BedTaran", 2, "Плюнуть на все и таранить его",
     transition(kGameOver, kKeepNotePage, narrative(kBedRammed, kParalysingShot))},
    {"Button1BedRuk", 3, "Перейти в рукопашную",
     transition(kGameOver, kKeepNotePage, narrative(kHandToHand))},
};

} // namespace

constinit const Screen kCameraFight{"CameraFight", 1, kCameraFightChoices};
constinit const Screen kBedFight{"BedFight", 1, kBedFightChoices};

} // namespace quellmark::story
