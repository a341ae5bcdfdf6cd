#pragma once

#include <cstdint>

// Value types of the audio device, shaped after the DirectSound buffer model
// the sound library is written against.
namespace platform::audio {

// HRESULT-like answers; the failure codes keep the original platform's values
// because the sound library shows their texts.
using HResult = std::uint32_t;
constexpr HResult kOk = 0;
constexpr HResult kErrBufferLost = 0x88780096u;
constexpr HResult kErrInvalidCall = 0x88780032u;
constexpr HResult kErrInvalidParam = 0x80070057u;
constexpr HResult kErrPrioLevelNeeded = 0x88780046u;
constexpr HResult kErrOutOfMemory = 0x8007000Eu;
constexpr HResult kErrGeneric = 0x80004005u;
constexpr HResult kErrNoInterface = 0x80004002u;
constexpr HResult kErrNoDriver = 0x88780078u;

inline bool failed(HResult result) {
    return (result & 0x80000000u) != 0;
}

// PCM format of a buffer (the WAVEFORMATEX fields; the extra size is always 0).
struct WaveFormat {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;
};
constexpr std::uint16_t kFormatPcm = 1;

// Buffer capability flags.
constexpr std::uint32_t kCapsPrimaryBuffer = 0x00000001u;
constexpr std::uint32_t kCapsCtrlFrequency = 0x00000020u;
constexpr std::uint32_t kCapsCtrlPan = 0x00000040u;
constexpr std::uint32_t kCapsCtrlVolume = 0x00000080u;
constexpr std::uint32_t kCapsCtrlPositionNotify = 0x00000100u;
constexpr std::uint32_t kCapsGlobalFocus = 0x00008000u;
constexpr std::uint32_t kCapsGetCurrentPosition2 = 0x00010000u;

struct BufferDesc {
    std::uint32_t flags = 0;
    std::uint32_t bufferBytes = 0;
    WaveFormat format;
};

// Size and rate limits of a secondary buffer.
constexpr std::uint32_t kMinBufferBytes = 4;
constexpr std::uint32_t kMaxBufferBytes = 0x0FFFFFFFu;
constexpr std::uint32_t kMinFrequency = 100;
constexpr std::uint32_t kMaxFrequency = 100000;

// Status bits.
constexpr std::uint32_t kStatusPlaying = 0x1u;
constexpr std::uint32_t kStatusBufferLost = 0x2u;
constexpr std::uint32_t kStatusLooping = 0x4u;

constexpr std::uint32_t kPlayLooping = 0x1u;
constexpr std::uint32_t kLockEntireBuffer = 0x2u;

// Attenuation in hundredths of a decibel.
constexpr std::int32_t kVolumeMin = -10000;
constexpr std::int32_t kVolumeMax = 0;
constexpr std::int32_t kPanLeft = -10000;
constexpr std::int32_t kPanRight = 10000;

// The notification offset that fires when the buffer stops.
constexpr std::uint32_t kNotifyOnStop = 0xFFFFFFFFu;

// The device's output: 44100 Hz, 16-bit signed, stereo interleaved.
constexpr std::uint32_t kOutputRate = 44100;
constexpr int kOutputChannels = 2;

} // namespace platform::audio
