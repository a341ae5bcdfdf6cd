#include "platform/memory/FreeMemory.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {

[[maybe_unused]] std::size_t residentBytes() {
    std::FILE* in = std::fopen("/proc/self/statm", "r");
    unsigned long size = 0;
    unsigned long resident = 0;
    if (in == nullptr || std::fscanf(in, "%lu %lu", &size, &resident) != 2) {
        if (in != nullptr) {
            std::fclose(in);
        }
        return 0;
    }
    std::fclose(in);
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Blocks freed between blocks that stay leave whole free pages inside the
// heap; they go back to the system.
TEST(FreeMemory, FreePagesBetweenLiveBlocksGoBack) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own heap";
#elif !defined(__GLIBC__)
    GTEST_SKIP() << "no such call on this allocator";
#else
    constexpr std::size_t kBlock = 32 * 1024; // below the allocator's mmap threshold
    constexpr std::size_t kBlocks = 1024;     // 32 MB
    std::vector<char*> blocks;
    for (std::size_t i = 0; i < kBlocks; ++i) {
        char* p = new char[kBlock];
        std::memset(p, 1, kBlock);
        blocks.push_back(p);
    }
    // Every block but one in 64 goes, and the last one stays, so the heap's
    // top cannot shrink by itself.
    for (std::size_t i = 0; i + 1 < kBlocks; ++i) {
        if (i % 64 != 0) {
            delete[] blocks[i];
            blocks[i] = nullptr;
        }
    }
    const std::size_t before = residentBytes();
    platform::releaseFreeMemory();
    const std::size_t after = residentBytes();
    for (char* p : blocks) {
        delete[] p;
    }
    EXPECT_LT(after + 16 * 1024 * 1024, before) << "before " << before << ", after " << after;
#endif
}

} // namespace
