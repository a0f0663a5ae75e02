#include "foundation/Test.h"

#include "platform/engine/Log.h"
#include "platform/runtime/Format.h"

namespace {

// The math library's 32-bit xorshift step.
std::uint32_t Step(std::uint32_t x) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

}  // namespace

void Test::TestMethod() {
    if (hotfix_TestMethod) {
        return hotfix_TestMethod.Invoke<void>(this);
    }
    // The first two draws make a random direction that nothing reads; only the third is shown.
    const std::uint32_t x3 = Step(Step(Step(start)));
    const auto n = static_cast<std::uint32_t>((static_cast<std::uint64_t>(x3) * 5) >> 32);
    Engine::Debug::Log(Runtime::ToString(n));
}

void Test::Awake() {
    if (hotfix_Awake) {
        return hotfix_Awake.Invoke<void>(this);
    }
}
