#pragma once

#include <chrono>
#include <thread>

namespace Testing {

// Polls until `done()` holds; false after ten seconds, so a lost wake-up fails instead of hanging.
inline bool WaitFor(const auto& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace Testing
