// The move-event test and the running map transition of a stage.

#include "adventure/effect/ShiftEffect.h"
#include "adventure/effect/SoftEdgeEffect.h"
#include "foundation/excp/Exception.h"
#include "foundation/util/LMessageBox.h"
#include "game/action/stage/EffectMapShifter.h"
#include "game/action/stage/MapShifter.h"
#include "game/action/stage/StageData.h"

namespace suiryo::action::stage {

using llib::LString;
using map::Map;
using map::MoveEdge;

namespace {

constexpr std::int32_t kWipeSpeed = 25;

lae::adv::effect::ShiftEffect* black(lae::adv::effect::ShiftEffect* effect) {
    effect->setColor(llib::awt::Color(0, 0, 0, 255));
    return effect;
}

// The cover and reveal wipe for an exit: curtains for a door, a soft-edged
// wipe along the way the player went otherwise.
std::unique_ptr<shift::Shifter> wipe(Map* from, Map* to, MoveEdge edge) {
    using lae::adv::effect::AlphaShiftEffect;
    using lae::adv::effect::CurtainEffect;
    if (edge == MoveEdge::Door) {
        return std::make_unique<shift::EffectMapShifter>(
            from, to, black(new CurtainEffect(false, false, kWipeSpeed)),
            black(new CurtainEffect(true, false, kWipeSpeed)));
    }
    const bool vertical = edge == MoveEdge::Bottom || edge == MoveEdge::Top;
    const bool reversed = edge == MoveEdge::Left || edge == MoveEdge::Top;
    return std::make_unique<shift::EffectMapShifter>(
        from, to, black(new AlphaShiftEffect(false, vertical, reversed, kWipeSpeed)),
        black(new AlphaShiftEffect(true, vertical, reversed, kWipeSpeed)));
}

} // namespace

struct StageData::Exit {
    MoveEdge edge = MoveEdge::None;
    std::int32_t entryX = 0;
    std::int32_t entryY = 0;
    std::int32_t oldClass = 0;
    std::int32_t newClass = 0;
    bool facingRight = true;
};

bool StageData::checkHitMoveEvent(std::int32_t x, std::int32_t y, bool upHeld) {
    // One transition at a time: the manager's update at a wipe's switch
    // point must not start another over the one that is running.
    if (shifter || currentMap == nullptr) {
        return false;
    }
    std::int32_t column = 0;
    std::int32_t row = 0;
    MoveEdge edge = MoveEdge::None;
    const std::int32_t target = currentMap->getMoveEvent(x, y, upHeld, column, row, &edge);
    if (target <= 0) {
        return false;
    }
    Map* next = findMap(target);
    if (next == nullptr) {
        // Raised once: the scene shows it in a box, and a player standing on
        // the event must not bring the box back every frame.
        if (!missingTargets.insert(target).second) {
            return false;
        }
        LString text(u"指定されたマップIDのマップが見つかりませんでした。：");
        throw llib::excp::Exception(text.append(target));
    }
    if (edge == MoveEdge::None) {
        reportLostExit(u"ここはどこ？わたしは(ry");
        return false;
    }
    Exit exit;
    classifyExit(edge, column, row, x, y, target, *next, exit);
    std::unique_ptr<shift::Shifter> made = createShifter(currentMap, next, screenSize);
    if (!made) {
        made = standardShifter(exit, *next);
    }
    if (!made) {
        return false;
    }
    next->showBackground = false;
    made->entryX = exit.entryX;
    made->entryY = exit.entryY;
    shifter = std::move(made);
    shifter->start(&host());
    onMapChange(currentMap->id, next->id);
    return true;
}

// The exit is known by the rule of Map::getMoveEvent that found the event,
// so a top exit in the first column is a top exit, not a left one.
void StageData::classifyExit(MoveEdge edge, std::int32_t column, std::int32_t row, std::int32_t x,
                             std::int32_t y, std::int32_t target, const Map& next, Exit& exit) {
    const Map& from = *currentMap;
    const std::int32_t w = from.blockWidth;
    const std::int32_t h = from.blockHeight;
    exit.edge = edge;
    exit.facingRight = host().playerFacesRight();
    if (edge == MoveEdge::Door) {
        std::int32_t c = 0;
        std::int32_t r = 0;
        next.findEventCell(from.id, c, r);
        exit.entryX = c * next.blockWidth + next.blockWidth / 2;
        exit.entryY = r * next.blockHeight + next.blockHeight / 2;
        return;
    }
    const bool sideways = edge == MoveEdge::Right || edge == MoveEdge::Left;
    const std::int32_t exitEdge = static_cast<std::int32_t>(edge);
    const std::int32_t entryEdge = exitEdge ^ 1; // right 3 <-> left 2, bottom 5 <-> top 4
    const std::int32_t along = sideways ? row : column;
    const std::int32_t offset = sideways ? y % h : x % w;
    const std::int32_t cell = sideways ? next.blockHeight : next.blockWidth;
    // Keep the offset from the start of the run of event cells crossed,
    // measured from the start of the matching run on the other map.
    const std::int32_t position =
        (next.findEdgeEvent(entryEdge, from.id) + along - from.findEdgeEvent(exitEdge, target)) *
            cell +
        offset;
    switch (edge) {
    case MoveEdge::Right:
        exit.entryX = 1;
        exit.entryY = position;
        break;
    case MoveEdge::Left:
        exit.entryX = next.pixelWidth - 1;
        exit.entryY = position;
        break;
    case MoveEdge::Bottom:
        exit.entryX = position;
        exit.entryY = 1;
        break;
    default:
        exit.entryX = position;
        exit.entryY = next.pixelHeight - 1;
        break;
    }
    if (sideways) {
        exit.oldClass = verticalCameraClass(y, from.pixelHeight);
        exit.newClass = verticalCameraClass(exit.entryY, next.pixelHeight);
    } else {
        exit.oldClass = horizontalCameraClass(x, exit.facingRight, from.pixelWidth);
        exit.newClass = horizontalCameraClass(exit.entryX, exit.facingRight, next.pixelWidth);
    }
}

// A slide when the camera stays at the same end (or in the middle) across
// the border, the cover-and-reveal wipe otherwise and through doors.
std::unique_ptr<shift::Shifter> StageData::standardShifter(const Exit& exit, Map& next) {
    if (exit.edge == MoveEdge::Door || exit.newClass != exit.oldClass) {
        return wipe(currentMap, &next, exit.edge);
    }
    // The new map starts one screen off, where the camera will be once the
    // player stands at the entry (the entry x, so the slide ends seamlessly).
    const std::int32_t cameraX = horizontalCamera(exit.entryX, exit.facingRight, next.pixelWidth);
    const std::int32_t cameraY = clampCameraY(exit.entryY, next.pixelHeight);
    switch (exit.edge) {
    case MoveEdge::Right:
        next.setScrollUnclamped(-screenWidth, cameraY);
        return std::make_unique<shift::RightMapShifter>(currentMap, &next, screenWidth);
    case MoveEdge::Bottom:
        next.setScrollUnclamped(cameraX, -screenHeight);
        return std::make_unique<shift::DownMapShifter>(currentMap, &next, screenHeight);
    case MoveEdge::Left:
        next.setScrollUnclamped(next.pixelWidth, cameraY);
        return std::make_unique<shift::LeftMapShifter>(currentMap, &next, screenWidth);
    case MoveEdge::Top:
        next.setScrollUnclamped(cameraX, next.pixelHeight);
        return std::make_unique<shift::UpMapShifter>(currentMap, &next, screenHeight);
    default:
        reportLostExit(u"＼(^o^)／");
        return nullptr;
    }
}

void StageData::reportLostExit(const char16_t* text) {
    if (!reportedLostExit) {
        reportedLostExit = true;
        llib::util::LMessageBox::error(u"StageData::checkHitMoveEvent", text);
    }
}

bool StageData::stepShifter() {
    if (!shifter) {
        return false;
    }
    const bool done = shifter->step();
    auto* slide = dynamic_cast<shift::MapShifter*>(shifter.get());
    auto* effect = dynamic_cast<shift::EffectMapShifter*>(shifter.get());
    if (effect != nullptr) {
        if (effect->coverFinished() && effect->revealFinished()) {
            shifter.reset();
            return true;
        }
    } else if (slide != nullptr) {
        // Every object keeps its place on the screen while the old map
        // slides out.
        host().shiftWorld(-slide->stepX(), -slide->stepY());
    }
    if (done) {
        Map* to = slide != nullptr ? slide->to : effect != nullptr ? effect->to : nullptr;
        if (to == nullptr) {
            shifter.reset();
            return true;
        }
        return switchMap(*shifter, to, effect != nullptr);
    }
    return false;
}

// The switch point: the new map becomes current and is filled, and the
// player stands at the entry. A wipe goes on uncovering; a slide has ended.
bool StageData::switchMap(shift::Shifter& running, Map* to, bool wipe) {
    currentMap = to;
    enterMap();
    currentMap->showBackground = true;
    host().placePlayer(running.entryX, running.entryY);
    if (wipe) {
        // Camera, screen positions and the new objects are made ready
        // behind the reveal.
        host().updateWithoutInput();
        return false;
    }
    shifter.reset();
    return true;
}

} // namespace suiryo::action::stage
