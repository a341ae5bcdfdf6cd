#pragma once

// The whole program over the headless platform (testsupport::HeadlessGame)
// in a scratch directory that sees the generated sample content, so that
// its settings and progress files go there and every run starts as a first
// run. The benchmarks that time or weigh real scenes drive it there.
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempDir.h"

#include <cstdint>

namespace suiryo::action {
class ActionScene;
}

namespace bench {

class ContentGame {
public:
    // The software device unless a benchmark hands in its own factory
    // (kept by the caller).
    explicit ContentGame(platform::gfx::DeviceFactory* devices = nullptr);

    testsupport::HeadlessGame& game() { return game_; }
    suiryo::Application& app() { return game_.app(); }

    // One pass of the frame loop with the buttons of `mask` held for every
    // poll of it; false once the loop has ended.
    [[nodiscard]] bool frame(std::int32_t mask = 0);
    // `count` frames with nothing held; false when the loop ended first.
    [[nodiscard]] bool frames(int count);

    // Start-up, then frames until the title menu has faded in; false when
    // it did not get there.
    [[nodiscard]] bool toTitle();
    // From the title: start chosen, the prologue skipped, frames until
    // stage 1 plays; null when it did not get there.
    suiryo::action::ActionScene* toStage();

private:
    // A scratch directory, the working directory while it lives, that
    // links the content areas; made before the program that reads them.
    class ContentDir final : public testsupport::TempDir {
    public:
        ContentDir();
    };

    ContentDir dir_;
    testsupport::HeadlessGame game_;
};

} // namespace bench
