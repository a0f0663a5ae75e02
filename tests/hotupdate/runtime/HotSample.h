#pragma once

#include <string>

#include "hotupdate/hook/HookSlot.h"

namespace HotTests {

// A hookable class whose replacements the fixture assembly installs. Each body counts its runs and
// notes whether its slot was filled while it ran.
class Sample {
public:
    Sample();

    int Twice(int value);
    // Declared out of overload order: Foo(int) is 0, Foo(string) 1, Foo(int, int) 2.
    int Foo(int left, int right);
    int Foo(const std::string& text);
    int Foo(int value);
    // Its body throws.
    int Fail(int value);
    int Sum(int a, int b, int c);
    static int Square(int value);
    // A name ending in "_" and digits, which reads as an overload number.
    int Level_5();

    int BodyRuns() const { return m_bodyRuns; }
    bool SlotFilledInBody() const { return m_slotFilledInBody; }
    static int SquareRuns() { return s_squareRuns; }
    static void ResetCounts() { s_squareRuns = 0; }

private:
    TAVRIX_HOOKABLE(Sample, "HotTests.Sample");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(Twice);
    TAVRIX_HOTFIX_OVERLOAD(Foo, 0, int(int));
    TAVRIX_HOTFIX_OVERLOAD(Foo, 1, int(const std::string&));
    TAVRIX_HOTFIX_OVERLOAD(Foo, 2, int(int, int));
    TAVRIX_HOTFIX(Fail);
    TAVRIX_HOTFIX(Sum);
    TAVRIX_HOTFIX(Square);
    TAVRIX_HOTFIX(Level_5);

    int m_bodyRuns = 0;
    bool m_slotFilledInBody = false;
    static inline int s_squareRuns = 0;
};

}  // namespace HotTests
