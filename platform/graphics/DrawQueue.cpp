#include "platform/graphics/DrawQueue.h"

#include "platform/graphics/BandWorkers.h"
#include "platform/graphics/BlendSpan.h"
#include "platform/graphics/OpacityMasks.h"

#include <algorithm>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace platform::gfx {
namespace {

// Rows landed together: the band's pixels and its coverage stay in the
// nearest caches while every draw over them is carried out. Taller bands
// are crossed by fewer draws, each of which costs a search and a landing
// in every band it reaches: 64 rows land a stage frame some 4 % sooner on
// one thread than 32, and a dense map's shared landings take 3 % less
// processor time, while 128 gain nothing more.
constexpr std::int32_t kBandRows = 64;
// A landing with fewer rows than this, summed over its draws, stays on the
// calling thread. Sharing one out costs some 0.1-0.3 ms of processor time
// whatever its size (waking the workers, rows fetched into other caches);
// measured over a full-screen picture with 32-row cells above it, below
// this the workers' wall-time gain is small and that cost a third or more
// of the landing's own, above it the landing takes a millisecond or more
// on one thread, the workers halve that and the cost falls to a tenth or so.
constexpr std::int64_t kSharedRows = 12000;

#if defined(__x86_64__)
// Draws ahead of the last that add() asks the memory of.
constexpr std::size_t kAskAhead = 32;

// Whether the processor has PREFETCHW, which fetches a line to be written
// (taking it from the other processors' caches at once).
bool hasWritePrefetch() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid(0x80000001u, &a, &b, &c, &d) != 0 && (c & (1u << 8)) != 0;
}

const bool kHasWritePrefetch = hasWritePrefetch();

inline void prefetchForWrite(const void* p) {
    asm volatile("prefetchw %0" : : "m"(*static_cast<const char*>(p)));
}
#endif

// What a draw's texels say about the pixels under them: which it may change
// at all, and which it certainly covers (leaving nothing of what was there).
enum class Cover {
    Nothing,     // changes no pixel (alpha blending with a transparent colour)
    Texels,      // shows where the texel's alpha is above 0, covers where 255
    TexelsShown, // shows where the texel's alpha is above 0, covers nothing
    Whole,       // shows and covers every pixel of its area
    Unknown,     // may change every pixel, covers none
};

Cover coverOf(const CellDraw& cell) {
    // A scaled or turned quad's texels do not lie 1:1 under its pixels.
    if (cell.spans != nullptr) {
        return Cover::Unknown;
    }
    if (cell.texture == nullptr || cell.preset == BlendPreset::Opaque) {
        return Cover::Whole;
    }
    if (cell.preset != BlendPreset::AlphaLinear && cell.preset != BlendPreset::AlphaPoint) {
        return Cover::Unknown;
    }
    const std::uint32_t alpha = cell.colour >> 24;
    if (alpha == 0) {
        return Cover::Nothing;
    }
    if (cell.stepX < 0) {
        return Cover::Unknown;
    }
    return alpha == 0xFF ? Cover::Texels : Cover::TexelsShown;
}

// One band's view of a draw: its rows there, and the masks in and out. The
// masks it writes hold a column of `count` words for every 64 pixels.
struct Rows {
    const CellDraw& cell;
    Cover cover;
    const OpacityMasks* masks; // for Texels and TexelsShown
    std::int32_t bandRow;      // the first row, counted from the band's top
    std::int32_t texelRow;     // the texel row of the first row
    std::int32_t count;
    std::uint64_t* coverage; // the band's coverage, kBandRows words a column
    std::uint64_t* copy;     // out
    std::uint64_t* blend;    // out
};

// Whether any pixel copies its texel, any blends.
struct Found {
    bool copies = false;
    bool blends = false;
};

