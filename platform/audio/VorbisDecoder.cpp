#include "platform/audio/VorbisDecoder.h"

#include "platform/fs/FileSystem.h"
#include "platform/text/TextCodec.h"

#include <cstring>
#include <string>
#include <vorbis/vorbisfile.h>

namespace platform::audio {

struct VorbisDecoder::State {
    OggVorbis_File file;
};

static_assert(VorbisDecoder::kHole == OV_HOLE);
static_assert(VorbisDecoder::kInvalid == OV_EINVAL);

VorbisDecoder::VorbisDecoder() : state_(std::make_unique<State>()) {
    std::memset(&state_->file, 0, sizeof(state_->file));
}

VorbisDecoder::~VorbisDecoder() {
    clear();
}

int VorbisDecoder::open(const char* path) {
    clear();
    // Opened by the platform's own rules (regular files only, never
    // blocking) and handed to the decoder, which closes it from here on.
    std::FILE* stream = platform::fs::open(platform::utf8ToUtf16(path), "rb");
    if (stream == nullptr) {
        return OV_FALSE; // what ov_fopen answers for a file it cannot open
    }
    const int result = ov_open_callbacks(stream, &state_->file, nullptr, 0, OV_CALLBACKS_DEFAULT);
    if (result == 0) {
        open_ = true;
    } else {
        // A failed open leaves the stream to its owner.
        std::fclose(stream);
        std::memset(&state_->file, 0, sizeof(state_->file));
    }
    return result;
}

int VorbisDecoder::channels() const {
    if (!open_) {
        return 0;
    }
    const vorbis_info* info = ov_info(&state_->file, -1);
    return info != nullptr ? info->channels : 0;
}

long VorbisDecoder::rate() const {
    if (!open_) {
        return 0;
    }
    const vorbis_info* info = ov_info(&state_->file, -1);
    return info != nullptr ? info->rate : 0;
}

std::int64_t VorbisDecoder::pcmTotal() {
    return open_ ? ov_pcm_total(&state_->file, -1) : OV_EINVAL;
}

long VorbisDecoder::read(char* buffer, int length, int* section) {
    if (!open_) {
        return OV_EINVAL;
    }
    return ov_read(&state_->file, buffer, length, 0, 2, 1, section);
}

int VorbisDecoder::timeSeek(double seconds) {
    return open_ ? ov_time_seek(&state_->file, seconds) : OV_EINVAL;
}

void VorbisDecoder::clear() {
    if (open_) {
        ov_clear(&state_->file);
        open_ = false;
    }
    std::memset(&state_->file, 0, sizeof(state_->file));
}

} // namespace platform::audio
