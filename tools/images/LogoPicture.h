#pragma once

#include "platform/graphics/Surface.h"

#include <memory>

namespace tools {

// The sample logo: 800x600, opaque, easy to recognise in a screenshot. The
// four quadrants are flat colours (the sample points the smoke test checks)
// and a white ring with a deep-red disc sits in the middle.
std::unique_ptr<platform::gfx::Surface> makeLogoPicture();

// The quadrant colours, top-left, top-right, bottom-left, bottom-right.
inline constexpr std::uint32_t kLogoQuadrants[4] = {0xFF1E3A8Au, 0xFF0F766Eu, 0xFFB45309u,
                                                    0xFF6D28D9u};

} // namespace tools
