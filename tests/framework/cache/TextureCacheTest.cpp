/*
 * Follows one cache through adding, looking up and clearing, with a deletion counter to show who
 * frees a texture. The steps build on each other: get leaves a null entry behind that later makes
 * add refuse the same name, until clear removes it.
 */
#include "framework/cache/TextureCache.h"

#include "framework/graphics/Texture.h"

#include <gtest/gtest.h>

using llib::dxt::material::Texture;
using llib::dxt::material::TextureCache;

namespace {

// Counts destructions in an int owned by the test, since a deleted texture cannot be inspected
// itself.
struct CountedTexture : Texture {
    explicit CountedTexture(int& deletions) : deletions(deletions) {}
    ~CountedTexture() override { ++deletions; }
    int& deletions;
};

} // namespace

TEST(TextureCacheTest, AddGetAndContains) {
    int deletions = 0;
    TextureCache cache;
    auto* a = new CountedTexture(deletions);
    EXPECT_TRUE(cache.add(u"image/a.ltx", a));
    auto* duplicate = new CountedTexture(deletions);
    EXPECT_FALSE(cache.add(u"image/a.ltx", duplicate)) << "a present name refuses";
    // A refused texture stays with the caller, who has to delete it.
    delete duplicate;
    EXPECT_EQ(cache.get(u"image/a.ltx"), a);

    EXPECT_FALSE(cache.contains(u"image/b.ltx"));
    EXPECT_EQ(cache.find(u"image/b.ltx"), nullptr);
    EXPECT_FALSE(cache.contains(u"image/b.ltx")) << "find does not enter the name";
    EXPECT_EQ(cache.get(u"image/b.ltx"), nullptr);
    EXPECT_TRUE(cache.contains(u"image/b.ltx")) << "get enters an absent name with null";
    auto* b = new CountedTexture(deletions);
    EXPECT_FALSE(cache.add(u"image/b.ltx", b));
    delete b;
    EXPECT_EQ(deletions, 2);

    cache.clear();
    // The count of 3 is duplicate, b and now a; the null entry adds nothing.
    EXPECT_EQ(deletions, 3) << "clear deletes the real textures";
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_TRUE(cache.add(u"image/b.ltx", new CountedTexture(deletions)));
}
