#pragma once

#include "framework/component/TextureComponent.h"

#include <cstdint>

namespace suiryo::action::pause {

// The turning selection icon of the pause screen; (x, y) is its centre.
class SelectIcon final : public llib::dxt::cmp::TextureComponent {
public:
    // Centred and turned by `angle`, scale 1, only while visible. Restores
    // the context's centred flag.
    void draw(llib::dxt::DirectGraphics* graphics) override;

    std::int32_t angle = 0;
};

} // namespace suiryo::action::pause
