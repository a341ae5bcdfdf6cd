#pragma once

#include "adventure/cmp/ADVComponent.h"
#include "adventure/effect/DirectEffect.h"
#include "foundation/util/Queue.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lae::adv::cmp {

// One movement step, applied in one frame: index -1 names the last entry at
// the time the step is applied.
struct MoveStep {
    std::int32_t index = 0;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
};

// One character picture on screen. The picture belongs to the scene's
// character cache; the effect belongs to the entry.
struct CharaEntry {
    bool visible = true;
    bool removeEffect = false;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::unique_ptr<effect::DirectEffect> effect;
    port::Texture* picture = nullptr;
};

// The character pictures, drawn in list order (later ones cover earlier
// ones), each with an optional effect, and a queue of movement steps.
class ADVCharaDisplay final : public ADVComponent {
public:
    // Index -1 or at/past the end appends; below -1 raises
    // ArrayIndexOutOfBoundsException.
    void insert(std::int32_t index, port::Texture* picture, std::int32_t x, std::int32_t y,
                bool visible);
    // Takes ownership of the effect (also when it raises); replaces and
    // deletes an earlier one; makes the entry visible.
    void setEffect(std::int32_t index, std::unique_ptr<effect::DirectEffect> effect);
    void setVisible(std::int32_t index, bool visible);
    void remove(std::int32_t index);
    void clear();
    void queueMove(std::int32_t index, std::int32_t dx, std::int32_t dy);

    // The entry at an index of -1 (the last) to count - 1;
    // ArrayIndexOutOfBoundsException with the index otherwise.
    CharaEntry& at(std::int32_t index);
    std::int32_t count() const { return static_cast<std::int32_t>(entries.size()); }

    // One frame; true when idle: no steps left and no effect running.
    bool update(bool skip);
    void draw(port::DirectGraphics& graphics) override;

    llib::util::Queue<MoveStep> moves;
    std::vector<std::unique_ptr<CharaEntry>> entries;

private:
    void checkIndex(std::int32_t index) const;
};

} // namespace lae::adv::cmp
