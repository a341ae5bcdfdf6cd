/*
 * Turns interleaved 16-bit samples into an Ogg Vorbis stream held in memory. encodeVorbis writes
 * the header pages, then feeds the samples in chunks. After each chunk, drain carries what is
 * ready from analysis through packets to pages, and append copies those pages into the result. An
 * empty write ends the input.
 */
#include "platform/audio/VorbisEncoder.h"

#include <cstring>
#include <vorbis/vorbisenc.h>

namespace platform::audio {

namespace {

// The page only points into memory that libogg reuses, so its bytes are copied before the next
// call on the stream.
void append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

void drain(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream,
           std::vector<std::uint8_t>& out) {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page) != 0) {
                append(out, page);
            }
        }
    }
}

} // namespace

std::vector<std::uint8_t> encodeVorbis(const std::vector<std::int16_t>& interleaved, int channels,
                                       long rate, float quality) {
    std::vector<std::uint8_t> out;
    if (channels < 1 || channels > 2) {
        return out;
    }
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing here closes the header pages, so that audio begins on a fresh page as Vorbis
    // requires.
    while (ogg_stream_flush(&stream, &page) != 0) {
        append(out, page);
    }

    // A trailing partial frame is dropped: 5 samples in stereo give 2 frames.
    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
    constexpr std::size_t kChunk = 1024;
    for (std::size_t done = 0; done < frames; done += kChunk) {
        const std::size_t n = std::min(kChunk, frames - done);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i) {
            for (int c = 0; c < channels; ++c) {
                // Scales to the range from -1.0 to just below 1.0: -32768 gives -1.0, 16384 gives
                // 0.5.
                buffer[c][i] = interleaved[(done + i) * channels + c] / 32768.0f;
            }
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain(dsp, block, stream, out);
    }
    // Zero samples mark the end of input, so the encoder releases its buffered tail and flags the
    // last packet.
    vorbis_analysis_wrote(&dsp, 0);
    drain(dsp, block, stream, out);
    while (ogg_stream_flush(&stream, &page) != 0) {
        append(out, page);
    }

    // Torn down in reverse order: the block refers to the dsp state, and that to info, which goes
    // last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

} // namespace platform::audio
