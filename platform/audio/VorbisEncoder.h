#pragma once

#include <cstdint>
#include <vector>

namespace platform::audio {

// Encodes interleaved 16-bit PCM into an Ogg Vorbis stream with libvorbisenc
// (variable bit rate). For the content generator and test fixtures; an empty
// result means the encoder refused the parameters.
std::vector<std::uint8_t> encodeVorbis(const std::vector<std::int16_t>& interleaved, int channels,
                                       long rate, float quality = 0.4f);

} // namespace platform::audio
