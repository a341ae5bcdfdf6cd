#pragma once

#include "adventure/cmp/ADVComponent.h"
#include "adventure/effect/DirectEffect.h"
#include "foundation/string/LString.h"

#include <cstdint>
#include <memory>

namespace lae::adv::cmp {

// The background: a current picture, a next picture to blend to, and one
// picture effect (a fade onto the next picture, or a shake of the current).
class ADVBackground final : public ADVComponent {
public:
    ~ADVBackground() override;

    // The picture is read first and replaces the old one only once it has
    // loaded, so a missing file leaves the background as it was.
    void setCurrent(port::Device* device, const llib::LString& path);
    void setNext(port::Device* device, const llib::LString& path);
    // forBlend false: a 1x1 current picture of the colour (stretched over the
    // screen when drawn); true: a screen-sized next picture.
    void setColor(port::Device* device, std::uint32_t argb, bool forBlend);
    void clearCurrent();
    void clearNext();
    // Both take ownership of the effect, also when they raise.
    void shake(std::unique_ptr<effect::DirectEffect> effect);
    void fade(std::unique_ptr<effect::DirectEffect> effect);

    // One frame; true when idle. A skip request never hurries the background.
    bool update(bool skip);
    void draw(port::DirectGraphics& graphics) override;

    bool ownsCurrent = false;
    bool ownsNext = false;
    // Bit 1: draw the current picture; bit 2: draw the effect.
    std::int32_t mode = 0;
    port::Texture* current = nullptr;
    port::Texture* next = nullptr;
    std::unique_ptr<effect::DirectEffect> effect;

private:
    void replaceCurrent(std::unique_ptr<port::Texture> picture);
    void replaceNext(std::unique_ptr<port::Texture> picture);
};

} // namespace lae::adv::cmp
