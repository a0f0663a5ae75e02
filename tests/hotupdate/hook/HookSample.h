#pragma once

#include <cstdint>
#include <string>

#include "hotupdate/hook/CallableMethod.h"
#include "hotupdate/hook/HookSlot.h"
#include "tests/hotupdate/hook/HookTesting.h"

namespace HookTests {

enum class Mode : std::int32_t { Idle = 0, Busy = 1 };
TAVRIX_NATIVE_TYPE(Mode, "HookTests.Mode");

// A hookable class with every kind of declaration; its code lives in its own source file.
class HookSample {
public:
    HookSample();
    explicit HookSample(int start);
    virtual ~HookSample() = default;

    int Add(int value);
    int Add(int left, int right);
    std::string Describe(int value) const;
    std::string Describe(const std::string& text) const;
    bool TryTake(int key, int& value);
    void Bump(int& counter);
    Mode GetMode() const;
    // Takes the list form of the bridge.
    bool FindValue(int key, int& value);
    int Count() const;
    void SetCount(int value);
    static int Twice(int value);
    // Called by no test: its slot exists before any call.
    void Clear();
    // Stands for an explicit interface implementation.
    void Reset();

    int BodyRuns() const { return m_bodyRuns; }

private:
    TAVRIX_HOOKABLE(HookSample, "HookTests.HookSample");
    TAVRIX_HOTFIX_CTOR_OVERLOAD(0);
    TAVRIX_HOTFIX_CTOR_OVERLOAD(1, int);
    TAVRIX_HOTFIX_OVERLOAD(Add, 0, int(int));
    TAVRIX_HOTFIX_OVERLOAD(Add, 1, int(int, int));
    TAVRIX_HOTFIX_OVERLOAD(Describe, 0, std::string(int) const);
    TAVRIX_HOTFIX_OVERLOAD(Describe, 1, std::string(const std::string&) const);
    TAVRIX_HOTFIX(TryTake);
    TAVRIX_HOTFIX(Bump);
    TAVRIX_HOTFIX(GetMode);
    TAVRIX_HOTFIX(FindValue);
    TAVRIX_HOTFIX_GET(Count);
    TAVRIX_HOTFIX_SET(Count);
    TAVRIX_HOTFIX(Twice);
    TAVRIX_HOTFIX(Clear);
    TAVRIX_HOTFIX_NAMED(IResettable_Reset, "HookTests.IResettable.Reset", &HookSample::Reset);

    int m_count = 0;
    int m_bodyRuns = 0;
};

// Its Add overloads continue the numbering of the inherited ones.
class HookSampleChild : public HookSample {
public:
    int Add(int a, int b, int c);

private:
    TAVRIX_HOOKABLE(HookSampleChild, "HookTests.HookSampleChild", HookSample);
    TAVRIX_HOTFIX_OVERLOAD(Add, 2, int(int, int, int));
};

// A scoped replacement of one of the sample's slots.
class Replacement : public HookTesting::ScopedReplacement {
public:
    Replacement(std::string_view slotName, IL::CallableMethod::Body body,
                std::string_view typeName = "HookTests.HookSample")
        : ScopedReplacement(typeName, slotName, std::move(body)) {}
};

}  // namespace HookTests
