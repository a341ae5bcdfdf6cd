#pragma once

// What the process holds: resident memory, threads, the heap, and which of
// the device's surfaces are still alive. Surfaces are followed through the
// program's own operator delete (this benchmark replaces it), so a surface
// counts as held exactly until its owner deletes it.
#include "platform/graphics/Surface.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench::memory {

// Resident set size in bytes (/proc/self/statm).
std::size_t residentBytes();
// Resident memory by kind (/proc/self/smaps_rollup): anonymous memory (the
// heap, stacks) and file pages (the program's and the libraries' code and
// data as far as they were touched).
struct Resident {
    std::size_t anonymous = 0;
    std::size_t file = 0;
};
Resident residentByKind();
// Threads of the process (/proc/self/task).
std::size_t threadCount();
// Bytes of the heap handed out and not freed (malloc's own count).
std::size_t heapInUse();

// A surface the device made, with its size.
struct MadeSurface {
    const platform::gfx::Surface* surface = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::size_t bytes = 0; // pixel memory, pitch x height and the guard
    bool imageSurface = false;
};

// Starts following a surface; it leaves the list when it is deleted.
void followSurface(const MadeSurface& made);
// The followed surfaces still alive.
std::vector<MadeSurface> liveSurfaces();

// What the opacity masks of a texture of this size take once they are made
// (two bits a texel in columns of 64, one spare column).
std::size_t opacityMaskBytes(std::int32_t width, std::int32_t height);

} // namespace bench::memory
