// Every test binary runs headless: boxes are recorded, never shown, and the
// clock is fake unless a test installs another.
#include "tests/support/Headless.h"

#include <gtest/gtest.h>

namespace testsupport {

platform::RecordingMessageBox& boxes() {
    static platform::RecordingMessageBox recorder;
    return recorder;
}

} // namespace testsupport

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    platform::setMessageBoxBackend(&testsupport::boxes());
    return RUN_ALL_TESTS();
}
