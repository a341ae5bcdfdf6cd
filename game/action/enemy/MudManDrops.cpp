// What each mud man leaves, and the second kind's pictures.
#include "game/action/enemy/MudManTypeS.h"
#include "game/action/item/Cherry.h"
#include "game/action/item/Scrolls.h"
#include "game/action/manager/ObjectManager.h"

namespace suiryo::action::enemy {

// Without a manager there is no list to hand the scroll to, so the check comes before anything is
// created.
void MudManTypeS::dropItem() {
    if (manager == nullptr) {
        return;
    }
    // A dropped scroll (value 0) belongs to nobody: the pickup deletes it.
    auto scroll = std::make_unique<item::RengeNoSho>(0);
    scroll->manager = manager;
    scroll->x = x;
    scroll->y = y;
    scroll->loadImage();
    // release() gives up ownership here, so from now on the scroll is reached through the
    // manager's list.
    manager->scrolls.push_back(scroll.release());
}

void MudManTypeS::releaseSpirits() {}

MudManTypeS2::MudManTypeS2() {
    // Runs after the base constructor and replaces its 1000; the threshold in takeDamage, maxLife
    // / 3, becomes 500.
    life = maxLife = 1500;
}

llib::LString MudManTypeS2::waitImage() {
    return u"image/doro2.ltx";
}
llib::LString MudManTypeS2::walkImage() {
    return u"image/doro2.ltx";
}
llib::LString MudManTypeS2::dashImage() {
    return u"image/doro2.ltx";
}
llib::LString MudManTypeS2::jumpUpImage() {
    return u"image/doro2.ltx";
}
llib::LString MudManTypeS2::jumpDownImage() {
    return u"image/doro2.ltx";
}
llib::LString MudManTypeS2::damageImage() {
    return u"image/doro_dmg2.ltx";
}
llib::LString MudManTypeS2::deadImage() {
    return u"image/doro_dmg2.ltx";
}
llib::LString MudManTypeS2::attackImage() {
    return u"image/doro_atk2.ltx";
}

// A sink moves one unit a step, so starting at y 600 this kind needs 673 steps to pass 1272,
// against 33 for the base's 632.
std::int32_t MudManTypeS2::sinkDepth() const {
    return 1272;
}

void MudManTypeS2::dropItem() {
    placeCherry(std::make_unique<item::Cherry>(20));
}

// No two spirits start at the same point: they spread from 20 left to 10 right and down to 25
// below.
void MudManTypeS2::releaseSpirits() {
    releaseSpirit(30, x, y);
    releaseSpirit(40, x - 10, y + 10);
    releaseSpirit(40, x + 10, y + 20);
    releaseSpirit(50, x - 5, y + 15);
    releaseSpirit(50, x - 20, y + 25);
}

} // namespace suiryo::action::enemy
