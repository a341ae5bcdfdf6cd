#pragma once

#include "platform/graphics/Rasterizer.h"
#include "platform/graphics/Surface.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::gfx {

// Draws that map texels 1:1 onto a target (map cells, sprites, pictures,
// raw copies, fills), held back until something touches the target or a
// texture they read, and then carried out together, a band of rows at a
// time. Landing them together lets a pixel skip every draw that a later
// opaque texel covers: a stage frame stacks a background and several tile
// layers, most of which end up hidden. The pixels are exactly those the
// draws would have made one by one, in order.
class DrawQueue final : public PendingDraws {
public:
    explicit DrawQueue(Surface& target);
    DrawQueue(const DrawQueue&) = delete;
    DrawQueue& operator=(const DrawQueue&) = delete;
    ~DrawQueue();

    // `cell.area` must lie inside the target.
    void add(const CellDraw& cell);
    void land() override;
    bool empty() const { return batches_[current_].draws.empty(); }

    // Bands land on the shared BandWorkers unless this is false (then on
    // the calling thread alone); the pixels are the same either way.
    void setParallel(bool parallel) { parallel_ = parallel; }
    // Landings so far that were shared out between threads.
    std::uint64_t sharedLandings() const { return sharedLandings_; }

private:
    struct Scratch;

    Surface& target_;
    bool parallel_ = true;
    std::uint64_t sharedLandings_ = 0;
    // A landing's draws and, for every band, the draws that touch it.
    struct Batch {
        std::vector<CellDraw> draws;
        std::vector<std::vector<std::uint32_t>> bands;
    };
    // Two, filled in turn and kept from one landing to the next so that a
    // frame allocates nothing. The threads that land a batch read it, and
    // writing over memory another processor has just read waits for it to
    // give up its copy, line by line: the draws after a shared landing go
    // into the other batch, which no thread has read since the landing
    // before.
    Batch batches_[2];
    int current_ = 0;
    std::vector<const Surface*> sources_;
    std::vector<std::unique_ptr<Scratch>> scratch_;
};

} // namespace platform::gfx
