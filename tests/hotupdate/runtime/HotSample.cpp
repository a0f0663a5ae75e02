/*
 * Gives the hotfix tests methods that can be replaced at run time. A method first looks at its
 * slot: if it is filled, the replacement gets the call and its answer is returned; if it is empty,
 * the native body runs and counts the run. A replacement can reach the body by calling the method
 * again, provided the slot is emptied meanwhile, or the call would come back to the replacement.
 */
#include "tests/hotupdate/runtime/HotSample.h"

#include "platform/runtime/Errors.h"

namespace HotTests {

Sample::Sample() {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

int Sample::Twice(int value) {
    if (hotfix_Twice) {
        return hotfix_Twice.Invoke<int>(this, value);
    }
    ++m_bodyRuns;
    // Noted during the run, because the slot may be filled again by the time a test can look.
    m_slotFilledInBody = static_cast<bool>(hotfix_Twice);
    return value * 2;
}

int Sample::Foo(int left, int right) {
    if (hotfix_Foo_2) {
        return hotfix_Foo_2.Invoke<int>(this, left, right);
    }
    ++m_bodyRuns;
    return left + right;
}

int Sample::Foo(const std::string& text) {
    if (hotfix_Foo_1) {
        return hotfix_Foo_1.Invoke<int>(this, text);
    }
    ++m_bodyRuns;
    return static_cast<int>(text.size());
}

int Sample::Foo(int value) {
    if (hotfix_Foo_0) {
        return hotfix_Foo_0.Invoke<int>(this, value);
    }
    ++m_bodyRuns;
    return value;
}

int Sample::Fail(int value) {
    if (hotfix_Fail) {
        return hotfix_Fail.Invoke<int>(this, value);
    }
    ++m_bodyRuns;
    // Has to be noted before the throw, which ends the body.
    m_slotFilledInBody = static_cast<bool>(hotfix_Fail);
    throw Runtime::InvalidOperationException("Fail " + std::to_string(value));
}

int Sample::Sum(int a, int b, int c) {
    if (hotfix_Sum) {
        return hotfix_Sum.Invoke<int>(this, a, b, c);
    }
    ++m_bodyRuns;
    if (a < 0) {
        throw Runtime::ArgumentException("negative");
    }
    return a + b + c;
}

int Sample::Square(int value) {
    if (hotfix_Square) {
        // A static method has no object to hand over, so the replacement gets the value alone.
        return hotfix_Square.Invoke<int>(value);
    }
    ++s_squareRuns;
    return value * value;
}

int Sample::Level_5() {
    if (hotfix_Level_5) {
        return hotfix_Level_5.Invoke<int>(this);
    }
    ++m_bodyRuns;
    return 5;
}

}  // namespace HotTests
