#pragma once

#include <cstdint>

#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/Behaviour.h"

// A component for trying out the math library's random generator from the editor.
class Test : public Engine::Behaviour {
public:
    // The seed; never changed, so every call draws the same numbers.
    std::uint32_t start = 0;

    // Draws from the seed and logs an integer in [0, 5).
    void TestMethod();

protected:
    void Awake() override;

private:
    // A script component's constructor has no slot.
    TAVRIX_HOOKABLE(Test, "Test");
    TAVRIX_HOTFIX(TestMethod);
    TAVRIX_HOTFIX(Awake);
};
