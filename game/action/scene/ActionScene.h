#pragma once

#include "foundation/string/LString.h"
#include "framework/awt/Color.h"
#include "framework/scene/Scene.h"

#include <cstdint>
#include <memory>

namespace llib::dxt::material {
class Texture;
class TextureCache;
} // namespace llib::dxt::material

namespace llib::sound {
class ISound;
}

namespace lae::adv::effect {
class ScreenEffectLayer;
class ShiftEffect;
} // namespace lae::adv::effect

namespace suiryo {
class Setting;
}

namespace suiryo::action {

namespace data {
class PlayerData;
}
namespace manager {
class ObjectManager;
struct ViewPort;
} // namespace manager
namespace stage {
class StageData;
}
namespace hud {
class AlphaParts;
class ComboDisplay;
class FlowerGauge;
class GaugeDisplay;
class LifeGauge;
class SkillBackground;
class SkillGauge;
class SkillNameBanner;
class TalkDisplay;
} // namespace hud
namespace pause {
class PauseScreen;
}

struct SceneLink;

// The scene that plays one action stage: it builds the stage, its objects,
// the head-up display and the pause screen, fades the stage in, shows the
// mission and start pictures, runs the objects and the map transitions each
// frame, and ends with the clear picture or restarts at the checkpoint after
// a game over. The stages differ only in what the subclasses give.
class ActionScene : public llib::dxt::Scene {
public:
    // Scene state bits of `flags`.
    static constexpr std::int32_t FADING_IN = 0x1;
    static constexpr std::int32_t PLAYING = 0x2;
    static constexpr std::int32_t ENDING = 0x4;
    static constexpr std::int32_t SHIFTING = 0x10;
    static constexpr std::int32_t PAUSED = 0x20;
    static constexpr std::int32_t REVEALING = 0x40;
    static constexpr std::int32_t COVERING = 0x80;

    ActionScene(llib::dxt::SceneList* owner, Setting* setting, data::PlayerData* playerData,
                const llib::LString& stageListPath);
    ~ActionScene() override;

    void init() override;
    void registerButtons(llib::dxt::event::InputInterface* input) override;
    // False after the error box "ActionScene::create()" when a file is
    // missing: the stage cannot be played without it.
    [[nodiscard]] bool create(platform::WindowHandle* window,
                              platform::gfx::Device* device) override;
    void update(llib::dxt::event::InputInterface* input) override;
    void draw(llib::dxt::DirectGraphics* graphics) override;
    void release() override;
    const char16_t* createLocation() const override { return u"ActionScene::create()"; }
    const char16_t* outOfMemoryText() const override {
        return u"メモリが足りないため、ステージを読み込めませんでした。";
    }

    // Installs a map transition's cover or reveal effect in the effect layer,
    // which takes it over.
    void startScreenEffect(lae::adv::effect::ShiftEffect* effect);
    void togglePause();
    // The game-over restart at the stage's checkpoint.
    void restartStage();

    // The stage with its checkpoint, for the scene's screen size.
    virtual std::unique_ptr<stage::StageData> createStage() = 0;
    virtual bool isCleared() { return false; }
    virtual llib::LString missionImage() = 0;
    virtual llib::LString startImage() { return u"image/start.ltx"; }
    virtual llib::LString bgmName() = 0;

    std::int32_t fadeCounter = 0;
    std::int32_t flags = FADING_IN | PLAYING;
    llib::LString stageListPath;
    bool fillScreen = false;
    llib::awt::Color fillColor;
    std::unique_ptr<llib::dxt::material::Texture> blackTexture;
    std::unique_ptr<llib::dxt::material::TextureCache> textureCache;
    std::unique_ptr<manager::ViewPort> viewPort;
    std::unique_ptr<manager::ObjectManager> objectManager;
    Setting* setting;
    data::PlayerData* playerData;
    std::unique_ptr<stage::StageData> stage;
    std::unique_ptr<SceneLink> sceneLink;
    std::unique_ptr<lae::adv::effect::ScreenEffectLayer> effectLayer;
    std::unique_ptr<hud::TalkDisplay> talkDisplay;
    std::unique_ptr<hud::LifeGauge> lifeGauge;
    std::unique_ptr<hud::SkillGauge> skillGauge;
    std::unique_ptr<hud::FlowerGauge> flowerGauge;
    std::unique_ptr<hud::GaugeDisplay> gaugeDisplay;
    std::unique_ptr<hud::ComboDisplay> comboDisplay;
    std::unique_ptr<pause::PauseScreen> pauseScreen;
    std::unique_ptr<hud::SkillNameBanner> skillNameBanner;
    std::unique_ptr<hud::SkillBackground> skillBackground;
    std::unique_ptr<hud::AlphaParts> missionParts;
    std::unique_ptr<hud::AlphaParts> startParts;
    std::unique_ptr<hud::AlphaParts> clearParts;
    std::unique_ptr<llib::dxt::material::Texture> pauseTexture;
    llib::sound::ISound* bgm = nullptr;

private:
    void build(platform::gfx::Device* device);
    void buildParts();
    void loadParts(platform::gfx::Device* device);
    void loadStage(platform::gfx::Device* device);
    void createGauges(platform::gfx::Device* device);
    void createPauseScreen(platform::gfx::Device* device);
    void startMusic();
    // The player at the checkpoint: life 100, facing right, camera on it.
    void placePlayer();

    void step(llib::dxt::event::InputInterface* input);
    // False when the frame ends after this step.
    bool stepPlaying(llib::dxt::event::InputInterface* input);
    bool playStep(llib::dxt::event::InputInterface* input);
    void stepStartPictures();
    void stepHud();
    void stepFadeIn();
    void stepEnding();

    void drawStage(llib::dxt::DirectGraphics* graphics);
    void drawFullScreen(llib::dxt::DirectGraphics* graphics, std::uint32_t colour);
};

} // namespace suiryo::action
