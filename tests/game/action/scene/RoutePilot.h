#pragma once

#include "game/action/enemy/MudManTypeS.h"
#include "game/action/map/Map.h"
#include "game/action/player/Player.h"
#include "game/action/scene/ActionScene.h"
#include "game/data/Setting.h"

#include <cstdint>
#include <string>
#include <vector>

namespace playtest {

// What the pilot went through in the stages.
struct PilotLog {
    std::vector<std::string> moves; // "stage:from>to" for every map change
    int gameOvers[2] = {0, 0};
    int liberations = 0;
    bool skillN = false;
    bool skillJN = false;
    std::vector<std::string> troubles; // a leg that met another map than planned
    bool operator==(const PilotLog&) const = default;
};

// Plays both sample stages the way a player does, with the buttons only:
// a planned route of legs (one per map visit: which exit or door to take,
// where to jump, where to fall for a game over), and on the way fights the
// enemies near it, soaks their spirits, liberates when the flower gauge is
// full, uses skills N and JN once they are unlocked, and beats the mud men
// with the attacks they leave open. It reads the stage only as a player sees
// it: positions, the mud man's posture, the gauges.
class RoutePilot {
public:
    explicit RoutePilot(const suiryo::Setting& setting);

    // Every frame of a stage scene: follows map changes and restarts, and
    // answers the buttons to hold (0 unless the stage is playing).
    std::int32_t frame(suiryo::action::ActionScene& scene, bool second);

    PilotLog log;

    enum class Kind { Walk, Jump, Exit, Door, Fall, Boss, Clear };
    struct Step {
        Kind kind;
        std::int32_t x = 0;   // Walk, Jump: where; Exit, Fall: 0
        std::int32_t dir = 0; // Jump, Exit, Fall: -1 left, 1 right
        bool fight = true;    // fights the enemies met on the way
        std::int32_t y = 0;   // Jump: Kaya's height where it starts
    };
    struct Leg {
        std::int32_t map;
        std::vector<Step> steps;
    };

private:
    std::int32_t play(suiryo::action::ActionScene& scene, bool second);
    std::int32_t step(suiryo::action::ActionScene& scene, bool second);
    std::int32_t fight(suiryo::action::ActionScene& scene, bool boss, bool second);
    std::int32_t fightMudMan(const suiryo::action::enemy::MudManTypeS& mm, bool canN, bool second);
    std::int32_t soak(suiryo::action::ActionScene& scene);
    std::int32_t heal(suiryo::action::ActionScene& scene);
    std::int32_t walkTo(std::int32_t x);
    bool gapAhead(std::int32_t dir) const;
    std::int32_t startJump(std::int32_t dir, bool attack, bool skill);
    std::int32_t jumping();
    std::int32_t tap(std::int32_t mask) const { return frameNo % 2 ? mask : 0; }
    void nextLeg(std::int32_t mapId, bool second);

    const suiryo::Setting& setting;
    std::vector<Leg> route[2];
    std::size_t leg = 0;
    std::size_t stepIndex = 0;
    bool started[2] = {false, false};
    std::int32_t lastMap = 0;
    std::int32_t lastFlags = 0;
    std::int32_t frameNo = 0;
    // The jump in progress: frames since it began, -1 none.
    std::int32_t jumpFrames = -1;
    std::int32_t jumpDir = 0;
    bool jumpAttack = false;
    bool jumpSkill = false;
    bool lowCuts = false;
    bool airborneSeen = false;
    bool wasLiberating = false;
    std::int32_t tracedLife = 0;
    bool falling = false;
    std::int32_t settleFrames = 0;
    const suiryo::action::map::Map* map = nullptr;
    // Walking that makes no headway (a step or wall): jump over it.
    std::int32_t lastX = 0;
    std::int32_t stuckFrames = 0;
    std::int32_t soakFrames = 0;
    const suiryo::action::player::Player* kaya = nullptr;
};

} // namespace playtest
