#pragma once

#include "platform/graphics/Surface.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tools {

// Writes sample pictures as the game reads them: PNG, wrapped in the
// scrambled container (17-byte header, zlib stream XORed with the low byte of
// the shared content value).
class ContentWriter final {
public:
    explicit ContentWriter(std::filesystem::path root) : root_(std::move(root)) {}

    // `name` relative to the content root, e.g. "image/logo.lsf". The
    // header's width and height are the picture's. False on failure.
    [[nodiscard]] bool writeScrambled(const std::string& name, const platform::gfx::Surface& picture);

    // The container bytes for PNG bytes of a picture of the given size.
    static std::vector<unsigned char> wrap(const std::vector<unsigned char>& png, int width, int height);

private:
    [[nodiscard]] bool encodePng(const platform::gfx::Surface& picture, std::vector<unsigned char>& png);

    std::filesystem::path root_;
};

} // namespace tools
