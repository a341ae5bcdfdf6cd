#pragma once

#include "framework/component/SelectComponent.h"

#include <cstdint>
#include <memory>

namespace suiryo::action::pause {

// One scroll of the pause screen: its picture (normal and selected look,
// centred at x, y) and, while selected, its explanation picture with its
// top-left corner at the explanation position.
class ExplanationItem final : public llib::dxt::cmp::SelectComponent {
public:
    ExplanationItem();
    ~ExplanationItem() override;

    // The scroll picture split side by side and the explanation read whole,
    // both with no colour key. The readers' exceptions pass on.
    void create(platform::gfx::Device* device, const llib::LString& scrollPath,
                const llib::LString& explanationPath);
    // Leaves the context centred.
    void draw(llib::dxt::DirectGraphics* graphics) override;

    std::int32_t explanationX = 120;
    std::int32_t explanationY = 310;
    std::unique_ptr<llib::dxt::material::Texture> explanation;
};

} // namespace suiryo::action::pause
