#pragma once

#include "adventure/port/Graphics.h"
#include "adventure/port/SoundSource.h"
#include "foundation/util/StringMap.h"
#include "framework/cache/TextureCache.h"

namespace lae::adv::anz {

// Base of the script reader and the statement executor: references to the
// scene's shared resources, set and owned by the scene.
class Analyzer {
public:
    Analyzer() = default;
    Analyzer(const Analyzer&) = delete;
    Analyzer& operator=(const Analyzer&) = delete;
    virtual ~Analyzer() = default;

    virtual void analyze() = 0;

    port::Device* device = nullptr;
    port::SoundSource* soundManager = nullptr;
    llib::dxt::material::TextureCache* faceCache = nullptr;
    llib::dxt::material::TextureCache* charaCache = nullptr;
    // The sounds belong to the sound manager.
    llib::util::StringMap<llib::sound::ISound>* seMap = nullptr;
    llib::util::StringMap<llib::sound::ISound>* bgmMap = nullptr;
};

} // namespace lae::adv::anz