// Any draw, a row and a word at a time.
Found findRows(const Rows& r) {
    const std::int32_t width = r.cell.area.width();
    const std::int32_t words = (width + 63) / 64;
    Found found;
    for (std::int32_t i = 0; i < r.count; ++i) {
        const std::int32_t y = r.bandRow + i;
        const std::int32_t texelRow = r.texelRow + i * r.cell.stepY;
        for (std::int32_t k = 0; k < words; ++k) {
            const std::int32_t n = std::min(64, width - k * 64);
            const std::int32_t x = r.cell.area.left + k * 64;
            const std::int32_t texel = r.cell.texelX + k * 64;
            const std::uint64_t shown =
                r.masks != nullptr
                    ? bits::take(r.masks->shownColumn(0), r.masks->height(), texelRow, texel, n)
                    : bits::ones(n);
            const std::uint64_t opaque =
                r.cover == Cover::Whole ? bits::ones(n)
                : r.cover == Cover::Texels
                    ? bits::take(r.masks->opaqueColumn(0), r.masks->height(), texelRow, texel, n)
                    : 0;
            const std::uint64_t visible = shown & ~bits::take(r.coverage, kBandRows, y, x, n);
            r.copy[k * r.count + i] = visible & opaque;
            r.blend[k * r.count + i] = visible & ~opaque;
            found.copies = found.copies || (visible & opaque) != 0;
            found.blends = found.blends || (visible & ~opaque) != 0;
            if (opaque != 0) {
                bits::put(r.coverage, kBandRows, y, x, opaque);
            }
        }
    }
    return found;
}

#if defined(__x86_64__)
#define SUIRYO_AVX512 __attribute__((target("avx512f")))

// Shifts and the and-not in their zero-masked forms: the plain forms start
// from an undefined register, which GCC 12 reports as maybe uninitialised.
constexpr __mmask8 kAll = 0xFF;
SUIRYO_AVX512 inline __m512i shiftRight(__m512i v, __m512i by) {
    return _mm512_maskz_srlv_epi64(kAll, v, by);
}
SUIRYO_AVX512 inline __m512i shiftLeft(__m512i v, __m512i by) {
    return _mm512_maskz_sllv_epi64(kAll, v, by);
}
SUIRYO_AVX512 inline __m512i andNot(__m512i a, __m512i b) {
    return _mm512_maskz_andnot_epi64(kAll, a, b);
}

// Eight rows of bits starting at the shift, from two neighbouring columns
// (a shift by 64 yields zeros, which a shift of 0 needs).
SUIRYO_AVX512 inline __m512i across(const std::uint64_t* a, const std::uint64_t* b, __mmask8 lanes,
                                    __m512i shift, __m512i carry) {
    return _mm512_or_si512(shiftRight(_mm512_maskz_loadu_epi64(lanes, a), shift),
                           shiftLeft(_mm512_maskz_loadu_epi64(lanes, b), carry));
}

