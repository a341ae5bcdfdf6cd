#pragma once

#include "adventure/cmp/ADVComponent.h"
#include "foundation/string/LString.h"

#include <cstdint>
#include <memory>

namespace lae::adv::cmp {

// The talk window: its picture faded in and out, and the speaker's face.
class ADVTalkArea final : public ADVComponent {
public:
    static constexpr std::int32_t kHidden = 0;
    static constexpr std::int32_t kFadingIn = 1;
    static constexpr std::int32_t kShown = 2;
    static constexpr std::int32_t kFadingOut = 3;
    static constexpr std::int32_t kShownAlpha = 230;

    void loadPicture(port::Device* device, const llib::LString& path);
    // Starts a fade in (true) or out.
    void startFade(bool in);

    // One frame; true when idle. A fade completes in its 24th update.
    bool update();
    // Sets the picture's alpha for the fades before queuing it.
    void draw(port::DirectGraphics& graphics) override;

    std::int32_t state = kHidden;
    std::int32_t counter = 0;
    std::int32_t faceOffsetX = -30;
    std::int32_t faceOffsetY = -30;
    // Owned by the scene's face cache.
    port::Texture* face = nullptr;
    std::unique_ptr<port::Texture> picture;
};

} // namespace lae::adv::cmp
