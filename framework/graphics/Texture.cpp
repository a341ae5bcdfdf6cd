/*
 * Holds a picture as a device texture together with the four vertices that place it on the screen,
 * and picks one cell of a grid for animation. step turns the frame number into a cell, which
 * getSourceRect reads as pixels and setUV as texture coordinates. setVertices, setUV and
 * setVertexAlpha change only the vertices kept here, so uploadVertices must come after them;
 * setQuad runs the four in that order. The create methods release the old picture, set the new
 * size, build the quad from it and then fill the texture.
 */
#include "framework/graphics/Texture.h"

#include "foundation/excp/Exception.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace llib::dxt::material {

using platform::gfx::Device;

Texture::Texture() {
    initialize();
}

// Delegating first gives read an object whose fields and vertices are already set up.
Texture::Texture(Device* device, const LString& path) : Texture() {
    static_cast<void>(read(device, path, awt::Color(0u)));
}

Texture::~Texture() = default;

void Texture::initialize() {
    flipHorizontal = false;
    flipVertical = false;
    alpha = 255;
    width = height = 0;
    currentFrame = 0;
    cellWidth = cellHeight = 0;
    // A negative count means no grid: getSourceRect and setUV then take the whole picture.
    frameCount = -1;
    cellColumn = cellRow = 0;
    columns = rows = 0;
    // Fresh vertices: position 0, z 0, rhw 1, opaque white, uv 0.
    vertices = std::make_unique<platform::gfx::Quad>();
}

// Ends in initialize, which allocates fresh vertices, so the object can take a new picture at
// once. Alpha, flips and frame position are lost too.
void Texture::release() {
    vertices.reset();
    vertexBuffer.reset();
    texture.reset();
    initialize();
}

// Advances the animation and returns true when it ran past the last frame; a negative argument
// rewinds to frame 0. The excess is dropped: with 6 frames, stepping 3 from frame 5 gives 8 and so
// frame 0, not 2. Without a grid frameCount is -1, so each call reports a wrap.
bool Texture::step(std::int32_t steps) {
    if (steps < 0) {
        currentFrame = 0;
    } else {
        currentFrame += steps;
    }
    bool wrapped = false;
    if (currentFrame >= frameCount) {
        currentFrame = 0;
        wrapped = true;
    }
    // Count frames row by row to find the cell; with no grid the search
    // runs out with cellRow = rows and cellColumn at the last column counter.
    std::int32_t k = 0;
    // Declared outside the loops because its last value is needed after them. With 4 columns and 2
    // rows, frame 5 is found at column 1 of row 1.
    std::int32_t c = 0;
    for (std::int32_t r = 0; r < rows; ++r) {
        for (c = 0; c < columns; ++c, ++k) {
            if (k == currentFrame) {
                cellColumn = c;
                cellRow = r;
                return wrapped;
            }
        }
    }
    cellRow = rows;
    cellColumn = c;
    return wrapped;
}

platform::gfx::Rect Texture::getSourceRect() const {
    if (frameCount < 0) {
        return {0, 0, width, height};
    }
    // Cell (2, 1) of 32x48 cells gives {64, 48, 96, 96}.
    const std::int32_t left = cellColumn * cellWidth;
    const std::int32_t top = cellRow * cellHeight;
    return {left, top, left + cellWidth, top + cellHeight};
}

void Texture::setFlip(bool vertical, bool on) {
    if (vertical) {
        flipVertical = on;
    } else {
        flipHorizontal = on;
    }
}

// Only the lower end is limited here; setVertexAlpha passes the value through packedAlpha when it
// is used.
void Texture::setAlpha(std::int32_t a) {
    alpha = a < 0 ? 0 : a;
}

// Scales the cell, turns it about (x, y) and then moves it there. That point is the cell's
// top-left corner, or its middle when `centred` is set.
void Texture::setVertices(float x, float y, float scaleX, float scaleY, float sine, float cosine,
                          bool centred) {
    float ox = 0.0f;
    float oy = 0.0f;
    if (centred) {
        // The offset is cut to whole pixels, the size is not: a cell 31 wide at scale 1.5 starts
        // at -22 (from -22.5) and ends at 24.5.
        ox = static_cast<float>(static_cast<std::int32_t>(-(cellWidth >> 1) * scaleX));
        oy = static_cast<float>(static_cast<std::int32_t>(-(cellHeight >> 1) * scaleY));
    }
    // The rectangle starts at the offsets, so a quad covers the same pixels
    // as a sprite draw of the same cell.
    const float xl = ox;
    const float yt = oy;
    const float xr = ox + scaleX * static_cast<float>(cellWidth);
    const float yb = oy + scaleY * static_cast<float>(cellHeight);
    // Top-left, top-right, bottom-left, bottom-right: setUV fills its coordinates in the same
    // order, so the two must change together.
    const float corners[4][2] = {{xl, yt}, {xr, yt}, {xl, yb}, {xr, yb}};
    for (int i = 0; i < 4; ++i) {
        const float px = corners[i][0];
        const float py = corners[i][1];
        (*vertices)[i].x = x + cosine * px - sine * py;
        (*vertices)[i].y = y + sine * px + cosine * py;
    }
}

// Takes any angle in degrees, not just whole ones, and always turns about the top-left corner.
void Texture::setVertices(float x, float y, float scaleX, float scaleY, float angleDegrees) {
    const float radians = angleDegrees * 0.017453292f;
    setVertices(x, y, scaleX, scaleY, std::sin(radians), std::cos(radians), false);
}

