#pragma once

#include <cstdint>

// One frame of a flipbook that counts its slices from 0 to `length`: a new slice once the timer has
// reached the interval; past the last one a looping flipbook shows slice 0 for one frame (its timer not
// reduced) and counts on from `wrapIndex`, another stays on its last slice while the count goes on.
inline void AdvanceFlipbook(int32_t& index, float& timer, float& slice, bool loop, int32_t length,
                            float interval, int32_t wrapIndex, float deltaTime) {
    if (timer >= interval) {
        ++index;
        if (index < length) {
            slice = float(index);
            timer -= interval;
        } else if (loop) {
            index = wrapIndex;
            slice = 0.0f;
        }
    }
    timer += deltaTime;
}
