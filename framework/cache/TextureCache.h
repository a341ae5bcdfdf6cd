#pragma once

#include "foundation/util/StringMap.h"

#include <string>

namespace llib::dxt::material {

class Texture;

// Pictures by file name. The cache owns its textures; users draw them
// directly or through holders.
class TextureCache final {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Takes the texture unless the name is present; false then, and the
    // caller keeps (and deletes) the texture.
    [[nodiscard]] bool add(const std::u16string& name, Texture* texture);
    // The texture of the name; an absent name is entered with null, so a
    // later add of it fails.
    Texture* get(const std::u16string& name);
    // Whether the name is present, without entering it.
    bool contains(const std::u16string& name) const;
    // The texture of the name or null, without entering it.
    Texture* find(const std::u16string& name) const;
    // Deletes every texture and forgets every name.
    void clear();
    std::size_t size() const { return textures.size(); }
    // Calls visit(name, texture) for every entry in name order (null
    // textures included).
    template <typename Visit> void forEach(Visit visit) const {
        for (const auto& entry : textures) {
            visit(entry.first, entry.second);
        }
    }

private:
    util::StringMap<Texture> textures;
};

} // namespace llib::dxt::material
