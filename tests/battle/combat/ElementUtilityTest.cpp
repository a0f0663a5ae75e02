/*
 * Checks the per-element lookups (counter relations, property kinds, colours, linkage keys and
 * record fields) against expected values written out by hand. The tests share no state, so they
 * can run in any order. Most of them walk a local table in a loop and print the element, kind or
 * message on failure, which identifies the row. The numeric values of the elements matter as well:
 * Water is 1, Fire 2, Storm 3, Light 4 and Dark 5, and both the linkage keys and the field checks
 * depend on them.
 */
#include "battle/combat/ElementUtility.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/combat/ElementExtensions.h"
#include "platform/runtime/Errors.h"

namespace {

using E = EElementType;
using P = EPropertyType;
using A = EPropertyAddType;

// Water, Fire and Storm form a ring in which each counters the next, and Storm counters Water
// again; Light and Dark counter each other, so for them both lookups give the same answer.
TEST(ElementUtilityTest, CounterCircleAndPropertyKindsOfEveryElement) {
    const struct {
        E element, counters, counteredBy;
        P damage, power, resist;
        A addDamage, addPower, addResist;
    } cases[] = {
        {E::Water, E::Fire, E::Storm, P::ElementDamage_Water, P::ElementPower_Water, P::ElementResist_Water,
         A::ElementDamage_Water, A::ElementPower_Water, A::ElementResist_Water},
        {E::Fire, E::Storm, E::Water, P::ElementDamage_Fire, P::ElementPower_Fire, P::ElementResist_Fire,
         A::ElementDamage_Fire, A::ElementPower_Fire, A::ElementResist_Fire},
        {E::Storm, E::Water, E::Fire, P::ElementDamage_Storm, P::ElementPower_Storm, P::ElementResist_Storm,
         A::ElementDamage_Storm, A::ElementPower_Storm, A::ElementResist_Storm},
        {E::Light, E::Dark, E::Dark, P::ElementDamage_Light, P::ElementPower_Light, P::ElementResist_Light,
         A::ElementDamage_Light, A::ElementPower_Light, A::ElementResist_Light},
        {E::Dark, E::Light, E::Light, P::ElementDamage_Dark, P::ElementPower_Dark, P::ElementResist_Dark,
         A::ElementDamage_Dark, A::ElementPower_Dark, A::ElementResist_Dark},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.element));
        // The two names are easy to swap: the first lookup gives the element that this one
        // counters, the second the element that counters it. They undo each other: Water gives
        // Fire, and the second lookup on Fire gives Water.
        EXPECT_EQ(ElementUtility::GetCounterElement(c.element), c.counters);
        EXPECT_EQ(ElementUtility::GetCounteredElement(c.element), c.counteredBy);
        EXPECT_EQ(ElementUtility::GetPropertyType_Damage(c.element), c.damage);
        EXPECT_EQ(ElementUtility::GetPropertyType_Power(c.element), c.power);
        EXPECT_EQ(ElementUtility::GetPropertyType_Resist(c.element), c.resist);
        EXPECT_EQ(ElementUtility::GetPropertyAddType_Damage(c.element), c.addDamage);
        EXPECT_EQ(ElementUtility::GetPropertyAddType_Power(c.element), c.addPower);
        EXPECT_EQ(ElementUtility::GetPropertyAddType_Resist(c.element), c.addResist);
        // The kind numbered one above an element's fixed damage is its percentage damage, so it
        // must lead back to the same element. Inserting an enumerator between the two breaks this.
        for (A kind : {c.addDamage, A(int(c.addDamage) + 1), c.addPower, c.addResist}) {
            EXPECT_EQ(ElementUtility::GetElementType(kind), c.element) << int(kind);
        }
    }
}

