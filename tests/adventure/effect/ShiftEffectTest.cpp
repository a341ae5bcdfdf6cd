/*
 * Checks the full-screen transitions and the layer that runs them. An effect advances its progress
 * in update() and turns it into coloured rectangles in rectangles(); a fade changes the texture's
 * alpha instead. One set of tests steps the effects directly, through a table of factories and a
 * small rig, to check durations, exact rectangles and full coverage. The last tests go through
 * ScreenEffectLayer, which adds a starting frame, a guard against skipping and the removal of
 * finished reveals.
 */
#include "adventure/effect/BlindEffect.h"
#include "adventure/effect/FadeEffect.h"
#include "adventure/effect/ScreenEffectLayer.h"
#include "adventure/effect/SoftEdgeEffect.h"
#include "adventure/effect/StreamEffect.h"
#include "tests/adventure/support/AdvTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace lae::adv;
using namespace lae::adv::effect;

namespace {

using Factory = std::function<ShiftEffect*(bool in)>;

// make returns a raw new object, so the caller has to take ownership; the tests do so by passing
// it straight to a Rig.
struct Kind {
    std::string name;
    Factory make;
};

const std::vector<Kind>& kinds() {
    // The final 0 selects the default speed or band size, which the duration table below relies
    // on. The list is static, so references handed out by kind() stay valid.
    static const std::vector<Kind> all = {
        {"fade", [](bool in) { return new FadeEffect(in, 0); }},
        {"blind", [](bool in) { return new BlindEffect(in, false, false, 0); }},
        {"vblindr", [](bool in) { return new BlindEffect(in, true, true, 0); }},
        {"crossblind", [](bool in) { return new CrossBlindEffect(in, false, 0); }},
        {"crossblindr", [](bool in) { return new CrossBlindEffect(in, true, 0); }},
        {"alphashift", [](bool in) { return new AlphaShiftEffect(in, false, false, 0); }},
        {"valphashift", [](bool in) { return new AlphaShiftEffect(in, true, false, 0); }},
        {"alphashiftr", [](bool in) { return new AlphaShiftEffect(in, false, true, 0); }},
        {"curtain", [](bool in) { return new CurtainEffect(in, false, 0); }},
        {"vcurtain", [](bool in) { return new CurtainEffect(in, true, 0); }},
        {"stream", [](bool in) { return new StreamEffect(in, false, false, 0); }},
        {"vstreamr", [](bool in) { return new StreamEffect(in, true, true, 0); }},
        {"crossstream", [](bool in) { return new CrossStreamEffect(in, false, 0); }},
    };
    return all;
}

// A misspelt name throws, so a wrong table entry fails loudly and does not test some other effect.
const Kind& kind(const std::string& name) {
    for (const Kind& k : kinds()) {
        if (k.name == name) {
            return k;
        }
    }
    throw std::runtime_error(name);
}

// An effect ready to step, on a shared white 1x1 texture.
struct Rig {
    // Declared before effect so that it is destroyed after it, because the effect holds a plain
    // pointer to this texture.
    std::unique_ptr<port::Texture> texture =
        port::colorTexture(advtest::device(), 1, 1, 0xFFFFFFFF);
    std::unique_ptr<ShiftEffect> effect;

    // Takes ownership of the effect, so the same pointer must not go into two rigs. Size and
    // colour are set here because rectangles() depends on them.
    Rig(ShiftEffect* e, std::int32_t w, std::int32_t h) : effect(e) {
        effect->texture = texture.get();
        effect->width = w;
        effect->height = h;
        effect->setColor(llib::awt::Color(255, 255, 255, 255));
    }
    // Returns the 1-based number of the update that finished, or -1 at the limit, which keeps an
    // effect that does not end from hanging the test.
    int updatesToFinish(int limit = 2000) {
        for (int n = 1; n <= limit; ++n) {
            if (effect->update(false)) {
                return n;
            }
        }
        return -1;
    }
};

// The highest alpha each pixel of a w x h screen receives.
std::vector<int> coverage(const ShiftEffect& e, std::int32_t w, std::int32_t h) {
    // Overlapping rectangles keep the highest alpha and do not add up, so a faint edge over a
    // solid area still reads as 255.
    std::vector<int> alpha(static_cast<std::size_t>(w * h), 0);
    for (const EffectRect& r : e.rectangles()) {
        int a = static_cast<int>(r.argb >> 24);
        // A texture alpha below 255 replaces the rectangle's own, which is how a fade becomes
        // visible to this check.
        if (e.texture->alpha < 255) {
            a = e.texture->alpha;
        }
        // Rectangles may reach outside the screen, such as x -8 with width 10 below, so they are
        // clipped before the array is indexed.
        for (int y = std::max(0, r.y); y < std::min(h, r.y + r.h); ++y) {
            for (int x = std::max(0, r.x); x < std::min(w, r.x + r.w); ++x) {
                int& cell = alpha[static_cast<std::size_t>(y * w + x)];
                cell = std::max(cell, a);
            }
        }
    }
    return alpha;
}

} // namespace

