#pragma once

#include "framework/input/ButtonRepeatState.h"
#include "framework/input/InputInterface.h"

#include <map>

namespace llib::dxt::event {

// The repeat records of the 14 single-bit buttons, shared by both devices.
class InputRepeat : public InputInterface {
public:
    InputRepeat();

    // A mask without a record (0, several bits, a hand-edited value) is ignored.
    void configure(std::int32_t mask, std::int32_t mode, std::int32_t interval, std::int32_t delay,
                   std::int32_t limit) override;
    // BUTTON_NONE for a mask without a record.
    std::int32_t getState(std::int32_t mask) override;
    void update() override;

    const ButtonRepeatState* record(std::int32_t mask) const;

private:
    std::map<std::int32_t, ButtonRepeatState> records;
};

} // namespace llib::dxt::event
