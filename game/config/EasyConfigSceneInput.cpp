// The configuration screen's per-frame choices: the menu, the screen-mode
// switch, the volumes and the key assignment.
#include "framework/component/SelectComponent.h"
#include "framework/component/SelectGroup.h"
#include "framework/input/InputInterface.h"
#include "framework/scene/SceneList.h"
#include "framework/window/DXFrame.h"
#include "game/config/EasyConfigScene.h"
#include "game/data/Setting.h"
#include "sound/ISound.h"
#include "sound/SoundManager.h"

#include <algorithm>

namespace suiryo::config {

namespace {

constexpr std::int32_t kLeft = 4, kRight = 8;
constexpr std::int32_t kVerticalMoves = 1 | 2;
constexpr std::int32_t kVolumeStep = 5;
constexpr std::int32_t kFirstButton = 16;
constexpr std::int32_t kLastButton = 8192;
constexpr std::int32_t kPreviousScene = 3;

enum Entry : std::int32_t { kScreenMode, kMusic, kEffect, kKeys, kReturn };

bool isDirection(std::int32_t m) {
    return m == 1 || m == 2 || m == 4 || m == 8;
}

} // namespace

std::int32_t& EasyConfigScene::settingMask(Action action) const {
    switch (action) {
    case kAttack:
        return setting->attack;
    case kJump:
        return setting->jump;
    case kSkill:
        return setting->skill;
    case kSoak:
        return setting->soak;
    case kLiberate:
        return setting->liberate;
    default:
        return setting->pause;
    }
}

std::int32_t EasyConfigScene::actionMask(Action action) const {
    return assigning ? pendingMasks[static_cast<std::size_t>(action)] : settingMask(action);
}

void EasyConfigScene::playStartSound() {
    if (startSound) {
        (void)startSound->play(false);
    }
}

bool EasyConfigScene::stepMenu(llib::dxt::event::InputInterface* input, std::int32_t m) {
    if (waitRelease) {
        if (m != 0) {
            return false;
        }
        waitRelease = false;
    }
    (void)menu->update(m);
    if ((m & kVerticalMoves) != 0) {
        screenChoice->setIndex(setting->fullScreen ? 1 : 0);
    }
    const std::int32_t entry = menu->index;
    if (entry == kScreenMode) {
        stepScreenMode(m);
    } else if (entry == kMusic) {
        stepVolume(input, setting->bgmVolume, true);
    } else if (entry == kEffect) {
        stepVolume(input, setting->seVolume, false);
    } else if (entry == kKeys && (m & decideMask) != 0) {
        startAssignment();
    } else if (entry == static_cast<std::int32_t>(menu->components.size()) - 1 &&
               (m & decideMask) != 0) {
        exitCode = kPreviousScene;
        return true;
    }
    return false;
}

// The switch resets the device, which releases and re-creates this scene
// (its groups included) before applyScreenMode returns. A switch that fails
// leaves the window in window mode; the setting and the choice follow the
// mode actually reached, so a failed switch is not saved as full screen.
void EasyConfigScene::stepScreenMode(std::int32_t m) {
    if (!screenChoice->update(m)) {
        return;
    }
    setting->fullScreen = screenChoice->index == 1;
    llib::dxt::DXFrame* frame = owner->frame;
    if (frame == nullptr || frame->fullScreenMode == setting->fullScreen) {
        return;
    }
    frame->toggleFullScreen(); // invert, apply, hide the cursor
    setting->fullScreen = frame->isFullScreenMode();
    if (screenChoice) {
        screenChoice->setIndex(setting->fullScreen ? 1 : 0);
    }
}

void EasyConfigScene::stepVolume(llib::dxt::event::InputInterface* input, std::int32_t& volume,
                                 bool music) {
    using llib::dxt::event::BUTTON_PUSH;
    std::int32_t changed = volume;
    if (input->getState(kLeft) == BUTTON_PUSH) {
        changed = std::max(volume - kVolumeStep, 0);
    } else if (input->getState(kRight) == BUTTON_PUSH) {
        changed = std::min(volume + kVolumeStep, 100);
    }
    if (changed == volume) {
        return;
    }
    volume = changed;
    llib::sound::SoundManager* sounds = owner->soundManager;
    if (music) {
        if (sounds) {
            sounds->setBGMVolume(volume);
        }
        return;
    }
    if (sounds) {
        sounds->setSEVolume(volume);
    }
    // A sample of the new loudness.
    if (startSound) {
        (void)startSound->stop();
        (void)startSound->play(false);
    }
}

void EasyConfigScene::startAssignment() {
    playStartSound();
    labels[kAttack]->selected = true;
    mode = kAssigning | kFadingIn;
    pendingMasks.fill(0);
    assigning = true;
    setAlpha(0, 255);
    waitRelease = true;
}

void EasyConfigScene::commitAssignment() {
    for (auto& label : labels) {
        label->selected = false;
    }
    for (std::int32_t a = 0; a < kActionCount; ++a) {
        settingMask(static_cast<Action>(a)) = pendingMasks[static_cast<std::size_t>(a)];
    }
    assigning = false;
    setting->applyKeys();
    playStartSound();
}

// Each press gives the next action its button; the buttons must all be let
// go between presses. Two buttons at once or a direction assign nothing.
bool EasyConfigScene::assignKey(std::int32_t m) {
    if (m == 0 || m == -1 || (m & (m - 1)) != 0 || isDirection(m)) {
        waitRelease = false;
        return false;
    }
    if (waitRelease) {
        return false;
    }
    for (std::int32_t a = kPause; a >= kAttack; --a) {
        if (!labels[static_cast<std::size_t>(a)]->selected) {
            continue;
        }
        const auto action = static_cast<Action>(a);
        pendingMasks[static_cast<std::size_t>(a)] = m;
        if (action != kAttack) {
            resolveDuplicate(action, m);
        }
        waitRelease = true;
        if (action == kPause) {
            return true;
        }
        labels[static_cast<std::size_t>(a + 1)]->selected = true;
        return false;
    }
    return false;
}

void EasyConfigScene::resolveDuplicate(Action action, std::int32_t m) {
    for (std::int32_t b = kAttack; b < kActionCount; ++b) {
        if (b == action || pendingMasks[static_cast<std::size_t>(b)] != m) {
            continue;
        }
        // The lowest button held by none of the six other masks (the other
        // five actions and help); with every button taken it keeps m.
        for (std::int32_t c = kFirstButton; c <= kLastButton; c <<= 1) {
            bool taken = setting->help == c;
            for (std::int32_t o = kAttack; o < kActionCount && !taken; ++o) {
                taken = o != b && pendingMasks[static_cast<std::size_t>(o)] == c;
            }
            if (!taken) {
                pendingMasks[static_cast<std::size_t>(b)] = c;
                break;
            }
        }
    }
}

} // namespace suiryo::config