// The same for a draw going down its texture, eight rows at a time: the
// words of consecutive rows lie side by side in every column.
SUIRYO_AVX512 Found findRows8(const Rows& r) {
    const std::int32_t width = r.cell.area.width();
    const std::int32_t words = (width + 63) / 64;
    const std::int32_t x = r.cell.area.left;
    const __m512i coverShift = _mm512_set1_epi64(x & 63);
    const __m512i coverCarry = _mm512_set1_epi64(64 - (x & 63));
    const std::int32_t texel = r.cell.texelX;
    const __m512i texelShift = _mm512_set1_epi64(texel & 63);
    const __m512i texelCarry = _mm512_set1_epi64(64 - (texel & 63));
    const bool covers = r.cover == Cover::Texels || r.cover == Cover::Whole;
    __m512i copies = _mm512_setzero_si512(), blends = _mm512_setzero_si512();
    for (std::int32_t k = 0; k < words; ++k) {
        const __m512i widthBits =
            _mm512_set1_epi64(static_cast<long long>(bits::ones(std::min(64, width - k * 64))));
        std::uint64_t* coverA = r.coverage + ((x >> 6) + k) * kBandRows + r.bandRow;
        std::uint64_t* coverB = coverA + kBandRows;
        const std::uint64_t *shownA = nullptr, *shownB = nullptr, *opaqueA = nullptr,
                            *opaqueB = nullptr;
        if (r.masks != nullptr) {
            const std::int32_t column = (texel >> 6) + k;
            shownA = r.masks->shownColumn(column) + r.texelRow;
            shownB = r.masks->shownColumn(column + 1) + r.texelRow;
            opaqueA = r.masks->opaqueColumn(column) + r.texelRow;
            opaqueB = r.masks->opaqueColumn(column + 1) + r.texelRow;
        }
        for (std::int32_t i = 0; i < r.count; i += 8) {
            const auto lanes =
                static_cast<__mmask8>(r.count - i >= 8 ? 0xFF : (1u << (r.count - i)) - 1);
            __m512i shown = widthBits;
            __m512i opaque = r.cover == Cover::Whole ? widthBits : _mm512_setzero_si512();
            if (r.masks != nullptr) {
                shown = _mm512_and_si512(
                    widthBits, across(shownA + i, shownB + i, lanes, texelShift, texelCarry));
                if (r.cover == Cover::Texels) {
                    opaque = _mm512_and_si512(
                        widthBits, across(opaqueA + i, opaqueB + i, lanes, texelShift, texelCarry));
                }
            }
            const __m512i a = _mm512_maskz_loadu_epi64(lanes, coverA + i);
            const __m512i b = _mm512_maskz_loadu_epi64(lanes, coverB + i);
            const __m512i covered =
                _mm512_or_si512(shiftRight(a, coverShift), shiftLeft(b, coverCarry));
            const __m512i visible = andNot(covered, shown);
            const __m512i copy = _mm512_and_si512(visible, opaque);
            const __m512i blend = andNot(opaque, visible);
            _mm512_mask_storeu_epi64(r.copy + k * r.count + i, lanes, copy);
            _mm512_mask_storeu_epi64(r.blend + k * r.count + i, lanes, blend);
            copies = _mm512_or_si512(copies, copy);
            blends = _mm512_or_si512(blends, blend);
            if (covers) {
                _mm512_mask_storeu_epi64(coverA + i, lanes,
                                         _mm512_or_si512(a, shiftLeft(opaque, coverShift)));
                _mm512_mask_storeu_epi64(coverB + i, lanes,
                                         _mm512_or_si512(b, shiftRight(opaque, coverCarry)));
            }
        }
    }
    return {_mm512_test_epi64_mask(copies, copies) != 0,
            _mm512_test_epi64_mask(blends, blends) != 0};
}
#undef SUIRYO_AVX512

#define SUIRYO_AVX2 __attribute__((target("avx2")))

inline const long long* words64(const std::uint64_t* w) {
    return reinterpret_cast<const long long*>(w);
}

