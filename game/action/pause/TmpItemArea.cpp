/*
 * Fills the row with three fixed entries and decides which of them can be chosen. The constructor
 * makes and places them, refresh sets their visibility from the player's data, and create reads
 * their pictures. The unique_ptr members own the entries; the inherited list holds plain pointers
 * to them from left to right, so index 1, where selectFromSecond starts, is renge.
 */
#include "game/action/pause/TmpItemArea.h"

#include "game/action/pause/ExplanationItem.h"
#include "game/data/PlayerData.h"

#include <algorithm>

namespace suiryo::action::pause {

TmpItemArea::TmpItemArea()
    : mitibiki(std::make_unique<ExplanationItem>()), renge(std::make_unique<ExplanationItem>()),
      tenge(std::make_unique<ExplanationItem>()) {
    // The row exists before its pictures are read, so that the cursor works
    // (and can be tested) on its own.
    mitibiki->x = x - 100;
    // With the row's default x of 400 the entries stand at 300, 400 and 500.
    renge->x = x;
    tenge->x = x + 100;
    for (ExplanationItem* entry : {mitibiki.get(), renge.get(), tenge.get()}) {
        entry->y = y;
        entry->explanationX = 120;
        entry->explanationY = 310;
        entries.push_back(entry);
    }
}

TmpItemArea::~TmpItemArea() = default;

void TmpItemArea::refresh(const data::PlayerData& playerData) {
    const std::vector<std::int32_t> items = playerData.getItems();
    renge->visible = playerData.hasSkillN;
    tenge->visible = playerData.hasSkillJN;
    mitibiki->visible = std::find(items.begin(), items.end(), MITIBIKI_ID) != items.end();
    for (ExplanationItem* entry : {mitibiki.get(), renge.get(), tenge.get()}) {
        entry->selected = false;
    }
    // PauseScreen::focusItems reads this before it enters the row, so it must be worked out again
    // whenever the visibility changes.
    hasItems = mitibiki->visible || renge->visible || tenge->visible;
}

void TmpItemArea::create(platform::gfx::Device* device) {
    mitibiki->create(device, u"image\\makimono_mitibiki.ltx", u"image\\explanation_mitibi.ltx");
    renge->create(device, u"image\\makimono_renge.ltx", u"image\\explanation_renge.ltx");
    tenge->create(device, u"image\\makimono_tenge.ltx", u"image\\explanation_tenge.ltx");
}

} // namespace suiryo::action::pause
