/*
 * Owns a stage's scrolls from createScrollItem until destruction and offers the untaken ones to
 * the manager when their map is current.
 */
#include "game/action/stage/TokoyoStageBase.h"

namespace suiryo::action::stage {

// Deleting goes through the host, so the host must outlive the stage.
TokoyoStageBase::~TokoyoStageBase() {
    for (ItemPlacement& placement : placements) {
        if (placement.item != nullptr) {
            host().deleteScroll(placement.item);
            placement.item = nullptr;
        }
    }
}

void TokoyoStageBase::placeScrollItems() {
    if (currentMap == nullptr) {
        return;
    }
    const map::Map& m = *currentMap;
    for (const ItemPlacement& placement : placements) {
        if (placement.item == nullptr || placement.mapId != m.id ||
            host().isScrollTaken(placement.item)) {
            continue;
        }
        // The block's centre: with 32-pixel blocks, column 42 gives 42 * 32 + 16 = 1360.
        host().placeScroll(placement.item, placement.column * m.blockWidth + m.blockWidth / 2,
                           placement.row * m.blockHeight + m.blockHeight / 2);
    }
}

} // namespace suiryo::action::stage
