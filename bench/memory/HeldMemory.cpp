/*
 * Measures the process through /proc and malloc's own counts, and keeps a table of the surfaces
 * still alive. followSurface enters a surface under its address, and the replaced operator delete
 * passes each address it frees to forget, which takes it out again. One mutex guards the table,
 * and it is not recursive: code that holds it must not reach operator delete, or the thread would
 * lock it twice.
 */
#include "bench/memory/HeldMemory.h"

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <malloc.h>
#include <mutex>
#include <new>
#include <unistd.h>
#include <unordered_map>

namespace bench::memory {

namespace {

// The table of followed surfaces allocates through malloc, never through
// the operator new it watches.
template <typename T> struct MallocAllocator {
    using value_type = T;
    // Stateless, so any two instances compare equal and memory from one can be freed by another.
    // The map converts it to its node and bucket types.
    MallocAllocator() = default;
    template <typename U> MallocAllocator(const MallocAllocator<U>&) {}
    T* allocate(std::size_t n) {
        void* p = std::malloc(n * sizeof(T));
        if (p == nullptr) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) { std::free(p); }
    template <typename U> bool operator==(const MallocAllocator<U>&) const { return true; }
};

using Table =
    std::unordered_map<const void*, MadeSurface, std::hash<const void*>, std::equal_to<const void*>,
                       MallocAllocator<std::pair<const void* const, MadeSurface>>>;

struct Followed {
    std::mutex mutex;
    Table table;
    // Set by the first followed surface and never cleared; until then deletes skip the lookup.
    bool any = false;
};

Followed& followed() {
    // Built in malloc's memory and never destroyed, so deletes that run during static destruction
    // still find a working mutex and table.
    static Followed* f = new (std::malloc(sizeof(Followed))) Followed();
    return *f;
}

void forget(void* p) {
    if (p == nullptr) {
        return;
    }
    Followed& f = followed();
    std::lock_guard lock(f.mutex);
    if (f.any) {
        f.table.erase(p);
    }
}

} // namespace

std::size_t residentBytes() {
    std::FILE* in = std::fopen("/proc/self/statm", "r");
    if (in == nullptr) {
        return 0;
    }
    unsigned long size = 0;
    unsigned long resident = 0;
    const int got = std::fscanf(in, "%lu %lu", &size, &resident);
    std::fclose(in);
    // statm counts in pages, the second field being the resident ones. An unreadable file or line
    // gives 0.
    return got == 2 ? resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) : 0;
}

Resident residentByKind() {
    Resident out;
    std::FILE* in = std::fopen("/proc/self/smaps_rollup", "r");
    if (in == nullptr) {
        return out;
    }
    char line[256];
    std::size_t rss = 0;
    while (std::fgets(line, sizeof line, in) != nullptr) {
        unsigned long kb = 0;
        if (std::sscanf(line, "Rss: %lu kB", &kb) == 1) {
            rss = kb * 1024;
        } else if (std::sscanf(line, "Anonymous: %lu kB", &kb) == 1) {
            out.anonymous = kb * 1024;
        }
    }
    std::fclose(in);
    // What is not anonymous counts as file pages. The comparison keeps the unsigned subtraction
    // from wrapping.
    out.file = rss > out.anonymous ? rss - out.anonymous : 0;
    return out;
}

std::size_t threadCount() {
    DIR* dir = ::opendir("/proc/self/task");
    if (dir == nullptr) {
        return 0;
    }
    std::size_t n = 0;
    while (const dirent* entry = ::readdir(dir)) {
        // Each thread has a numbered entry; this skips "." and "..".
        if (entry->d_name[0] != '.') {
            ++n;
        }
    }
    ::closedir(dir);
    return n;
}

std::size_t heapInUse() {
    const struct mallinfo2 info = ::mallinfo2();
    // Blocks that malloc maps on their own, as it does for large requests, are not in uordblks and
    // have to be added.
    return info.uordblks + info.hblkhd;
}

void followSurface(const MadeSurface& made) {
    Followed& f = followed();
    std::lock_guard lock(f.mutex);
    // Overwrites an entry already at this address.
    f.table[made.surface] = made;
    f.any = true;
}

std::vector<MadeSurface> liveSurfaces() {
    Followed& f = followed();
    std::lock_guard lock(f.mutex);
    std::vector<MadeSurface> out;
    // Reserving first matters: a growing vector would free its old block through operator delete,
    // which would wait for the mutex held here.
    out.reserve(f.table.size());
    for (const auto& entry : f.table) {
        out.push_back(entry.second);
    }
    return out;
}

std::size_t opacityMaskBytes(std::int32_t width, std::int32_t height) {
    // Width 800 rounds up to 13 columns plus the spare, 14; with 600 rows that is 2 x 14 x 600 x 8
    // = 134400 bytes.
    return 2 * static_cast<std::size_t>((width + 63) / 64 + 1) * height * sizeof(std::uint64_t);
}

} // namespace bench::memory

// The replaced allocation functions: malloc and free as the library's own,
// and a deleted surface leaves the followed list.
void* operator new(std::size_t n) {
    // malloc(0) may return null, which would look like a failure here, so an empty request takes
    // one byte.
    if (void* p = std::malloc(n == 0 ? 1 : n)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    // Must come before the free: afterwards another thread could be given this address and follow
    // a new surface there, which would then be forgotten.
    bench::memory::forget(p);
    std::free(p);
}
void operator delete[](void* p) noexcept {
    operator delete(p);
}
// The compiler may pick the sized forms, so they lead to the same place; otherwise a surface
// deleted through them would stay in the table.
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    operator delete(p);
}