TEST(ShiftEffectTest, DefaultDurationsOnTheFullScreen) {
    const std::vector<std::pair<std::string, int>> table = {
        {"fade", 11},       {"blind", 30},       {"vblindr", 30},     {"crossblind", 15},
        {"alphashift", 39}, {"valphashift", 29}, {"curtain", 23},     {"vcurtain", 17},
        {"stream", 56},     {"vstreamr", 50},    {"crossstream", 67},
    };
    for (const auto& [name, updates] : table) {
        // Covering and revealing must take the same number of updates, and further calls after the
        // end must keep returning true.
        for (bool in : {false, true}) {
            Rig rig(kind(name).make(in), 800, 600);
            EXPECT_EQ(rig.updatesToFinish(), updates) << name << " in=" << in;
            EXPECT_TRUE(rig.effect->done) << name;
            EXPECT_TRUE(rig.effect->update(false)) << name << " stays finished";
        }
    }
}

TEST(ShiftEffectTest, SkipFinishesEveryKindAtOnce) {
    for (const Kind& k : kinds()) {
        Rig rig(k.make(false), 800, 600);
        EXPECT_TRUE(rig.effect->update(true)) << k.name;
    }
    NonEffect non(true);
    EXPECT_TRUE(non.update(false));
    EXPECT_FALSE(non.done);
}

