#pragma once

#include <cstdint>
#include <memory>

namespace platform::audio {

// libvorbisfile behind a small interface: the calls the Ogg decoder makes,
// answering what libvorbisfile answers.
class VorbisDecoder final {
public:
    static constexpr long kHole = -3;      // OV_HOLE
    static constexpr long kInvalid = -131; // OV_EINVAL

    VorbisDecoder();
    ~VorbisDecoder();
    VorbisDecoder(const VorbisDecoder&) = delete;
    VorbisDecoder& operator=(const VorbisDecoder&) = delete;

    // Opens the path with the platform's file rules (a regular file only,
    // never blocking) and decodes it; 0 on success, OV_FALSE when the file
    // cannot be opened, libvorbisfile's error otherwise.
    int open(const char* path);
    bool isOpen() const { return open_; }
    // ov_info(-1): channels and rate of the stream; 0 when closed.
    int channels() const;
    long rate() const;
    // ov_pcm_total(-1): samples per channel, or a negative error.
    std::int64_t pcmTotal();
    // ov_read(..., little-endian, 16-bit, signed, &section): bytes, 0 at the
    // end, or a negative error.
    long read(char* buffer, int length, int* section);
    // ov_time_seek; 0 on success.
    int timeSeek(double seconds);
    // ov_clear when open.
    void clear();

private:
    struct State;
    std::unique_ptr<State> state_;
    bool open_ = false;
};

} // namespace platform::audio
