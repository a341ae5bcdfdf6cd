/*
 * Turns polled masks into push and release answers with auto-repeat. For a held button, advance
 * counts through the delay first and then through intervals; state only compares those counters,
 * so it describes the latest advance.
 */
#include "framework/input/ButtonRepeatState.h"

#include "framework/input/InputInterface.h"

namespace llib::dxt::event {

void ButtonRepeatState::advance(std::int32_t polled) {
    if ((polled & mask) == 0) {
        // wasDown is left alone here, so that state can still see the release edge.
        down = false;
        repeatCounter = delayCounter = repeatCount = 0;
        return;
    }
    if (mode != 4) {
        // Mode 0 stays at the full interval, so its counter passes 1 once per press. The other
        // modes start over: with interval 3 and no delay, mode 1 pushes on updates 3, 6 and 9.
        if (mode != 0 && repeatCounter == interval) {
            repeatCounter = 0;
        }
        if (delayCounter == delay) {
            if (interval > 0 && repeatCounter < interval) {
                ++repeatCounter;
            }
        } else if (delay > 0 && delayCounter < delay) {
            ++delayCounter;
        }
        if (repeatCount < limit && repeatCounter == interval) {
            ++repeatCount;
        }
    }
    wasDown = down;
    down = true;
}

std::int32_t ButtonRepeatState::state() {
    std::int32_t answer = BUTTON_NONE;
    if (down) {
        switch (mode) {
        case 0:
            if (repeatCounter == 1) {
                answer = BUTTON_PUSH;
            }
            break;
        case 1:
            if (repeatCounter == interval) {
                answer = BUTTON_PUSH;
            }
            break;
        case 2:
            if (delayCounter == 1 || repeatCounter == interval) {
                answer = BUTTON_PUSH;
            }
            break;
        case 3:
            // Once limit intervals have completed, repeatCount stays at limit and each further
            // held update is a push.
            if (repeatCount == limit || delayCounter == 1 || repeatCounter == interval) {
                answer = BUTTON_PUSH;
            }
            break;
        default:
            answer = BUTTON_PUSH;
            break;
        }
    }
    if (!down && mode == 4) {
        answer = BUTTON_RELEASE;
    }
    if (wasDown && !down) {
        answer = BUTTON_RELEASE;
        wasDown = false;
    }
    return answer;
}

} // namespace llib::dxt::event
