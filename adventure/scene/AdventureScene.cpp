/*
 * Drives a story script from loading to exit. create parses the script with the shared caches,
 * sound maps and statement queue, builds the display components and points the statement analyzer
 * at them. update then polls the buttons, runs a batch of queued statements whenever all five idle
 * flags are set, and advances the components, whose results become the new flags. draw and
 * update's stepping work on components that exist only between create and release.
 */
#include "adventure/scene/AdventureScene.h"

#include "adventure/port/FontGlyphSource.h"
#include "foundation/excp/Exception.h"
#include "foundation/util/LMessageBox.h"
#include "framework/graphics/DirectGraphics.h"
#include "framework/input/ButtonData.h"
#include "framework/input/InputInterface.h"
#include "framework/scene/SceneList.h"

namespace lae::adv {

using llib::LString;
using llib::dxt::event::ButtonData;

// Despite its name, scriptText holds the path, not the contents: create hands it to the script
// analyzer as the file to read.
AdventureScene::AdventureScene(llib::dxt::SceneList* owner, const LString& path)
    : Scene(owner), scriptText(path), scriptPath(path) {}

AdventureScene::~AdventureScene() {
    release();
}

void AdventureScene::resetIdle(bool value) {
    layerIdle = backgroundIdle = talkAreaIdle = sentenceIdle = charaIdle = value;
}

void AdventureScene::init() {
    ended = false;
    resetIdle(false);
    advBackground.reset();
    advTalkArea.reset();
    sentenceDisplay.reset();
    effectLayer.reset();
    charaDisplay.reset();
    statementAnalyzer.reset();
    // Lines left behind an "end" would otherwise run first on the next visit.
    statementQueue.clear();
}

bool AdventureScene::create(platform::WindowHandle*, platform::gfx::Device* device) {
    ButtonData::getInstance();
    SetSize(device);
    // Without an owner the manager is null, and managerSounds then answers null for each sound.
    managerSounds.manager = owner != nullptr ? owner->soundManager : nullptr;
    port::SoundSource* sounds = soundOverride != nullptr ? soundOverride : &managerSounds;

    scriptAnalyzer.device = device;
    scriptAnalyzer.soundManager = sounds;
    scriptAnalyzer.setFile(scriptText.toBuffer());
    scriptAnalyzer.faceCache = &faceCache;
    scriptAnalyzer.charaCache = &charaCache;
    scriptAnalyzer.seMap = &seMap;
    scriptAnalyzer.bgmMap = &bgmMap;
    scriptAnalyzer.statementQueue = &statementQueue;
    // A failure to read the script returns before any component is built, so draw finds no
    // background and does nothing.
    try {
        scriptAnalyzer.analyze();
    } catch (const llib::excp::IOException& e) {
        llib::util::LMessageBox::error(createLocation(), e.getMessage());
        return false;
    } catch (const llib::excp::FileNotFoundException& e) {
        llib::util::LMessageBox::error(createLocation(), e.getMessage());
        return false;
    }
    buildComponents(device);

    statementAnalyzer.device = device;
    statementAnalyzer.soundManager = sounds;
    statementAnalyzer.faceCache = &faceCache;
    statementAnalyzer.charaCache = &charaCache;
    statementAnalyzer.seMap = &seMap;
    statementAnalyzer.bgmMap = &bgmMap;
    // Plain pointers to the components just made, so this has to follow buildComponents; release
    // sets them back to null.
    statementAnalyzer.advBackground = advBackground.get();
    statementAnalyzer.advTalkArea = advTalkArea.get();
    statementAnalyzer.sentenceDisplay = sentenceDisplay.get();
    statementAnalyzer.effectLayer = effectLayer.get();
    statementAnalyzer.charaDisplay = charaDisplay.get();
    return true;
}

void AdventureScene::buildComponents(platform::gfx::Device* device) {
    advBackground = std::make_unique<cmp::ADVBackground>();
    advTalkArea = std::make_unique<cmp::ADVTalkArea>();
    advTalkArea->loadPicture(device, talkAreaPath);
    advTalkArea->x = 0;
    // Leaves about two thirds of the window on screen, less 10 pixels: with a screen height of 480
    // and a cell height of 150, y is 480 - 100 + 10 = 390, and the lowest 60 pixels fall below the
    // edge.
    advTalkArea->y = screenHeight - (2 * advTalkArea->picture->cellHeight) / 3 + 10;
    // Made at most once: release leaves fonts alone, so a later create uses the same source again.
    if (glyphOverride == nullptr && fonts == nullptr) {
        fonts = std::make_unique<port::FontGlyphSource>();
    }
    port::GlyphSource& glyphs = glyphOverride != nullptr ? *glyphOverride : *fonts;
    sentenceDisplay = std::make_unique<cmp::SentenceDisplay>(device, advTalkArea.get(), glyphs);
    effectLayer = std::make_unique<effect::ScreenEffectLayer>();
    effectLayer->createTexture(device);
    charaDisplay = std::make_unique<cmp::ADVCharaDisplay>();
    for (cmp::ADVComponent* c : std::initializer_list<cmp::ADVComponent*>{
             advBackground.get(), advTalkArea.get(), sentenceDisplay.get(), charaDisplay.get()}) {
        c->screenWidth = screenWidth;
        c->screenHeight = screenHeight;
    }
    effectLayer->width = screenWidth;
    effectLayer->height = screenHeight;
    // The same buttons 1 and 2 that update reads as advance and fast; the text box tests them
    // itself in the mask it is given.
    sentenceDisplay->advanceMask = ButtonData::get(1);
    sentenceDisplay->fastMask = ButtonData::get(2);
}

bool AdventureScene::runStatement(const LString& text) {
    statementAnalyzer.statement = text;
    statementAnalyzer.analyze();
    ended = statementAnalyzer.endFlag;
    // A link skip outranks a break: the batch goes on to the next statement even when breakFlag is
    // set.
    return statementAnalyzer.linkSkip ? false : statementAnalyzer.breakFlag;
}

bool AdventureScene::allIdle() const {
    return layerIdle && backgroundIdle && talkAreaIdle && sentenceIdle && charaIdle;
}

// The queue must not be empty on entry, since the first pop comes before the test; update checks
// this. The flags are cleared per statement, so the next batch has to wait for the components to
// report idle again.
void AdventureScene::runBatch() {
    bool stop = false;
    do {
        const LString statement = statementQueue.pop();
        resetIdle(false);
        stop = runStatement(statement);
    } while (!stop && !statementQueue.empty());
}

void AdventureScene::stepComponents(std::int32_t mask, bool skip) {
    backgroundIdle = advBackground->update(skip);
    talkAreaIdle = advTalkArea->update();
    charaIdle = charaDisplay->update(skip);
    layerIdle = effectLayer->update(skip);
    // Text advances only once the window, effects and characters are at rest. Until then
    // sentenceIdle keeps its last value, which is false after a batch, so the next batch cannot
    // start before the text has had its turn.
    if (talkAreaIdle && layerIdle && charaIdle) {
        sentenceIdle = sentenceDisplay->update(mask);
    }
    // "shifteffect" and "charamove" hide the window while a text still waits.
    if (layerIdle && charaIdle && !sentenceIdle && talkAreaIdle &&
        advTalkArea->state == cmp::ADVTalkArea::kShown) {
        advTalkArea->visible = true;
    }
    // A finished character effect is marked for removal only when everything is idle, so it stays
    // in place while other components are still moving.
    if (allIdle()) {
        for (auto& entry : charaDisplay->entries) {
            if (entry->effect != nullptr && entry->effect->done) {
                entry->removeEffect = true;
            }
        }
    }
}

void AdventureScene::update(llib::dxt::event::InputInterface* input) {
    const std::int32_t mask = input != nullptr ? input->poll() : 0;
    const std::int32_t advance = ButtonData::get(1);
    const std::int32_t fast = ButtonData::get(2);
    const std::int32_t skipMask = ButtonData::get(3);
    try {
        // The guard is lifted when nothing, or the fast button alone, is held; fast together with
        // another button leaves it as it is.
        if (mask == 0 || mask == fast) {
            effectLayer->holdGuard = false;
        }
        const bool skip = (mask & (advance | fast | skipMask)) != 0;
        if ((mask & skipMask) != 0) {
            statementQueue.clear(); // the rest of the story is dropped
        }
        // Clearing the queue above makes this test fail in the same frame, so a skipped story sets
        // the exit code at once without another component step.
        if (!ended && !statementQueue.empty()) {
            if (allIdle()) {
                runBatch();
            }
            stepComponents(mask, skip);
        } else {
            exitCode = 2;
        }
    } catch (const llib::excp::Exception& e) {
        llib::util::LMessageBox::error(u"AdventureScene::update()内の例外", e.getMessage());
    }
}

void AdventureScene::draw(llib::dxt::DirectGraphics* graphics) {
    // The background stands for the whole set here, as release drops the components together.
    if (graphics == nullptr || advBackground == nullptr) {
        return;
    }
    if (advBackground->visible) {
        advBackground->draw(*graphics);
    }
    // Reset after the background, so that the characters, window and text are drawn uncentred
    // whatever was set before.
    graphics->centred = false;
    for (cmp::ADVComponent* c : std::initializer_list<cmp::ADVComponent*>{
             charaDisplay.get(), advTalkArea.get(), sentenceDisplay.get()}) {
        if (c->visible) {
            c->draw(*graphics);
        }
    }
    // Queued after the components and ahead of the flush, which has to stay last to take in this
    // frame's sprites.
    if (effectLayer->effect != nullptr) {
        effectLayer->effect->queueDraw(*graphics);
    }
    graphics->flushSprites();
}

void AdventureScene::release() {
    // Components first: the text box refers to the talk window.
    sentenceDisplay.reset();
    advBackground.reset();
    advTalkArea.reset();
    effectLayer.reset();
    charaDisplay.reset();
    statementAnalyzer.advBackground = nullptr;
    statementAnalyzer.advTalkArea = nullptr;
    statementAnalyzer.sentenceDisplay = nullptr;
    statementAnalyzer.effectLayer = nullptr;
    statementAnalyzer.charaDisplay = nullptr;
    // The sound manager owns the sounds; the caches own their pictures.
    seMap.clear();
    bgmMap.clear();
    faceCache.clear();
    charaCache.clear();
}

} // namespace lae::adv