SUIRYO_AVX2 inline __m256i load4(const long long* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

SUIRYO_AVX2 inline void store4(long long* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// Four rows' words of a column: all four (kWhole) or the lanes of `lanes`,
// the others read as zeros.
template <bool kWhole> SUIRYO_AVX2 inline __m256i rows4(const long long* p, __m256i lanes) {
    return kWhole ? load4(p) : _mm256_maskload_epi64(p, lanes);
}

template <bool kWhole> SUIRYO_AVX2 inline void putRows4(long long* p, __m256i lanes, __m256i v) {
    if (kWhole) {
        store4(p, v);
    } else {
        _mm256_maskstore_epi64(p, lanes, v);
    }
}

// Bits starting at the shift from column `a`, and when kNext from `b`, the
// column after it, too (a draw's word that reaches into it).
template <bool kWhole, bool kNext>
SUIRYO_AVX2 inline __m256i across4(const long long* a, const long long* b, __m256i lanes,
                                   __m256i shift, __m256i carry) {
    const __m256i low = _mm256_srlv_epi64(rows4<kWhole>(a, lanes), shift);
    if (!kNext) {
        return low;
    }
    return _mm256_or_si256(low, _mm256_sllv_epi64(rows4<kWhole>(b, lanes), carry));
}

// One 64-pixel word column of a draw: where its texels show and cover,
// told by kCover and whether its bits reach into the next column of the
// coverage (kCoverNext) and of the texel masks (kTexelNext).
struct Column4 {
    long long* coverA;
    long long* coverB;
    const long long* shownA;
    const long long* shownB;
    const long long* opaqueA;
    const long long* opaqueB;
    long long* copyOut;
    long long* blendOut;
    __m256i widthBits;
    __m256i coverShift, coverCarry, texelShift, texelCarry;
};

template <Cover kCover, bool kCoverNext, bool kTexelNext, bool kWhole>
SUIRYO_AVX2 inline void rows4Of(const Column4& c, std::int32_t i, __m256i lanes, __m256i& copies,
                                __m256i& blends) {
    constexpr bool kMasks = kCover == Cover::Texels || kCover == Cover::TexelsShown;
    constexpr bool kCovers = kCover == Cover::Texels || kCover == Cover::Whole;
    __m256i shown = c.widthBits;
    __m256i opaque = kCover == Cover::Whole ? c.widthBits : _mm256_setzero_si256();
    if (kMasks) {
        shown =
            _mm256_and_si256(shown, across4<kWhole, kTexelNext>(c.shownA + i, c.shownB + i, lanes,
                                                                c.texelShift, c.texelCarry));
        if (kCover == Cover::Texels) {
            opaque = _mm256_and_si256(
                c.widthBits, across4<kWhole, kTexelNext>(c.opaqueA + i, c.opaqueB + i, lanes,
                                                         c.texelShift, c.texelCarry));
        }
    }
    if (!kWhole) {
        shown = _mm256_and_si256(shown, lanes);
        opaque = _mm256_and_si256(opaque, lanes);
    }
    const __m256i a = rows4<kWhole>(c.coverA + i, lanes);
    __m256i covered = _mm256_srlv_epi64(a, c.coverShift);
    __m256i b = _mm256_setzero_si256();
    if (kCoverNext) {
        b = rows4<kWhole>(c.coverB + i, lanes);
        covered = _mm256_or_si256(covered, _mm256_sllv_epi64(b, c.coverCarry));
    }
    const __m256i visible = _mm256_andnot_si256(covered, shown);
    const __m256i copy = _mm256_and_si256(visible, opaque);
    const __m256i blend = _mm256_andnot_si256(opaque, visible);
    copies = _mm256_or_si256(copies, copy);
    blends = _mm256_or_si256(blends, blend);
    putRows4<kWhole>(c.copyOut + i, lanes, copy);
    putRows4<kWhole>(c.blendOut + i, lanes, blend);
    if (kCovers) {
        putRows4<kWhole>(c.coverA + i, lanes,
                         _mm256_or_si256(a, _mm256_sllv_epi64(opaque, c.coverShift)));
        if (kCoverNext) {
            putRows4<kWhole>(c.coverB + i, lanes,
                             _mm256_or_si256(b, _mm256_srlv_epi64(opaque, c.coverCarry)));
        }
    }
}

template <Cover kCover, bool kCoverNext, bool kTexelNext>
SUIRYO_AVX2 void column4(const Column4& c, std::int32_t count, __m256i& copies, __m256i& blends) {
    const __m256i all = _mm256_set1_epi64x(-1);
    std::int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        rows4Of<kCover, kCoverNext, kTexelNext, true>(c, i, all, copies, blends);
    }
    if (i < count) {
        const __m256i lanes =
            _mm256_cmpgt_epi64(_mm256_set1_epi64x(count - i), _mm256_setr_epi64x(0, 1, 2, 3));
        rows4Of<kCover, kCoverNext, kTexelNext, false>(c, i, lanes, copies, blends);
    }
}

template <Cover kCover>
SUIRYO_AVX2 void column4Of(const Column4& c, std::int32_t count, bool coverNext, bool texelNext,
                           __m256i& copies, __m256i& blends) {
    if (coverNext) {
        if (texelNext) {
            column4<kCover, true, true>(c, count, copies, blends);
        } else {
            column4<kCover, true, false>(c, count, copies, blends);
        }
    } else if (texelNext) {
        column4<kCover, false, true>(c, count, copies, blends);
    } else {
        column4<kCover, false, false>(c, count, copies, blends);
    }
}

// findRows8 four rows at a time, where the processor stops at AVX2: whole
// groups of four rows with plain loads and stores, the last few with
// masked ones, and the words of the next column read only where the draw's
// bits reach into it.
SUIRYO_AVX2 Found findRows4(const Rows& r) {
    const std::int32_t width = r.cell.area.width();
    const std::int32_t words = (width + 63) / 64;
    const std::int32_t x = r.cell.area.left;
    const std::int32_t texel = r.cell.texelX;
    Column4 c{};
    // Variable shifts by 64 yield zeros, as a shift of 0 needs of its carry.
    c.coverShift = _mm256_set1_epi64x(x & 63);
    c.coverCarry = _mm256_set1_epi64x(64 - (x & 63));
    c.texelShift = _mm256_set1_epi64x(texel & 63);
    c.texelCarry = _mm256_set1_epi64x(64 - (texel & 63));
    __m256i copies = _mm256_setzero_si256(), blends = _mm256_setzero_si256();
    for (std::int32_t k = 0; k < words; ++k) {
        const std::int32_t n = std::min(64, width - k * 64);
        c.widthBits = _mm256_set1_epi64x(static_cast<long long>(bits::ones(n)));
        c.coverA =
            reinterpret_cast<long long*>(r.coverage + ((x >> 6) + k) * kBandRows + r.bandRow);
        c.coverB = c.coverA + kBandRows;
        if (r.masks != nullptr) {
            const std::int32_t column = (texel >> 6) + k;
            c.shownA = words64(r.masks->shownColumn(column) + r.texelRow);
            c.shownB = words64(r.masks->shownColumn(column + 1) + r.texelRow);
            c.opaqueA = words64(r.masks->opaqueColumn(column) + r.texelRow);
            c.opaqueB = words64(r.masks->opaqueColumn(column + 1) + r.texelRow);
        }
        c.copyOut = reinterpret_cast<long long*>(r.copy + k * r.count);
        c.blendOut = reinterpret_cast<long long*>(r.blend + k * r.count);
        const bool coverNext = (x & 63) + n > 64;
        const bool texelNext = (texel & 63) + n > 64;
        switch (r.cover) {
        case Cover::Whole:
            column4Of<Cover::Whole>(c, r.count, coverNext, false, copies, blends);
            break;
        case Cover::Texels:
            column4Of<Cover::Texels>(c, r.count, coverNext, texelNext, copies, blends);
            break;
        case Cover::TexelsShown:
            column4Of<Cover::TexelsShown>(c, r.count, coverNext, texelNext, copies, blends);
            break;
        default:
            column4Of<Cover::Unknown>(c, r.count, coverNext, false, copies, blends);
            break;
        }
    }
    return {_mm256_testz_si256(copies, copies) == 0, _mm256_testz_si256(blends, blends) == 0};
}
#undef SUIRYO_AVX2
#endif

} // namespace

