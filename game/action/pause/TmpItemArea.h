#pragma once

#include "game/action/pause/ItemArea.h"

#include <array>
#include <memory>

namespace suiryo::action::pause {

// The three scrolls of the game: MitibikiNoSho (a collected scroll id),
// RengeNoSho (skill N) and TengeNoSho (skill JN), left to right.
class TmpItemArea final : public ItemArea {
public:
    static constexpr std::int32_t MITIBIKI_ID = 352264;

    TmpItemArea();
    ~TmpItemArea() override;

    void refresh(const data::PlayerData& playerData) override;
    // Reads the three scroll and explanation pictures and places them.
    void create(platform::gfx::Device* device) override;

    std::unique_ptr<ExplanationItem> mitibiki;
    std::unique_ptr<ExplanationItem> renge;
    std::unique_ptr<ExplanationItem> tenge;
};

} // namespace suiryo::action::pause
