#pragma once

#include "adventure/port/Graphics.h"

#include <cstdint>

namespace lae::adv::cmp {

// Something the story scene shows: it draws by queuing sprites, only while
// `visible` is set (the scene checks).
class ADVComponent {
public:
    ADVComponent() = default;
    ADVComponent(const ADVComponent&) = delete;
    ADVComponent& operator=(const ADVComponent&) = delete;
    virtual ~ADVComponent() = default;

    virtual void draw(port::DirectGraphics& graphics) = 0;

    bool visible = true;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
};

} // namespace lae::adv::cmp