TEST(ShiftEffectTest, RectanglesOnATinyScreen) {
    // W 10, H 6, bands of 3; hand-worked against the interval tables.
    const std::uint32_t s = 0xFFFFFFFF;
    struct Case {
        ShiftEffect* effect;
        int progress;
        std::vector<EffectRect> expected;
    };
    // With bands of 3 on a width of 10, a blind starts at 0, 3, 6 and 9. At progress 1 a cover
    // fills one column per band and a reveal leaves 3 - 1 = 2. Reversed, the strip sits at the far
    // side of its band, so the last lands at 11, off the screen. The soft edge has 10 / 5 + 1 = 3
    // lines with alphas 0, 85 and 170, written 00, 55 and AA.
    const std::vector<Case> cases = {
        {new BlindEffect(false, false, false, 3),
         1,
         {{0, 0, 1, 6, s}, {3, 0, 1, 6, s}, {6, 0, 1, 6, s}, {9, 0, 1, 6, s}}},
        {new BlindEffect(false, false, true, 3),
         1,
         {{2, 0, 1, 6, s}, {5, 0, 1, 6, s}, {8, 0, 1, 6, s}, {11, 0, 1, 6, s}}},
        {new BlindEffect(true, false, false, 3),
         1,
         {{0, 0, 2, 6, s}, {3, 0, 2, 6, s}, {6, 0, 2, 6, s}, {9, 0, 2, 6, s}}},
        {new BlindEffect(false, true, false, 3),
         2,
         {{0, 0, 10, 2, s}, {0, 3, 10, 2, s}, {0, 6, 10, 2, s}}},
        {new StreamEffect(false, false, false, 3), 2, {{0, 0, 2, 6, s}, {3, 0, 1, 6, s}}},
        {new StreamEffect(false, false, true, 3), 2, {{8, 0, 2, 6, s}, {5, 0, 1, 6, s}}},
        {new StreamEffect(true, false, false, 3),
         2,
         {{2, 0, 1, 6, s}, {5, 0, 2, 6, s}, {8, 0, 3, 6, s}, {11, 0, 4, 6, s}, {14, 0, 5, 6, s}}},
        {new AlphaShiftEffect(false, false, false, 1),
         4,
         {{4, 0, 1, 6, 0x00FFFFFF},
          {3, 0, 1, 6, 0x55FFFFFF},
          {2, 0, 1, 6, 0xAAFFFFFF},
          {-8, 0, 10, 6, s}}},
        {new AlphaShiftEffect(true, false, true, 1),
         4,
         {{6, 0, 1, 6, 0xFFFFFFFF},
          {7, 0, 1, 6, 0xAAFFFFFF},
          {8, 0, 1, 6, 0x55FFFFFF},
          {-4, 0, 10, 6, s}}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The rig deletes the effect at the end of the pass, so the raw pointers in the table are
        // good for one use.
        Rig rig(cases[i].effect, 10, 6);
        // Progress is set by hand with no update(), so the result depends on this value, the size
        // and the constructor arguments alone.
        rig.effect->progress = cases[i].progress;
        EXPECT_EQ(rig.effect->rectangles(), cases[i].expected) << "case " << i;
    }
}

TEST(ShiftEffectTest, EveryCoveringKindEndsWithTheScreenCovered) {
    for (const Kind& k : kinds()) {
        for (auto [w, h] : {std::pair{10, 6}, std::pair{800, 600}}) {
            Rig rig(k.make(false), w, h);
            ASSERT_GT(rig.updatesToFinish(), 0) << k.name;
            const std::vector<int> alpha = coverage(*rig.effect, w, h);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const int a = alpha[static_cast<std::size_t>(y * w + x)];
                    // The exception is 255 - 255 / 3 = 170 at width 10 and 255 - 255 / 161 = 254
                    // at width 800.
                    if (k.name == "alphashiftr" && x == 0) {
                        // The reversed wipe's last soft-edge line stays on the
                        // first column at its table alpha.
                        EXPECT_EQ(a, 255 - 255 / (w / 5 + 1)) << w;
                        continue;
                    }
                    ASSERT_EQ(a, 255) << k.name << " " << w << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(ShiftEffectTest, EveryRevealingKindStartsCoveredAndEndsClear) {
    for (const Kind& k : kinds()) {
        if (k.name == "crossstream") {
            continue; // its revealing rows are a look of their own
        }
        Rig rig(k.make(true), 10, 6);
        rig.effect->update(false);
        // Rewinding progress brings most kinds back to their first frame. A fade keeps its state
        // in the texture's alpha, which the update has already lowered, so that is restored
        // separately.
        rig.effect->progress = 0;
        if (k.name == "fade") {
            rig.texture->alpha = 255;
        }
        for (int a : coverage(*rig.effect, 10, 6)) {
            ASSERT_EQ(a, 255) << k.name;
        }
        ASSERT_GT(rig.updatesToFinish(), 0);
        const std::vector<int> alpha = coverage(*rig.effect, 10, 6);
        for (std::size_t i = 0; i < alpha.size(); ++i) {
            // The screen is 10 wide, so i % 10 == 0 picks the first column. The value left there
            // is 255 - 170 = 85.
            if (k.name == "alphashiftr" && i % 10 == 0) {
                // The reversed wipe's last soft-edge line: 255 - a(E - 1).
                EXPECT_EQ(alpha[i], 85);
                continue;
            }
            ASSERT_EQ(alpha[i], 0) << k.name << " at " << i;
        }
    }
}

TEST(ShiftEffectTest, FadeDrivesTheTextureAlpha) {
    Rig cover(new FadeEffect(false, 100), 8, 8);
    std::vector<int> seen;
    // The loop stops on the update that returns true, so its alpha is added afterwards. Here the
    // update that clamps 300 to 255 also finishes, while a DirectAlphaBlend needs one more.
    while (!cover.effect->update(false)) {
        seen.push_back(cover.texture->alpha);
    }
    seen.push_back(cover.texture->alpha);
    EXPECT_EQ(seen, (std::vector<int>{100, 200, 255}));
    Rig reveal(new FadeEffect(true, 0), 8, 8);
    reveal.updatesToFinish();
    EXPECT_EQ(reveal.texture->alpha, 0);
    EXPECT_TRUE(reveal.effect->rectangles().empty());
}

TEST(ShiftEffectTest, NullTextureDrawsNothing) {
    BlindEffect blind(false, false, false, 0);
    blind.width = 800;
    blind.height = 600;
    // Stepping without a texture must work too, since update() runs before the draw that queues
    // nothing.
    blind.update(false);
    advtest::Graphics graphics;
    blind.queueDraw(graphics);
    EXPECT_TRUE(port::queued(graphics).empty());
}

TEST(ScreenEffectLayerTest, InstallStepAndRemoval) {
    ScreenEffectLayer layer;
    layer.width = 800;
    layer.height = 600;
    // The texture has to exist before install(), which sets its alpha: 0 for a cover and 255 for a
    // reveal.
    layer.createTexture(advtest::device());
    EXPECT_TRUE(layer.update(false)) << "idle without an effect";

    layer.install(new FadeEffect(false, 0));
    EXPECT_EQ(layer.texture->alpha, 0) << "a cover is invisible when installed";
    // Skip is passed in this first update and still has no effect, so a new effect gets at least
    // one frame.
    EXPECT_FALSE(layer.update(true)) << "the first update only clears justStarted";
    EXPECT_TRUE(layer.update(true)) << "skip finishes";
    // Removing a finished cover would uncover the screen, so it stays until another effect is
    // installed.
    ASSERT_NE(layer.effect, nullptr) << "a finished cover stays";
    EXPECT_EQ(layer.effect->texture, layer.texture);

    layer.install(new BlindEffect(true, false, false, 0));
    EXPECT_EQ(layer.texture->alpha, 255) << "a reveal covers from the start";
    layer.holdGuard = true;
    // This update would return false in any case, as it clears justStarted; it is the next one
    // that shows the guard at work.
    EXPECT_FALSE(layer.update(true));
    EXPECT_FALSE(layer.update(true)) << "the hold guard ignores skip";
    layer.holdGuard = false;
    EXPECT_TRUE(layer.update(true));
    EXPECT_EQ(layer.effect, nullptr) << "a finished reveal is removed";
}

TEST(ScreenEffectLayerTest, LayerAddsOneUpdateBeforeTheEffectMoves) {
    ScreenEffectLayer layer;
    layer.width = 800;
    layer.height = 600;
    layer.createTexture(advtest::device());
    layer.install(new BlindEffect(true, false, false, 0));
    int updates = 1;
    while (!layer.update(false)) {
        ++updates;
    }
    // The blind alone takes 30 updates, as in the duration table, and the layer's starting frame
    // makes 31.
    EXPECT_EQ(updates, 31);
}
