/*
 * Keeps textures by name in a StringMap and adds the ownership that the map itself lacks: whatever
 * was added is deleted by clear() or the destructor.
 */
#include "framework/cache/TextureCache.h"

#include "framework/graphics/Texture.h"

namespace llib::dxt::material {

TextureCache::~TextureCache() {
    clear();
}

bool TextureCache::add(const std::u16string& name, Texture* texture) {
    return textures.put(name, texture);
}

Texture* TextureCache::get(const std::u16string& name) {
    return textures.get(name);
}

bool TextureCache::contains(const std::u16string& name) const {
    return textures.containsKey(name);
}

Texture* TextureCache::find(const std::u16string& name) const {
    return textures.lookup(name);
}

void TextureCache::clear() {
    // Deleting needs the complete Texture type, hence the include of its header here.
    textures.deleteValues();
}

} // namespace llib::dxt::material
