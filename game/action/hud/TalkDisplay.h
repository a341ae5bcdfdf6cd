#pragma once

#include "adventure/cmp/ADVComponent.h"

#include <memory>

namespace suiryo::action::hud {

// The talk area of a stage ("image/talk_area.ltx", alpha 200) at the bottom
// of the screen. Loaded and made visible with the stage; no stage event
// draws it yet.
class TalkDisplay final : public lae::adv::cmp::ADVComponent {
public:
    TalkDisplay();
    ~TalkDisplay() override;

    // The readers' exceptions pass on.
    void create(lae::adv::port::Device* device);
    // Queued at (x, y), not centred (and left so).
    void draw(lae::adv::port::DirectGraphics& graphics) override;

    std::unique_ptr<lae::adv::port::Texture> texture;
};

} // namespace suiryo::action::hud
