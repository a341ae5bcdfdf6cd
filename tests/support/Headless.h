#pragma once

#include "platform/dialog/RecordingMessageBox.h"

namespace testsupport {

// The recorder that every box of a test binary goes to.
platform::RecordingMessageBox& boxes();

} // namespace testsupport
