#pragma once

#include "framework/input/InputInterface.h"

#include <memory>
#include <vector>

namespace llib::dxt::event {

// Chooses the one input device of the run (the first controller that can be
// set up, else the keyboard) and owns the input system and every device.
class DirectInputFactory final {
public:
    DirectInputFactory();
    // Deletes the devices in creation order, then the input system.
    ~DirectInputFactory();
    DirectInputFactory(const DirectInputFactory&) = delete;
    DirectInputFactory& operator=(const DirectInputFactory&) = delete;

    // The input system the devices are opened through; null when it could
    // not be created.
    void setDirectInput(std::unique_ptr<platform::InputSystem> system);
    platform::InputSystem* getDirectInput() const { return directInput.get(); }

    // The device, or null when none can be set up (always null without an
    // input system).
    InputInterface* createInputInterface(platform::WindowHandle window);

    bool reportMissingPad = false;

private:
    std::unique_ptr<platform::InputSystem> directInput;
    std::vector<std::unique_ptr<InputInterface>> devices;
};

} // namespace llib::dxt::event
