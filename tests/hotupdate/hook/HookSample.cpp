/*
 * Every function here first tests its own hotfix slot: a filled slot takes the call, with the
 * instance in front except for the static Twice, and an empty one lets the C++ body run.
 * Constructors differ, since their members are already initialised when the slot is invoked. The
 * bodies share m_count, which Add and GetMode read directly, so replacing Count() does not change
 * what those two work with. Two Add overloads and TryTake also raise m_bodyRuns, which lets a test
 * tell a body from a replacement.
 */
#include "tests/hotupdate/hook/HookSample.h"

#include <stdexcept>

namespace HookTests {

HookSample::HookSample() {
    if (hotfix_ctor_0) {
        hotfix_ctor_0.Invoke<void>(this);
    }
}

HookSample::HookSample(int start) : m_count(start) {
    if (hotfix_ctor_1) {
        hotfix_ctor_1.Invoke<void>(this, start);
    }
}

int HookSample::Add(int value) {
    if (hotfix_Add_0) {
        return hotfix_Add_0.Invoke<int>(this, value);
    }
    ++m_bodyRuns;
    return m_count += value;
}

int HookSample::Add(int left, int right) {
    if (hotfix_Add_1) {
        return hotfix_Add_1.Invoke<int>(this, left, right);
    }
    ++m_bodyRuns;
    return m_count += left + right;
}

std::string HookSample::Describe(int value) const {
    if (hotfix_Describe_0) {
        return hotfix_Describe_0.Invoke<std::string>(this, value);
    }
    return "number " + std::to_string(value);
}

std::string HookSample::Describe(const std::string& text) const {
    if (hotfix_Describe_1) {
        return hotfix_Describe_1.Invoke<std::string>(this, text);
    }
    return "text " + text;
}

// The body writes the out value even when it reports failure: key 4 gives 40 and true, key -1
// gives -10 and false.
bool HookSample::TryTake(int key, int& value) {
    if (hotfix_TryTake) {
        return hotfix_TryTake.Invoke<bool>(this, key, IL::Out(value));
    }
    ++m_bodyRuns;
    value = key * 10;
    return key >= 0;
}

void HookSample::Bump(int& counter) {
    if (hotfix_Bump) {
        return hotfix_Bump.Invoke<void>(this, IL::Ref(counter));
    }
    ++counter;
}

Mode HookSample::GetMode() const {
    if (hotfix_GetMode) {
        return hotfix_GetMode.Invoke<Mode>(this);
    }
    return m_count > 0 ? Mode::Busy : Mode::Idle;
}

bool HookSample::FindValue(int key, int& value) {
    if (hotfix_FindValue) {
        // The steps depend on their order: the session opens, the instance and key go in, the call
        // runs, the out value is read back, and ending the session comes last because it also
        // hands over the result.
        const auto bridge = hotfix_FindValue.Bridge();
        bridge->InvokeSessionStart();
        bridge->InParam(this);
        bridge->InParam(key);
        bridge->Invoke(2);
        bridge->OutParam(1, value);
        return bridge->InvokeSessionEndWithResult<bool>();
    }
    value = key;
    return true;
}

int HookSample::Count() const {
    if (hotfix_get_Count) {
        return hotfix_get_Count.Invoke<int>(this);
    }
    return m_count;
}

void HookSample::SetCount(int value) {
    if (hotfix_set_Count) {
        return hotfix_set_Count.Invoke<void>(this, value);
    }
    m_count = value;
}

int HookSample::Twice(int value) {
    if (hotfix_Twice) {
        return hotfix_Twice.Invoke<int>(value);
    }
    return value * 2;
}

void HookSample::Clear() {
    if (hotfix_Clear) {
        return hotfix_Clear.Invoke<void>(this);
    }
    m_count = 0;
}

void HookSample::Reset() {
    if (hotfix_IResettable_Reset) {
        return hotfix_IResettable_Reset.Invoke<void>(this);
    }
    m_count = 0;
}

int HookSampleChild::Add(int a, int b, int c) {
    if (hotfix_Add_2) {
        return hotfix_Add_2.Invoke<int>(this, a, b, c);
    }
    // Goes through the two-argument overload and so through its slot too: Add(1, 2, 3) becomes
    // Add(3, 3), which a replacement of hotfix_Add_1 would answer.
    return HookSample::Add(a + b, c);
}

}  // namespace HookTests