void Texture::setUV() {
    platform::gfx::Quad& v = *vertices;
    if (frameCount < 0) {
        v[0].u = 0, v[0].v = 0, v[1].u = 1, v[1].v = 0;
        v[2].u = 0, v[2].v = 1, v[3].u = 1, v[3].v = 1;
    } else {
        // The cells are taken as tiling the whole texture.
        const float du = 1.0f / static_cast<float>(columns);
        const float dv = 1.0f / static_cast<float>(rows);
        // With 4 columns and 2 rows, cell (1, 1) spans u 0.25 to 0.5 and v 0.5 to 1.
        const float u = static_cast<float>(cellColumn) * du;
        const float t = static_cast<float>(cellRow) * dv;
        v[0].u = u, v[0].v = t, v[1].u = u + du, v[1].v = t;
        v[2].u = u, v[2].v = t + dv, v[3].u = u + du, v[3].v = t + dv;
    }
    // Flipping swaps texture coordinates and leaves the corners alone, so the quad covers the same
    // area.
    if (flipHorizontal) {
        std::swap(v[0].u, v[1].u);
        std::swap(v[2].u, v[3].u);
    }
    if (flipVertical) {
        std::swap(v[0].v, v[2].v);
        std::swap(v[1].v, v[3].v);
    }
}

void Texture::setVertexAlpha() {
    for (TextureVertex& v : *vertices) {
        v.z = 0.0f;
        v.rhw = 1.0f;
        // Replaces the top byte and keeps the vertex's colour bits.
        v.colour = (v.colour & 0x00FFFFFFu) | packedAlpha(alpha) << 24;
    }
}

// Makes a new buffer on every call and copies the vertices as they are now; later changes to them
// need another upload. On return vertexBuffer is not null, which drawQuadNow relies on.
void Texture::uploadVertices(Device* device) {
    vertexBuffer.reset();
    vertexBuffer = device->createVertexBuffer();
    if (!vertexBuffer) {
        throw excp::IOException(u"テクスチャの作成(CreateVertexBuffer)に失敗しました。");
    }
    platform::gfx::Quad* locked = device->lockVertexBuffer(*vertexBuffer);
    if (locked == nullptr) {
        throw excp::IOException(u"テクスチャの作成(Lock)に失敗しました。");
    }
    *locked = *vertices;
    device->unlockVertexBuffer(*vertexBuffer);
}

void Texture::setQuad(Device* device, bool centred, float x, float y, float scaleX, float scaleY,
                      float sine, float cosine) {
    setVertices(x, y, scaleX, scaleY, sine, cosine, centred);
    setUV();
    setVertexAlpha();
    uploadVertices(device);
}

void Texture::setQuad(Device* device, float x, float y, float scaleX, float scaleY,
                      float angleDegrees) {
    setVertices(x, y, scaleX, scaleY, angleDegrees);
    setUV();
    setVertexAlpha();
    uploadVertices(device);
}

void Texture::setQuad(Device* device, float x, float y) {
    setQuad(device, x, y, 1.0f, 1.0f, 0.0f);
}

bool Texture::createFromPixels(Device* device, std::int32_t w, std::int32_t h,
                               const std::uint32_t* pixels) {
    // Checked before release, so a refused size leaves the old picture intact.
    if (w == 0 || h == 0) {
        throw excp::IllegalArgumentException();
    }
    release();
    // The size must be set before setQuad, which builds the corners from the cell size, and before
    // makeFilledTexture, which reads width and height.
    width = cellWidth = w;
    height = cellHeight = h;
    setQuad(device, 0.0f, 0.0f);
    makeFilledTexture(device, [pixels, w](std::uint32_t* row, std::int32_t y) {
        // The source rows follow each other without gaps, w pixels of 4 bytes each.
        std::memcpy(row, pixels + static_cast<std::size_t>(y) * w, static_cast<std::size_t>(w) * 4);
    });
    return true;
}

// Creates the texture at the present width and height and calls fillRow once per row, from the
// top, while it is locked.
void Texture::makeFilledTexture(Device* device,
                                const std::function<void(std::uint32_t*, std::int32_t)>& fillRow) {
    texture = device->createTexture(width, height);
    if (!texture) {
        throw excp::IOException(u"テクスチャの作成(CreateTexture)に失敗しました。");
    }
    const platform::gfx::LockedRect lock = device->lockTexture(*texture);
    if (lock.bits == nullptr) {
        throw excp::IOException(u"テクスチャの作成(LockRect)に失敗しました。");
    }
    // Rows are found by the lock's pitch in bytes, since a row in the texture may be longer than
    // width x 4.
    for (std::int32_t y = 0; y < height; ++y) {
        fillRow(reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::byte*>(lock.bits) +
                                                 static_cast<std::ptrdiff_t>(y) * lock.pitch),
                y);
    }
    device->unlockTexture(*texture);
}

bool Texture::createColorTexture(Device* device, std::int32_t w, std::int32_t h,
                                 std::uint32_t argb) {
    release();
    width = cellWidth = w;
    height = cellHeight = h;
    // Set after release, which puts 255 back, and before setQuad, which writes it into the
    // vertices. 0x80FF0000 gives 128; a colour of alpha 0 makes a texture that drawQuad skips.
    alpha = static_cast<std::int32_t>(argb >> 24);
    setQuad(device, 0.0f, 0.0f);
    makeFilledTexture(device,
                      [w, argb](std::uint32_t* row, std::int32_t) { std::fill_n(row, w, argb); });
    return true;
}

// One pixel is enough, since the quad's scale stretches it: scaleX 640 makes it 640 wide.
bool Texture::createBlackTexture(Device* device) {
    return createColorTexture(device, 1, 1, 0xFF000000u);
}

} // namespace llib::dxt::material
