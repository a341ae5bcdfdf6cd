#pragma once

#include "adventure/anz/ScriptAnalyzer.h"
#include "adventure/anz/StatementAnalyzer.h"
#include "adventure/cmp/ADVBackground.h"
#include "adventure/cmp/ADVCharaDisplay.h"
#include "adventure/cmp/ADVTalkArea.h"
#include "adventure/cmp/SentenceDisplay.h"
#include "adventure/effect/ScreenEffectLayer.h"
#include "adventure/port/GlyphSource.h"
#include "adventure/port/SoundSource.h"
#include "foundation/io/File.h"
#include "foundation/util/Queue.h"
#include "framework/cache/TextureCache.h"
#include "framework/scene/Scene.h"

#include <memory>

namespace lae::adv {

// Plays one story script: reads it once in create, then runs its statements
// in batches, each batch waiting until every component is idle, until the
// script ends, runs out or the player skips it.
class AdventureScene final : public llib::dxt::Scene {
public:
    AdventureScene(llib::dxt::SceneList* owner, const llib::LString& scriptPath);
    ~AdventureScene() override;

    void init() override;
    void registerButtons(llib::dxt::event::InputInterface*) override {}
    [[nodiscard]] bool create(platform::WindowHandle* window,
                              platform::gfx::Device* device) override;
    void update(llib::dxt::event::InputInterface* input) override;
    void draw(llib::dxt::DirectGraphics* graphics) override;
    // Safe before any create and twice in a row.
    void release() override;
    const char16_t* createLocation() const override { return u"AdventureScene::create()"; }

    // Runs one statement; true when the batch should stop here.
    bool runStatement(const llib::LString& text);

    // Replaces the owner's sound manager and the platform's fonts (tests).
    void setSoundSource(port::SoundSource* source) { soundOverride = source; }
    void setGlyphSource(port::GlyphSource* source) { glyphOverride = source; }

    bool ended = false;
    bool layerIdle = false;
    bool backgroundIdle = false;
    bool talkAreaIdle = false;
    bool sentenceIdle = false;
    bool charaIdle = false;
    llib::LString talkAreaPath = u"image/talk_area.ltx";
    llib::LString scriptText;
    llib::io::File scriptPath;
    anz::ScriptAnalyzer scriptAnalyzer;
    anz::StatementAnalyzer statementAnalyzer;
    std::unique_ptr<cmp::ADVBackground> advBackground;
    std::unique_ptr<cmp::ADVTalkArea> advTalkArea;
    std::unique_ptr<cmp::SentenceDisplay> sentenceDisplay;
    std::unique_ptr<effect::ScreenEffectLayer> effectLayer;
    std::unique_ptr<cmp::ADVCharaDisplay> charaDisplay;
    llib::util::Queue<llib::LString> statementQueue;
    llib::dxt::material::TextureCache faceCache;
    llib::dxt::material::TextureCache charaCache;
    llib::util::StringMap<llib::sound::ISound> seMap;
    llib::util::StringMap<llib::sound::ISound> bgmMap;

private:
    bool allIdle() const;
    void runBatch();
    void stepComponents(std::int32_t mask, bool skip);
    void buildComponents(platform::gfx::Device* device);
    void resetIdle(bool value);

    port::ManagerSoundSource managerSounds{nullptr};
    port::SoundSource* soundOverride = nullptr;
    std::unique_ptr<port::GlyphSource> fonts;
    port::GlyphSource* glyphOverride = nullptr;
};

} // namespace lae::adv
