#pragma once

#include "foundation/string/LString.h"
#include "game/action/obj/ActionObject.h"

#include <cstdint>
#include <memory>

namespace platform::gfx {
class Device;
}

namespace suiryo::action::item {

// A reward lying in the stage until the player touches it: a heal item or a
// scroll. Items do not fall (their gravity scale stays 0); a positive
// lifetime makes an item blink for its last two fifths and then vanish.
class Item : public obj::ActionObject {
public:
    Item();
    ~Item() override;

    // Moves (items made still stay still); true once the lifetime is over.
    bool update() override;
    // The picture file of the item.
    virtual llib::LString imageName() const = 0;
    // Reads the picture whole with no colour key into the manager's cache
    // under its name (a texture for a name present already is discarded).
    virtual void preloadTexture(platform::gfx::Device* device);
    // Shows the cached picture of imageName at alpha 255.
    void loadImage();

    std::int32_t itemCounter = 0;
    // Updates until the item disappears; 0 or less: never.
    std::int32_t lifetime = 0;
    // Owned holder on a cached texture (which it does not own).
    std::unique_ptr<obj::TextureHolder> picture;
    // A cherry's heal amount; for a scroll 1 when the stage owns it and 0
    // when the pickup deletes it.
    std::int32_t value = 0;
};

// A scroll: its pickup changes the player's progress by its id.
class SpecialItem : public Item {
public:
    static constexpr std::int32_t RENGE_NO_SHO = 352262;
    static constexpr std::int32_t TENGE_NO_SHO = 352263;
    static constexpr std::int32_t MITIBIKI_NO_SHO = 352264;

    explicit SpecialItem(std::int32_t scrollId);

    std::int32_t scrollId;
};

// The hit box every item uses.
obj::HitBox itemHitBox();

} // namespace suiryo::action::item