// One thread's working memory for the band it lands.
// Each on its own cache lines: the threads write their own all the time.
struct alignas(64) DrawQueue::Scratch {
    // Where one draw's masks for the band lie in `masks`.
    struct Visible {
        std::size_t at;
        bool copies; // some pixels take the texel as it is
        bool blends; // some pixels blend with what is under them
    };

    std::vector<std::uint64_t> coverage;
    std::vector<std::uint64_t> masks;
    std::size_t masksUsed = 0;
    std::vector<Visible> visible;

    Visible find(const CellDraw& cell, std::int32_t top, std::int32_t y0, std::int32_t y1);
    void land(Surface& target, const std::vector<CellDraw>& draws, std::int32_t top,
              std::int32_t bottom, const std::vector<std::uint32_t>& entries);
};

DrawQueue::DrawQueue(Surface& target) : target_(target) {}

DrawQueue::~DrawQueue() {
    land();
}

void DrawQueue::add(const CellDraw& cell) {
    if (cell.area.width() <= 0 || cell.area.height() <= 0) {
        return;
    }
    std::vector<CellDraw>& draws = batches_[current_].draws;
    if (draws.empty()) {
        target_.setPending(this);
    }
    if (cell.texture != nullptr && cell.texture->pending() != this) {
        if (cell.texture->pending() != nullptr) {
            cell.texture->pending()->land();
        }
        cell.texture->setPending(this);
        sources_.push_back(cell.texture);
    }
#if defined(__x86_64__)
    // The memory the draws go into was read by the threads that landed a
    // batch before, and a store there waits for them to give up their
    // copies, one line after another: asking for the lines to write ahead
    // lets them come in together.
    if (kHasWritePrefetch && draws.size() + kAskAhead < draws.capacity()) {
        prefetchForWrite(draws.data() + draws.size() + kAskAhead);
    }
#endif
    draws.push_back(cell);
}

