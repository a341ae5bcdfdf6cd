/*
 * Turns a Surface into a scrambled container file below the content root. The picture is saved as
 * a temporary PNG and read back, then compressed, XORed and put behind a plain header, and the
 * result is written under the requested name. A failure in encoding or compression stops the work
 * before the target file is opened.
 */
#include "tools/images/ContentWriter.h"

#include "foundation/security/ContentScramble.h"
#include "platform/graphics/PngWriter.h"

#include <fstream>
#include <iterator>
#include <zlib.h>

namespace tools {

namespace {
void putInt(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
}
} // namespace

std::vector<unsigned char> ContentWriter::wrap(const std::vector<unsigned char>& png, int width,
                                               int height) {
    uLongf packedSize = compressBound(static_cast<uLong>(png.size()));
    std::vector<unsigned char> packed(packedSize);
    // packedSize goes in as the buffer's capacity and comes back as the real length, which the
    // resize below relies on.
    if (compress2(packed.data(), &packedSize, png.data(), static_cast<uLong>(png.size()), 9) != Z_OK) {
        return {};
    }
    packed.resize(packedSize);
    std::vector<unsigned char> out;
    putInt(out, 0);
    out.push_back(0);
    putInt(out, static_cast<std::uint32_t>(width));
    putInt(out, static_cast<std::uint32_t>(height));
    // The size before compression, so that a reader knows how much to inflate.
    putInt(out, static_cast<std::uint32_t>(png.size()));
    const auto key = static_cast<unsigned char>(llib::security::kContentScrambleValue & 0xFF);
    for (unsigned char b : packed) {
        out.push_back(static_cast<unsigned char>(b ^ key));
    }
    return out;
}

bool ContentWriter::encodePng(const platform::gfx::Surface& picture, std::vector<unsigned char>& png) {
    const std::filesystem::path temp = root_ / ".picture.png";
    if (!platform::gfx::savePng(picture, temp.string())) {
        return false;
    }
    std::ifstream in(temp, std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), {});
    // Closed before the removal, because Windows refuses to delete a file that is open this way.
    in.close();
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    return !png.empty();
}

bool ContentWriter::writeScrambled(const std::string& name, const platform::gfx::Surface& picture) {
    std::vector<unsigned char> png;
    if (!encodePng(picture, png)) {
        return false;
    }
    const std::vector<unsigned char> bytes = wrap(png, picture.width(), picture.height());
    // A successful wrap holds at least the 17 header bytes, so empty can only mean that
    // compression failed.
    if (bytes.empty()) {
        return false;
    }
    const std::filesystem::path path = root_ / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace tools
