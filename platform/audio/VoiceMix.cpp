#include "platform/audio/MixerVoice.h"

#include <cmath>

namespace platform::audio::detail {

namespace {

constexpr std::uint64_t kUnitStep = std::uint64_t{1} << 32;

// One frame of a source as two signed 16-bit values; mono feeds both sides.
// 8-bit samples are unsigned: (x - 128) << 8.
template <int Bits, int Channels>
inline void fetch(const std::uint8_t* data, std::uint32_t frame, std::int32_t& left,
                  std::int32_t& right) {
    if constexpr (Bits == 8) {
        const std::uint8_t* p = data + static_cast<std::size_t>(frame) * Channels;
        left = (static_cast<std::int32_t>(p[0]) - 128) * 256;
        right = Channels == 2 ? (static_cast<std::int32_t>(p[1]) - 128) * 256 : left;
    } else {
        const std::uint8_t* p = data + static_cast<std::size_t>(frame) * Channels * 2;
        left = static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
        right = Channels == 2
                    ? static_cast<std::int16_t>(static_cast<std::uint16_t>(p[2] | (p[3] << 8)))
                    : left;
    }
}

// Mixes until the block is full or a non-looping voice ends; answers the
// frames produced. Linear interpolation between neighbouring frames when the
// source rate differs from the output rate: s = s0 + ((s1 - s0) * f >> 16),
// f the 16-bit fraction of the position. Each side is (s * gain) >> 16.
template <int Bits, int Channels>
std::size_t mixLoop(Voice& v, std::int32_t* accum, std::size_t frames, std::uint32_t& wraps) {
    const std::uint8_t* data = v.memory->data();
    const std::uint64_t end = static_cast<std::uint64_t>(v.frames) << 32;
    const std::int32_t gl = v.gainLeft;
    const std::int32_t gr = v.gainRight;
    const bool resample = v.step != kUnitStep;
    std::size_t i = 0;
    while (i < frames) {
        const std::uint32_t index = static_cast<std::uint32_t>(v.position >> 32);
        std::int32_t l, r;
        fetch<Bits, Channels>(data, index, l, r);
        const std::int32_t fraction = static_cast<std::int32_t>((v.position >> 16) & 0xFFFF);
        if (resample && fraction != 0) {
            std::uint32_t next = index + 1;
            if (next >= v.frames) {
                next = v.looping ? 0 : index;
            }
            std::int32_t l1, r1;
            fetch<Bits, Channels>(data, next, l1, r1);
            l += static_cast<std::int32_t>((static_cast<std::int64_t>(l1 - l) * fraction) >> 16);
            r += static_cast<std::int32_t>((static_cast<std::int64_t>(r1 - r) * fraction) >> 16);
        }
        accum[2 * i] += static_cast<std::int32_t>((static_cast<std::int64_t>(l) * gl) >> 16);
        accum[2 * i + 1] += static_cast<std::int32_t>((static_cast<std::int64_t>(r) * gr) >> 16);
        ++i;
        v.position += v.step;
        if (v.position >= end) {
            if (!v.looping) {
                v.position = end;
                return i;
            }
            while (v.position >= end) {
                v.position -= end;
                ++wraps;
            }
        }
    }
    return i;
}

std::size_t mixAny(Voice& v, std::int32_t* accum, std::size_t frames, std::uint32_t& wraps) {
    const bool wide = v.format.bitsPerSample == 16;
    if (v.format.channels == 2) {
        return wide ? mixLoop<16, 2>(v, accum, frames, wraps)
                    : mixLoop<8, 2>(v, accum, frames, wraps);
    }
    return wide ? mixLoop<16, 1>(v, accum, frames, wraps) : mixLoop<8, 1>(v, accum, frames, wraps);
}

// Signals, in cursor order, every notification whose offset lies in the bytes
// consumed between `from` and `to`, having wrapped `wraps` times.
void collectPassed(const Voice& v, std::uint32_t from, std::uint32_t to, std::uint32_t wraps,
                   std::vector<std::shared_ptr<platform::AutoResetEvent>>& signals) {
    auto range = [&](std::uint32_t a, std::uint32_t b) {
        for (const Notification& n : v.notifications) {
            if (n.offset != kNotifyOnStop && n.offset >= a && n.offset < b) {
                signals.push_back(n.event);
            }
        }
    };
    if (wraps == 0) {
        range(from, to);
        return;
    }
    range(from, v.bytes);
    // Whole laps in between (a very small buffer in one block) fire once each.
    for (std::uint32_t lap = 1; lap < wraps && lap < 4; ++lap) {
        range(0, v.bytes);
    }
    range(0, to);
}

} // namespace

std::int32_t gainOf(std::int32_t attenuation) {
    if (attenuation <= kVolumeMin) {
        return 0;
    }
    if (attenuation >= 0) {
        return 65536;
    }
    return static_cast<std::int32_t>(std::lround(std::pow(10.0, attenuation / 2000.0) * 65536.0));
}

void collectStopSignals(const Voice& voice,
                        std::vector<std::shared_ptr<platform::AutoResetEvent>>& signals) {
    for (const Notification& n : voice.notifications) {
        if (n.offset == kNotifyOnStop) {
            signals.push_back(n.event);
        }
    }
}

void mixVoice(Voice& voice, std::int32_t* accum, std::size_t frames,
              std::vector<std::shared_ptr<platform::AutoResetEvent>>& signals) {
    if (!voice.playing || voice.lost || voice.frames == 0) {
        return;
    }
    const std::uint32_t from = voice.cursorBytes();
    std::uint32_t wraps = 0;
    const std::size_t made = mixAny(voice, accum, frames, wraps);
    if (made < frames || voice.position >= (static_cast<std::uint64_t>(voice.frames) << 32)) {
        // A non-looping buffer that has played to its end stops by itself
        // and is back at position 0, so that a later Play starts it again.
        collectPassed(voice, from, voice.bytes, 0, signals);
        voice.playing = false;
        voice.looping = false;
        voice.position = 0;
        collectStopSignals(voice, signals);
        return;
    }
    collectPassed(voice, from, voice.cursorBytes(), wraps, signals);
}

} // namespace platform::audio::detail