void DrawQueue::land() {
    Batch& batch = batches_[current_];
    const std::vector<CellDraw>& draws = batch.draws;
    if (draws.empty()) {
        return;
    }
    // From here on the surfaces are read and written by the landing itself.
    target_.setPending(nullptr);
    for (const Surface* source : sources_) {
        source->setPending(nullptr);
    }
    // The threads only read the masks, so they are made here first.
    for (const Surface* source : sources_) {
        static_cast<void>(source->opacity());
    }
    sources_.clear();

    const std::int32_t height = target_.height();
    const auto bandCount = static_cast<std::size_t>((height + kBandRows - 1) / kBandRows);
    std::vector<std::vector<std::uint32_t>>& bands = batch.bands;
    if (bands.size() < bandCount) {
        bands.resize(bandCount);
    }
#if defined(__x86_64__)
    // The lists are read by the threads that landed the batch before: see
    // add().
    if (kHasWritePrefetch) {
        for (std::size_t b = 0; b < bandCount; ++b) {
            const auto* list = reinterpret_cast<const char*>(bands[b].data());
            const std::size_t bytes = bands[b].capacity() * sizeof(std::uint32_t);
            for (std::size_t at = 0; at < bytes; at += 64) {
                prefetchForWrite(list + at);
            }
        }
    }
#endif
    std::int64_t rows = 0;
    for (std::size_t i = 0; i < draws.size(); ++i) {
        const Rect& a = draws[i].area;
        rows += a.height();
        for (std::int32_t b = a.top / kBandRows; b <= (a.bottom - 1) / kBandRows; ++b) {
            bands[static_cast<std::size_t>(b)].push_back(static_cast<std::uint32_t>(i));
        }
    }
    // Each thread the landing is shared with takes kSharedRows rows or
    // more: one that would take fewer costs more processor time than it
    // saves wall time.
    const int slots = parallel_ ? static_cast<int>(std::clamp<std::int64_t>(
                                      rows / kSharedRows, 1, BandWorkers::shared().threads()))
                                : 1;
    while (scratch_.size() < static_cast<std::size_t>(slots)) {
        scratch_.push_back(std::make_unique<Scratch>());
    }
    const auto landOne = [&](std::size_t b, int slot) {
        const auto top = static_cast<std::int32_t>(b) * kBandRows;
        scratch_[static_cast<std::size_t>(slot)]->land(target_, draws, top,
                                                       std::min(top + kBandRows, height), bands[b]);
    };
    if (slots > 1) {
        ++sharedLandings_;
        BandWorkers::shared().run(bandCount, landOne, slots);
        current_ ^= 1;
    } else {
        for (std::size_t b = 0; b < bandCount; ++b) {
            landOne(b, 0);
        }
    }
    for (std::size_t b = 0; b < bandCount; ++b) {
        bands[b].clear();
    }
    batch.draws.clear();
}

