#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hotupdate/hook/CallableMethod.h"
#include "hotupdate/hook/DelegateBridge.h"
#include "hotupdate/hook/HookSlot.h"

// What every hookable class's tests share: finding slots by name and filling one for a scope.
namespace HookTesting {

// Installs a C++ replacement into one slot and empties the slot again when the scope ends, even when
// the case fails or throws, so no later test runs a stale replacement.
class ScopedReplacement {
public:
    ScopedReplacement(std::string_view type, std::string_view slot, IL::CallableMethod::Body body)
        : m_slot(IL::HookSlot::Find(type, slot)) {
        if (!m_slot) {
            throw std::invalid_argument("no slot " + std::string(type) + " " + std::string(slot));
        }
        m_slot->SetBridge(
            std::make_shared<IL::DelegateBridge>(std::make_shared<IL::CallableMethod>(std::move(body))));
    }
    ~ScopedReplacement() { m_slot->SetBridge(nullptr); }
    ScopedReplacement(const ScopedReplacement&) = delete;
    ScopedReplacement& operator=(const ScopedReplacement&) = delete;

    IL::HookSlot& Slot() const { return *m_slot; }

private:
    IL::HookSlot* m_slot;
};

// One slot as the runtime must find it: declaring type, slot name, method name (unchecked when null)
// and signature key.
struct SlotCase {
    const char* type;
    const char* slot;
    const char* method;
    const char* key;
};

// Each slot is found by its exact names, describes its method and is empty.
inline void ExpectSlotsFiled(std::span<const SlotCase> cases) {
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.slot);
        const IL::HookSlot* slot = IL::HookSlot::Find(c.type, c.slot);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->Name(), c.slot);
        EXPECT_EQ(slot->DeclaringType().FullName(), c.type);
        if (c.method) {
            EXPECT_EQ(slot->Method().Name(), c.method);
        }
        EXPECT_EQ(slot->Method().GetKey(), c.key);
        EXPECT_FALSE(*slot);
    }
}

// None of these (type, slot) names is a slot.
inline void ExpectNoSlots(std::span<const std::pair<const char*, const char*>> misses) {
    for (const auto& [type, slot] : misses) {
        EXPECT_EQ(IL::HookSlot::Find(type, slot), nullptr) << type << " " << slot;
    }
}

// What a replacement saw and what it answers; `during` runs inside the replacement, and `Remove`
// empties the slot early so a case can check that the body runs again.
struct Recorded {
    std::vector<Runtime::Value> args;
    int calls = 0;
    Runtime::Value result;
    std::function<void()> during;
    std::function<void()> Remove;
};

// One hooked method: `run` calls it with the slot filled by a recording replacement and checks the
// outcome.
struct ReplacementCase {
    const char* what;
    const char* type;
    const char* slot;
    std::function<void(Recorded&)> run;
};

// Each case's replacement runs exactly once instead of the body, and its slot is empty afterwards.
inline void ExpectReplacementsRun(std::span<const ReplacementCase> cases) {
    for (const ReplacementCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " (" << c.type << " " << c.slot << ")");
        Recorded recorded;
        std::optional<ScopedReplacement> installed;
        installed.emplace(c.type, c.slot, [&recorded](std::span<Runtime::Value> args) {
            ++recorded.calls;
            recorded.args.assign(args.begin(), args.end());
            if (recorded.during) {
                recorded.during();
            }
            return recorded.result;
        });
        const IL::HookSlot& slot = installed->Slot();
        recorded.Remove = [&installed] { installed.reset(); };
        c.run(recorded);
        installed.reset();
        EXPECT_EQ(recorded.calls, 1);
        EXPECT_FALSE(slot);
    }
}

}  // namespace HookTesting
