#pragma once

#include "foundation/string/LString.h"
#include "framework/awt/Color.h"
#include "platform/graphics/Device.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace platform::image {
class OpenedImage;
}

namespace llib::dxt::material {

// The pre-transformed vertex of a quad: position, rhw, diffuse ARGB, u, v.
using TextureVertex = platform::gfx::Vertex;

// The program's one picture type: a device texture with its size, an
// optional grid of equal animation cells with a current frame, flips, an
// alpha, and the four-vertex quad that draws the current cell. Frames are
// numbered row by row; a negative frameCount means the picture is drawn
// whole. Main thread only.
class Texture {
public:
    Texture();
    // Made and read in one step, with no colour key.
    Texture(platform::gfx::Device* device, const LString& path);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Every field to its initial value and four fresh vertices; frees nothing.
    void initialize();
    // Frees the vertices, vertex buffer and texture, then initialises.
    void release();

    // Advances the animation; true when the frame wrapped to 0.
    bool step(std::int32_t steps);
    // The pixel rectangle of the current cell (the whole picture when drawn whole).
    platform::gfx::Rect getSourceRect() const;
    void setFlip(bool vertical, bool on);
    // A negative value becomes 0.
    void setAlpha(std::int32_t a);

    void setVertices(float x, float y, float scaleX, float scaleY, float sine, float cosine,
                     bool centred);
    void setVertices(float x, float y, float scaleX, float scaleY, float angleDegrees);
    void setUV();
    void setVertexAlpha();
    // IOException when the vertex buffer cannot be made or locked.
    void uploadVertices(platform::gfx::Device* device);
    void setQuad(platform::gfx::Device* device, bool centred, float x, float y, float scaleX,
                 float scaleY, float sine, float cosine);
    void setQuad(platform::gfx::Device* device, float x, float y, float scaleX, float scaleY,
                 float angleDegrees);
    void setQuad(platform::gfx::Device* device, float x, float y);

    // width x height ARGB values row after row. IllegalArgumentException for
    // a width or height of 0; IOException when the device fails.
    bool createFromPixels(platform::gfx::Device* device, std::int32_t width, std::int32_t height,
                          const std::uint32_t* pixels);
    bool createColorTexture(platform::gfx::Device* device, std::int32_t width, std::int32_t height,
                            std::uint32_t argb);
    bool createBlackTexture(platform::gfx::Device* device);

    // Picture files: "ltx"/"lsf" containers or plain image files. Every
    // failure is thrown (FileNotFoundException, IOException, EOFException);
    // a missing file leaves the texture as it was.
    bool read(platform::gfx::Device* device, const LString& path, const awt::Color& colourKey);
    // Leaves this texture as a read of the file `from` was read from, with
    // the same key, would: the picture whole at its size with the quad set
    // up, its pixels shared with `from` rather than decoded again. Nothing
    // changes when `from` holds no picture (false).
    bool sharePicture(platform::gfx::Device* device, const Texture& from);
    // Cells of the given size; IllegalArgumentException for a cell size of
    // 0 or less or a picture smaller than one cell.
    bool readAnimation(platform::gfx::Device* device, const LString& path, std::int32_t cellWidth,
                       std::int32_t cellHeight, std::int32_t count, const awt::Color& colourKey);
    bool readDivided(platform::gfx::Device* device, const LString& path, std::int32_t cellWidth,
                     std::int32_t cellHeight, const awt::Color& colourKey);
    bool readDivided(platform::gfx::Device* device, const LString& path,
                     const awt::Color& colourKey);
    // The picture's top-left pixel is the colour key.
    bool readAutoSeeThrough(platform::gfx::Device* device, const LString& path);
    bool readAutoSeeThrough(platform::gfx::Device* device, const LString& path,
                            std::int32_t cellWidth, std::int32_t cellHeight, std::int32_t count);
    static std::uint32_t getSeeThroughColor(platform::gfx::Device* device, const LString& path);

    std::int32_t getWidth() const { return width; }
    std::int32_t getHeight() const { return height; }
    std::int32_t getCellWidth() const { return cellWidth; }
    std::int32_t getCellHeight() const { return cellHeight; }
    std::int32_t getFrameCount() const { return frameCount; }
    std::int32_t getCurrentFrame() const { return currentFrame; }
    platform::gfx::Surface* getTexture() const { return texture.get(); }

    bool flipHorizontal;
    bool flipVertical;
    std::int32_t alpha;
    std::int32_t width;
    std::int32_t height;
    std::int32_t currentFrame;
    std::int32_t cellWidth;
    std::int32_t cellHeight;
    std::int32_t frameCount;
    std::int32_t cellColumn;
    std::int32_t cellRow;
    std::int32_t columns;
    std::int32_t rows;
    std::unique_ptr<platform::gfx::Quad> vertices;
    std::unique_ptr<platform::gfx::VertexBuffer> vertexBuffer;
    // Shared with the textures that show the same picture (sharePicture).
    std::shared_ptr<platform::gfx::Surface> texture;

private:
    // Makes the device texture of the current size and fills each row
    // (fillRow(row, y)) through a lock; IOException when either step fails.
    void makeFilledTexture(platform::gfx::Device* device,
                           const std::function<void(std::uint32_t*, std::int32_t)>& fillRow);
    // Fills this texture from a decoded picture with its colour key (the
    // loaders' path); IOException with the load failure text for the path.
    void createFromImage(platform::gfx::Device* device, const LString& path,
                         const platform::image::OpenedImage& image, std::uint32_t key);
    void makeGrid(std::int32_t cellWidth, std::int32_t cellHeight);
};

// alpha clamped to 0-255, for packing into a colour's top byte.
constexpr std::uint32_t packedAlpha(std::int32_t alpha) {
    return static_cast<std::uint32_t>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
}

} // namespace llib::dxt::material