DrawQueue::Scratch::Visible DrawQueue::Scratch::find(const CellDraw& cell, std::int32_t top,
                                                     std::int32_t y0, std::int32_t y1) {
    const Cover cover = coverOf(cell);
    Visible v{masksUsed, false, false};
    if (cover == Cover::Nothing) {
        return v;
    }
    const std::int32_t words = (cell.area.width() + 63) / 64;
    const std::int32_t count = y1 - y0;
    const auto size = static_cast<std::size_t>(words) * count;
    masksUsed = v.at + 2 * size;
    if (masks.size() < masksUsed) {
        masks.resize(std::max(masksUsed, 2 * masks.size()));
    }
    const Rows rows{cell,
                    cover,
                    cover == Cover::Texels || cover == Cover::TexelsShown ? &cell.texture->opacity()
                                                                          : nullptr,
                    y0 - top,
                    cell.texelY + (y0 - cell.area.top) * cell.stepY,
                    count,
                    coverage.data(),
                    masks.data() + v.at,
                    masks.data() + v.at + size};
    Found found;
#if defined(__x86_64__)
    if (simdLevel() >= SimdLevel::Avx512 && (rows.masks == nullptr || cell.stepY > 0)) {
        found = findRows8(rows);
    } else if (simdLevel() >= SimdLevel::Avx2 && (rows.masks == nullptr || cell.stepY > 0)) {
        found = findRows4(rows);
    } else
#endif
    {
        found = findRows(rows);
    }
    v.copies = found.copies;
    v.blends = found.blends;
    if (!v.copies && !v.blends) {
        masksUsed = v.at;
    }
    return v;
}

void DrawQueue::Scratch::land(Surface& target, const std::vector<CellDraw>& draws, std::int32_t top,
                              std::int32_t bottom, const std::vector<std::uint32_t>& entries) {
    if (entries.empty()) {
        return;
    }
#if defined(__x86_64__)
    // Nearly every pixel of a band is written, most first by some small
    // cell far along the list; its rows are asked for now, to arrive while
    // the search below runs.
    for (std::int32_t y = top; y < bottom; ++y) {
        const char* row = reinterpret_cast<const char*>(target.row(y));
        const std::int32_t bytes = target.width() * 4;
        for (std::int32_t at = 0; at < bytes; at += 64) {
            _mm_prefetch(row + at, _MM_HINT_T1);
        }
    }
#endif
    const std::int32_t columns = (target.width() + 63) / 64 + 1;
    coverage.assign(static_cast<std::size_t>(columns) * kBandRows, 0);
    masksUsed = 0;
    visible.resize(entries.size());

    // Last draw first: each keeps the pixels that no later draw covers.
    for (std::size_t e = entries.size(); e-- > 0;) {
        const CellDraw& cell = draws[entries[e]];
        visible[e] =
            find(cell, top, std::max(cell.area.top, top), std::min(cell.area.bottom, bottom));
    }

    // Then in order. A pixel a draw covers is written by no earlier draw,
    // so its copies and its blends touch different pixels and can go in
    // two sweeps.
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const Visible& v = visible[e];
        if (!v.copies && !v.blends) {
            continue;
        }
        const CellDraw& cell = draws[entries[e]];
        const std::int32_t y0 = std::max(cell.area.top, top);
        const std::int32_t y1 = std::min(cell.area.bottom, bottom);
        const std::int32_t count = y1 - y0;
        const std::uint64_t* copy = masks.data() + v.at;
        const std::uint64_t* blend =
            copy + static_cast<std::size_t>((cell.area.width() + 63) / 64) * count;
        if (v.copies && v.blends && cell.texture != nullptr && cell.stepX > 0) {
            const Surface& texture = *cell.texture;
            const std::int32_t sy = cell.texelY + (y0 - cell.area.top) * cell.stepY;
            const SpanRect rect{target.row(y0) + cell.area.left,
                                target.pitch(),
                                texture.row(sy) + cell.texelX,
                                static_cast<std::ptrdiff_t>(texture.pitch()) * cell.stepY,
                                cell.area.width(),
                                count};
            copyOverRectMasked(cell.preset, rect, cell.colour, {copy, 1, count}, {blend, 1, count});
            continue;
        }
        if (v.copies) {
            const PixelMask mask{copy, 1, count};
            drawCell(target, cell, y0, y1, &mask, true);
        }
        if (v.blends) {
            const PixelMask mask{blend, 1, count};
            drawCell(target, cell, y0, y1, &mask);
        }
    }
}

} // namespace platform::gfx