TEST(ElementUtilityTest, ColourTablesOfEveryElement) {
    const struct {
        E element;
        float color[3], effect[3], text[3];
    } cases[] = {
        {E::Water, {0.29f, 0.73f, 0.91f}, {0, 0.5f, 1}, {0.45f, 0.669f, 1}},
        {E::Fire, {0.86f, 0.44f, 0.35f}, {1, 0, 0}, {1, 0.353f, 0.298f}},
        {E::Storm, {0.82f, 0.66f, 0.44f}, {0, 0.7f, 0}, {0.298f, 1, 0.766f}},
        {E::Light, {0.89f, 0.84f, 0.31f}, {1, 0.5f, 0}, {1, 0.86f, 0.298f}},
        {E::Dark, {0.77f, 0.42f, 0.84f}, {0.5f, 0, 1}, {0.645f, 0.298f, 1}},
    };
    // Compares exactly, without a tolerance, so the tables must hold these very literals. Alpha is
    // not listed in the rows because it has to be 1 for each colour.
    const auto expect = [](Ecs::Math::float4 got, const float(&want)[3]) {
        EXPECT_EQ(got.x, want[0]);
        EXPECT_EQ(got.y, want[1]);
        EXPECT_EQ(got.z, want[2]);
        EXPECT_EQ(got.w, 1.0f);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.element));
        expect(ElementUtility::GetColor(c.element), c.color);
        expect(ElementUtility::GetEffectColor(c.element), c.effect);
        expect(ElementUtility::GetTextColor(c.element), c.text);
        // The Try form must agree with the throwing form for a valid element.
        Ecs::Math::float4 text;
        EXPECT_TRUE(ElementUtility::TryGetTextColor(c.element, text));
        expect(text, c.text);
    }
}

