// The story's pictures: backgrounds at the screen's size (one plain PNG and
// one scrambled container, so that both loader paths run), character
// pictures of two widths and a face (StoryPortraits.cpp) and the talk
// window. Sizes are chosen so that the layout arithmetic is easy to check:
// characters 320 x 560 stand at x 40 / 240 / 440 and y 40, the 800 x 300
// window sits at y 410.

#include "platform/image/ImageDecoder.h"
#include "platform/image/PngEncoder.h"
#include "tools/common/PictureContainer.h"
#include "tools/story/StoryContent.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

namespace storygen {

namespace {

using Shader = std::function<std::uint32_t(int x, int y)>;

platform::image::DecodedImage paint(int w, int h, const Shader& shader) {
    platform::image::DecodedImage image;
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.pixels[static_cast<std::size_t>(y) * w + x] = shader(x, y);
        }
    }
    return image;
}

std::uint32_t argb(int a, int r, int g, int b) {
    return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 |
           static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
}

std::vector<std::uint8_t> png(const platform::image::DecodedImage& image) {
    std::vector<std::uint8_t> bytes = platform::image::encodePng(image);
    if (bytes.empty()) {
        throw std::runtime_error("PNG encoding failed");
    }
    return bytes;
}

// The scrambled container, through the generators' shared writer.
void writeContainer(const std::filesystem::path& root, const char* name,
                    const platform::image::DecodedImage& image) {
    if (!tools::writeContainer(image, root / name)) {
        throw std::runtime_error(std::string("cannot write ") + name);
    }
}

void writePng(const std::filesystem::path& root, const char* name,
              const platform::image::DecodedImage& image) {
    const std::vector<std::uint8_t> bytes = png(image);
    writeFile(root, name, bytes.data(), bytes.size());
}

// A sky-to-floor gradient with a horizon band.
Shader room(int r0, int g0, int b0, int r1, int g1, int b1) {
    return [=](int x, int y) {
        const double t = y / 599.0;
        int r = static_cast<int>(r0 + (r1 - r0) * t);
        int g = static_cast<int>(g0 + (g1 - g0) * t);
        int b = static_cast<int>(b0 + (b1 - b0) * t);
        if (y > 380 && y < 392) {
            r = g = b = 40;
        }
        if ((x / 100 + y / 100) % 2 == 0 && y > 392) {
            r = r * 9 / 10;
            g = g * 9 / 10;
            b = b * 9 / 10;
        }
        return argb(255, r, g, b);
    };
}

} // namespace

void writePictures(const std::filesystem::path& root) {
    writePng(root, "image/bg_room.png", paint(800, 600, room(120, 170, 230, 170, 120, 80)));
    writeContainer(root, "image/bg_hall.ltx", paint(800, 600, room(40, 30, 80, 90, 60, 40)));
    writePortraits(root);
    // The talk window: dark and slightly see-through, with a light border.
    writeContainer(root, "image/talk_area.ltx", paint(800, 300, [](int x, int y) {
                       const bool border = x < 4 || x >= 796 || y < 4 || y >= 296;
                       return border ? argb(255, 230, 230, 240) : argb(200, 10, 20, 60);
                   }));
}

} // namespace storygen