TEST(ElementUtilityTest, ElementsOutsideOneToFiveRaiseOutsideJobsAndFallBackInside) {
    // The message shows the enumerator's name where the value has one, as for COUNT, and the bare
    // number otherwise, as for 0 and 200.
    const struct {
        E element;
        const char* message;
    } cases[] = {{E(0), "未知参数: 0"}, {E::COUNT, "未知参数: __COUNT__"}, {E(200), "未知参数: 200"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Wrapped as callables so that one try block can demand the same exception and text from
        // each lookup.
        const std::function<void()> calls[] = {
            [&] { ElementUtility::GetCounterElement(c.element); },
            [&] { ElementUtility::GetCounteredElement(c.element); },
            [&] { ElementUtility::GetPropertyAddType_Damage(c.element); },
            [&] { ElementUtility::GetTextColor(c.element); },
            [&] { ElementExtensions::GetDamage(c.element, Property{}); },
        };
        for (const auto& call : calls) {
            try {
                call();
                // Reached only when the call returned normally. It records a failure without
                // throwing, so the catch below cannot hide it.
                ADD_FAILURE() << "no error";
            } catch (const Runtime::ArgumentException& error) {
                EXPECT_STREQ(error.what(), c.message);
            }
        }
        // On failure the output is still written, so a caller that ignores the result gets a
        // usable colour.
        Ecs::Math::float4 text;
        EXPECT_FALSE(ElementUtility::TryGetTextColor(c.element, text));
        EXPECT_EQ(text, Ecs::Math::float4(1.0f, 1.0f, 1.0f, 1.0f));  // neutral white
    }
    // Kind 44 counts as element damage in the next test, yet it belongs to no single element. A
    // true IsElementDamageType is therefore no guarantee that GetElementType will accept the kind.
    for (A kind : {A::ElementDamage, A::AttackDamage, A(44), A(23)}) {
        EXPECT_THROW(ElementUtility::GetElementType(kind), Runtime::ArgumentException) << int(kind);
    }
    // The loop above already requires this kind to throw, so only the text is checked here; its
    // wording differs from the one for unknown elements.
    try {
        ElementUtility::GetElementType(A::ElementDamage);
    } catch (const Runtime::ArgumentException& error) {
        EXPECT_STREQ(error.what(), "无效参数: ElementDamage");
    }
}

TEST(ElementUtilityTest, LinkageKeysAndDamageKindTests) {
    // element x 100 + domain x 10 + trigger.
    const struct {
        E element;
        EDomainType domain;
        ELinkageTriggerType trigger;
        int key;
    } keys[] = {{E::Fire, EDomainType::Ring, ELinkageTriggerType::Slash, 223},
                {E::Dark, EDomainType::Magic, ELinkageTriggerType::Through, 532},
                {E::Water, EDomainType::Area, ELinkageTriggerType::Burst, 111},
                {E::Dark, EDomainType::Magic, ELinkageTriggerType::Slash, 533}};
    // For example, Fire, Ring and Slash give 2 x 100 + 2 x 10 + 3 = 223.
    for (const auto& c : keys) {
        EXPECT_EQ(ElementUtility::GetElementLinkageType(c.element, c.domain, c.trigger), c.key);
    }
    // The rows sit on the edges of the ranges. From 24 to 33 the tested even kinds are fixed and
    // the odd ones percentages, while 44 and 45 are element damage of neither sort, so `any` is
    // not simply fixed or percent.
    const struct {
        int kind;
        bool any, fixed, percent;
    } adds[] = {{23, false, false, false}, {24, true, true, false},  {25, true, false, true},
                {32, true, true, false},   {33, true, false, true},  {34, false, false, false},
                {44, true, false, false},  {45, true, false, false}, {46, false, false, false}};
    for (const auto& c : adds) {
        EXPECT_EQ(ElementUtility::IsElementDamageType(A(c.kind)), c.any) << c.kind;
        EXPECT_EQ(ElementUtility::IsElementDamageType_Fix(A(c.kind)), c.fixed) << c.kind;
        EXPECT_EQ(ElementUtility::IsElementDamageType_Percent(A(c.kind)), c.percent) << c.kind;
    }
    // The cast to P selects the overload for property types, whose numbering is separate: 25 is an
    // element's damage here, but a percentage kind among the add types above.
    for (int kind : {20, 21, 25, 26}) {
        EXPECT_EQ(ElementUtility::IsElementDamageType(P(kind)), kind >= 21 && kind <= 25) << kind;
    }
}

TEST(ElementExtensionsTest, EachElementNamesItsOwnFieldInEveryRecord) {
    Property property;
    PropertyAdd add;
    BuffProperty buff;
    const E elements[] = {E::Water, E::Fire, E::Storm, E::Light, E::Dark};
    // Factors of 1, 10 and 100 keep damage, power and resist apart, so a reference to the wrong
    // field leaves a recognisable number: Light's power is 10 x 4 = 40, Dark's resist 100 x 5 =
    // 500.
    for (E e : elements) {
        const float v = float(int(e));
        ElementExtensions::GetDamageRef(e, property) = v;
        ElementExtensions::GetPowerRef(e, property) = 10 * v;
        ElementExtensions::GetResistRef(e, property) = 100 * v;
        ElementExtensions::GetDamageRef(e, add) = v;
        ElementExtensions::GetResistRef(e, add) = 100 * v;
        ElementExtensions::GetPowerRef(e, buff) = 10 * v;
    }
    EXPECT_EQ(property.elementDamage_Storm, 3.0f);
    EXPECT_EQ(property.elementPower_Light, 40.0f);
    EXPECT_EQ(property.elementResist_Dark, 500.0f);
    EXPECT_EQ(add.elementDamage_Fire, 2.0f);
    EXPECT_EQ(add.elementDamage_FirePercent, 0.0f);  // the fixed kind, not the percentage
    EXPECT_EQ(add.elementResist_Water, 100.0f);
    EXPECT_EQ(buff.elementPower_Dark, 50.0f);
    // Reading starts only after all elements are written; if two of them shared a field, the later
    // write would show up here under the earlier element.
    for (E e : elements) {
        EXPECT_EQ(ElementExtensions::GetDamage(e, property), float(int(e)));
        EXPECT_EQ(ElementExtensions::GetPower(e, buff), 10.0f * float(int(e)));
    }
}

}  // namespace
