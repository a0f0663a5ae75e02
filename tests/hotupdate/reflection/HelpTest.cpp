/*
 * Tests Help, the reflection helper that resolves type names, creates values and picks the fields
 * to serialise, against script types named Reflect.*. Most tests get a TypeInfo by name or from a
 * field declared in Reflect.Rules, pass it to a Help call, and inspect the result through the
 * script object inside the returned Value. Help keeps its domain and its known types in static
 * state. Some tests therefore remove the domain on purpose, to see what is still found without it.
 * The fixture's log capture tells a quiet miss from a reported one.
 */
#include "hotupdate/reflection/Help.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "hotupdate/reflection/RefType.h"
#include "platform/engine/Log.h"
#include "platform/script/Object.h"
#include "tests/hotupdate/reflection/ReflectionTestSupport.h"

namespace {

using qorm::IL::FieldInfo;
using qorm::IL::Help;
using qorm::IL::TypeInfo;

using Runtime::Value;
using ScriptObject = std::shared_ptr<Script::Object>;

class HelpTest : public ReflectionTest::Fixture {
protected:
    // Valid just for values that hold a script object; the two helpers below rely on it to call a
    // list's own accessors by name.
    static ScriptObject Object(const Value& value) { return value.Cast<ScriptObject>(); }
    static std::size_t Count(const Value& list) {
        return static_cast<std::size_t>(Object(list)->Invoke("get_Count", {}).Cast<std::int32_t>());
    }
    static Value Item(const Value& list, std::int32_t index) {
        Value args[] = {index};
        return Object(list)->Invoke("get_Item", args);
    }
};

TEST_F(HelpTest, AliasesAndFullNamesNameTheSameNativeTypes) {
    // With a domain present, System.Boolean names an interpreted type that differs from the alias,
    // as the next test shows. Removing the domain and running Init again leaves the native types,
    // so alias and full name agree.
    Help::SetDomain(nullptr);
    Help::Init();
    for (const auto& [alias, full] : {std::pair{"int", "System.Int32"},
                                      {"bool", "System.Boolean"},
                                      {"string", "System.String"},
                                      {"char", "System.Char"}}) {
        EXPECT_EQ(Help::GetType(alias), Help::GetType(full)) << alias;
        EXPECT_TRUE(Help::IsBaseType(Help::GetType(alias))) << alias;
    }
}

// The two names behave differently while a domain is set: System.Boolean gives the script's type,
// whereas System.Int32 stays native and equals its alias.
TEST_F(HelpTest, ScriptTypesWinOverNativeOnesButTheBaseTypes) {
    const TypeInfo boolean = Help::GetType("System.Boolean");
    ASSERT_TRUE(boolean.IsInterpreted());
    EXPECT_NE(boolean, Help::GetType("bool"));
    const TypeInfo int32 = Help::GetType("System.Int32");
    EXPECT_NE(int32.Native(), nullptr);
    EXPECT_EQ(int32, Help::GetType("int"));
}

TEST_F(HelpTest, NestedTypesAreFoundUnderBothSeparators) {
    const TypeInfo slash = Help::GetType("Reflect.Outer/Inner");
    ASSERT_TRUE(slash);
    EXPECT_EQ(slash, Help::GetType("Reflect.Outer+Inner"));
    // Whichever separator was used for the lookup, the reported full name has the plus sign.
    EXPECT_EQ(Help::GetTypeFullName(slash), "Reflect.Outer+Inner");
}

TEST_F(HelpTest, UnknownNamesLogAndResolvedOnesStay) {
    TypeInfo type;
    EXPECT_FALSE(Help::TryGetTypeByFullName("Reflect.Nothing", type));
    // TryGetTypeByFullName misses without logging, while GetType logs the same miss. This check
    // must come before the GetType call.
    EXPECT_EQ(log->Count(Engine::LogType::Error), 0u);
    EXPECT_FALSE(Help::GetType("Reflect.Nothing"));
    EXPECT_TRUE(log->Contains("type:Reflect.Nothing not find!"));

    // Known to the domain only, not listed: corlib's list interface.
    ASSERT_TRUE(Help::TryGetTypeByFullName("System.Collections.IList", type));
    // With no domain left to ask, just a result kept from the lookup above can answer.
    Help::SetDomain(nullptr);
    EXPECT_TRUE(Help::TryGetTypeByFullName("System.Collections.IList", type));
}

// Generic instances are made by the runtime, never listed: the first lookup resolves them, in either
// spelling, with arguments from the fixture as well as corlib, and they stay.
TEST_F(HelpTest, GenericInstancesResolveOnFirstLookupAndStay) {
    struct Case {
        const char* field;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"list",
         {"System.Collections.Generic.List`1[System.Int32]",
          "System.Collections.Generic.List`1<System.Int32>"}},
        {"unmarkedList", {"System.Collections.Generic.List`1[Reflect.Unmarked]"}},
        {"dictionary",
         {"System.Collections.Generic.Dictionary`2[System.String,System.Int32]",
          "System.Collections.Generic.Dictionary`2<System.String,System.Int32>"}},
    };
    for (const Case& c : cases) {
        // The field's declared type gives the expected name, so the test compares a lookup by text
        // with what the runtime itself built.
        const TypeInfo declared = Field("Reflect.Rules", c.field).FieldType();
        EXPECT_EQ(declared.FullName(), c.names.front()) << c.field;
        for (const std::string& name : c.names) {
            TypeInfo type;
            ASSERT_TRUE(Help::TryGetTypeByFullName(name, type)) << name;
            // The spelling with angle brackets also ends at a type whose full name has square
            // brackets.
            EXPECT_EQ(type.FullName(), declared.FullName()) << name;
            EXPECT_TRUE(Help::isListType(type) || Help::isDictionaryType(type)) << name;
        }
    }
    Help::SetDomain(nullptr);
    TypeInfo type;
    // The instance resolved earlier is still known without a domain, while a list of an unknown
    // element type is not found.
    EXPECT_TRUE(Help::TryGetTypeByFullName("System.Collections.Generic.List`1<System.Int32>", type));
    EXPECT_FALSE(Help::TryGetTypeByFullName("System.Collections.Generic.List`1[Reflect.Nothing]", type));
}

// The runtime's own types register when first asked for; the registry holds them whatever ran before.
TEST_F(HelpTest, InitWithoutADomainHoldsEveryNativeType) {
    Help::SetDomain(nullptr);
    Help::Init();
    for (const char* name : {"System.Object", "System.Void", "System.Type", "System.Boolean"}) {
        TypeInfo type;
        ASSERT_TRUE(Help::TryGetTypeByFullName(name, type)) << name;
        EXPECT_EQ(type.FullName(), name);
    }
    // Names that resolve must not leave an error in the log on the way.
    EXPECT_EQ(log->Count(Engine::LogType::Error), 0u);
}

// The attribute on the type itself, or on a base type of an interpreted one; abstract types carry
// it but are not listed.
TEST_F(HelpTest, CustomAttributesAreFoundUpTheBaseTypesAndListedForConcreteTypes) {
    const TypeInfo tagged = Help::GetType("Reflect.TaggedAttribute");
    ASSERT_TRUE(tagged);
    struct Case {
        const char* type;
        bool has;
    };
    for (const Case c : {Case{"Reflect.Tagged", true}, Case{"Reflect.TaggedChild", true},
                         Case{"Reflect.TaggedAbstract", true}, Case{"Reflect.TaggedAbstractChild", true},
                         Case{"Reflect.Rules", false}, Case{"System.String", false}}) {
        EXPECT_EQ(Help::HasCustomAttributes(Help::GetType(c.type), tagged), c.has) << c.type;
    }
    // An empty TypeInfo has no attributes and is no error.
    EXPECT_FALSE(Help::HasCustomAttributes(TypeInfo(), tagged));
    std::vector<std::string> names;
    for (const TypeInfo& type : Help::GetCustomAttributesType(tagged))
        names.push_back(type.FullName());
    // Sorted so that the test does not depend on the order in which types are listed.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Reflect.Tagged", "Reflect.TaggedAbstractChild",
                                               "Reflect.TaggedChild"}));
    EXPECT_EQ(log->Count(Engine::LogType::Error), 0u);
}

// What counts as empty depends on the type: an array of length 0, an empty string, 0 for int, and
// null for IShape and Shape. Holder is built through its parameterless constructor, which leaves
// "default" in `made`.
TEST_F(HelpTest, CreateMakesTheTypesEmptyValue) {
    const Runtime::Value array = Help::Create(Field("Reflect.Rules", "numbers").FieldType());
    EXPECT_EQ(array.Cast<std::shared_ptr<Script::Object>>()->ArrayLength(), 0u);
    EXPECT_EQ(Help::Create(Help::GetType("string")).Cast<std::string>(), "");
    EXPECT_EQ(Help::Create(Help::GetType("int")).Cast<std::int32_t>(), 0);
    EXPECT_TRUE(Help::Create(Help::GetType("Reflect.IShape")).IsNull());
    EXPECT_TRUE(Help::Create(Help::GetType("Reflect.Shape")).IsNull());
    const Runtime::Value holder = Help::Create(Help::GetType("Reflect.Holder"));
    EXPECT_EQ(holder.Cast<std::shared_ptr<Script::Object>>()->GetField("made").Cast<std::string>(),
              "default");
    // Without a parameterless constructor the result is null and an error line, not an exception.
    // The line carries the short type name, without the namespace.
    EXPECT_TRUE(Help::Create(Help::GetType("Reflect.NoDefault")).IsNull());
    EXPECT_TRUE(log->Contains("type:NoDefault not GetConstructor"));
}

// Holder's constructors leave their mark in the field `made`, so its text tells which one ran. A
// DerivedArg parent selects the constructor for its base class and leaves "base".
TEST_F(HelpTest, CreateInstaincePicksTheConstructorOfTheParentsBase) {
    const TypeInfo holder = Help::GetType("Reflect.Holder");
    const Runtime::Value parent = Help::Create(Help::GetType("Reflect.DerivedArg"));
    const Runtime::Value made = Help::CreateInstaince(holder, parent);
    EXPECT_EQ(made.Cast<std::shared_ptr<Script::Object>>()->GetField("made").Cast<std::string>(), "base");
    EXPECT_NE(Help::GetConstructor(holder, Help::GetType("Reflect.DerivedArg")), nullptr);

    // No constructor fits a string, so the parameterless one is used and the parent is dropped.
    const Runtime::Value fallback = Help::CreateInstaince(holder, std::string("unrelated"));
    EXPECT_EQ(fallback.Cast<std::shared_ptr<Script::Object>>()->GetField("made").Cast<std::string>(),
              "default");

    // With neither a parent nor a parameterless constructor nothing can be made: the result is
    // null, and the message differs from the one Create logs.
    EXPECT_TRUE(Help::CreateInstaince(Help::GetType("Reflect.NoDefault")).IsNull());
    EXPECT_TRUE(log->Contains("NoDefault: not find Constructor!"));
}

// Keeps the order Help returned, which the test on base class fields compares.
std::vector<std::string> Names(const std::vector<FieldInfo>& fields) {
    std::vector<std::string> names;
    for (const FieldInfo& field : fields) {
        names.push_back(field.Name());
    }
    return names;
}

// Each row stands for one rule, named beside it, and is looked up by name, so the order of the
// fields does not matter here. A new rule needs a field in Reflect.Rules and a row in this table.
TEST_F(HelpTest, SerialisableFieldsFollowTheRules) {
    const std::vector<std::string> names = Names(Help::GetSerializeField(Help::GetType("Reflect.Rules")));
    const struct {
        const char* field;
        bool taken;
    } cases[] = {
        {"shared", false},           // static
        {"handle", false},           // native-sized integer
        {"changed", false},          // delegate
        {"skipped", false},          // non-serialised
        {"hidden", false},           // non-public, unmarked
        {"kept", true},              // non-public, marked
        {"number", true},            // base type
        {"text", true},              // read-only counts too
        {"kind", true},              // enum
        {"shape", true},             // interface
        {"abstractShape", true},     // abstract
        {"marked", true},            // serialisable class
        {"unmarked", false},         // other class
        {"numbers", true},           // array of a base type
        {"list", true},              // list of a base type
        {"unmarkedList", true},      // the list class itself is marked serialisable
        {"markedList", true},        // list of a serialisable class
        {"dictionary", true},        // dictionary of base types
        {"handleOfKnown", true},     // handle without a name
        {"handleOfMissing", false},  // handle naming an unknown type
        {"handleOfMarked", true},    // handle naming a known type
    };
    for (const auto& c : cases) {
        // Compares presence with expectation in both directions, so a field taken by mistake fails
        // just as a missing one does.
        EXPECT_EQ(std::find(names.begin(), names.end(), c.field) != names.end(), c.taken) << c.field;
    }
    // A handle that names an unknown type is left out and also reported, with the class, the field
    // and the missing name.
    EXPECT_TRUE(log->Contains("class:Reflect.Rules field:handleOfMissing Reflect.Missing不存在此类型!"));
}

TEST_F(HelpTest, BaseClassFieldsComeFirst) {
    // Compares the whole vector, so the base class field has to come first and nothing else may
    // appear.
    EXPECT_EQ(Names(Help::GetSerializeField(Help::GetType("Reflect.Derived"))),
              (std::vector<std::string>{"baseField", "derivedField"}));
}

// The generic list interface carries its arity in its name, so a class derived from a list keeps
// its fields, as stored data expects.
TEST_F(HelpTest, ClassDerivedFromAListKeepsItsFields) {
    EXPECT_EQ(Names(Help::GetSerializeField(Help::GetType("Reflect.Numbers"))),
              std::vector<std::string>{"extra"});
    // An array type itself has no fields to serialise, unlike the class derived from a list.
    EXPECT_TRUE(Names(Help::GetSerializeField(Field("Reflect.Rules", "numbers").FieldType())).empty());
}

TEST_F(HelpTest, TypeQueries) {
    const TypeInfo rules = Help::GetType("Reflect.Rules");
    EXPECT_TRUE(Help::isListType(Field("Reflect.Rules", "list").FieldType()));
    EXPECT_FALSE(Help::isListType(Field("Reflect.Rules", "numbers").FieldType()));
    // isListType refuses an array, so code that accepts both has to ask IsArrayOrList.
    EXPECT_TRUE(Help::IsArrayOrList(Field("Reflect.Rules", "numbers").FieldType()));
    EXPECT_TRUE(Help::isDictionaryType(Field("Reflect.Rules", "dictionary").FieldType()));
    // The two lists differ just in their element: one of Reflect.Unmarked counts as a script type,
    // one of int does not.
    EXPECT_TRUE(Help::IsILType(Field("Reflect.Rules", "unmarkedList").FieldType()));
    EXPECT_FALSE(Help::IsILType(Field("Reflect.Rules", "list").FieldType()));
    EXPECT_EQ(Help::GetElementByList(Field("Reflect.Rules", "list").FieldType()), Help::GetType("int"));
    EXPECT_TRUE(Help::isType(Help::GetType("Reflect.Derived"), Help::GetType("Reflect.Base")));
    // A type is not isType of itself; the check holds for real descendants.
    EXPECT_FALSE(Help::isType(Help::GetType("Reflect.Base"), Help::GetType("Reflect.Base")));
    // Despite its name, the call searches downwards: it returns Reflect.Base itself together with
    // the types derived from it.
    const std::vector<TypeInfo> derived = Help::GetBaseType("Reflect.Base");
    std::vector<std::string> names;
    for (const TypeInfo& type : derived)
        names.push_back(type.FullName());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Reflect.Base", "Reflect.Derived", "Reflect.DerivedArg"}));
    EXPECT_EQ(Help::GetInstanceType(Help::Create(rules)), rules);
    // A native value has a type as well: a boxed int32 reports the same one as the alias.
    EXPECT_EQ(Help::GetInstanceType(std::int32_t{3}), Help::GetType("int"));
}

// New elements are made without their constructor, which would set "made".
TEST_F(HelpTest, DepthOneHoldsFreshObjectsOrZeros) {
    const TypeInfo holder = Help::GetType("Reflect.Holder");
    // The arguments are the element type, the depth and the count. At depth 1 the list holds
    // `count` elements and is typed as a list of System.Object, whatever the element type.
    const Value list = Help::CreateIList(holder, 1, 2);
    EXPECT_EQ(Object(list)->GetType().FullName(), "System.Collections.Generic.List`1[System.Object]");
    ASSERT_EQ(Count(list), 2u);
    EXPECT_EQ(Help::GetInstanceType(Item(list, 1)), holder);
    EXPECT_TRUE(Object(Item(list, 0))->GetField("made").IsNull());
    // Both elements must be objects of their own; one object stored twice would pass the checks
    // above.
    EXPECT_NE(Object(Item(list, 0))->Get(), Object(Item(list, 1))->Get());

    const Value array = Help::CreateArray(holder, 1, 3);
    ASSERT_EQ(Object(array)->ArrayLength(), 3u);
    EXPECT_EQ(Help::GetInstanceType(Object(array)->GetElement(2)), holder);
    EXPECT_TRUE(Object(Object(array)->GetElement(2))->GetField("made").IsNull());

    // Values of Kind are stored as plain int32, so the elements are 0 instead of objects and the
    // array type is System.Int32[].
    const TypeInfo kind = Help::GetType("Reflect.Kind");
    const Value zeros = Help::CreateIList(kind, 1, 2);
    ASSERT_EQ(Count(zeros), 2u);
    EXPECT_EQ(Item(zeros, 1).Cast<std::int32_t>(), 0);
    EXPECT_EQ(Object(Help::CreateArray(kind, 1, 4))->GetType().FullName(), "System.Int32[]");
    EXPECT_EQ(log->Count(Engine::LogType::Error), 0u);
}

// The count applies to the outermost level alone. Depth 3 with count 2 gives a list of two
// entries, each an empty list of depth 2.
TEST_F(HelpTest, DeeperLevelsHoldEmptyShallowerOnes) {
    const TypeInfo holder = Help::GetType("Reflect.Holder");
    const Value lists = Help::CreateIList(holder, 3, 2);
    EXPECT_EQ(
        Object(lists)->GetType().FullName(),
        "System.Collections.Generic.List`1[System.Collections.Generic.List`1[System.Collections.Generic."
        "List`1[System.Object]]]");
    ASSERT_EQ(Count(lists), 2u);
    EXPECT_EQ(Count(Item(lists, 1)), 0u);
    // The form without a type takes depth and count; 5 is the deepest level accepted, and a count
    // of 0 gives an empty list.
    EXPECT_EQ(Count(Help::CreateIList(5, 0)), 0u);

    // Depth 2 and count 2 give an Object[][] of two entries, and the inner Object[] has length 0.
    const Value arrays = Help::CreateArray(2, 2);
    EXPECT_EQ(Object(arrays)->GetType().FullName(), "System.Object[][]");
    const Value inner = Object(arrays)->GetElement(0);
    EXPECT_EQ(Object(inner)->GetType().FullName(), "System.Object[]");
    EXPECT_EQ(Object(inner)->ArrayLength(), 0u);
}

// A bad depth gives null and one error line, unlike a negative count, which throws. The rows sit
// just outside the range at 0 and 6, with -1 for negative depths.
TEST_F(HelpTest, DepthsOutsideOneToFiveLogAndGiveNull) {
    const TypeInfo holder = Help::GetType("Reflect.Holder");
    const struct {
        int depth;
        bool array;
        const char* line;
    } cases[] = {
        {6, false, "CreateList Object type arrayCount:6"},
        {0, false, "CreateList Object type arrayCount:0"},
        {6, true, "CreateArray Object type arrayCount:6"},
        {-1, true, "CreateArray Object type arrayCount:-1"},
    };
    for (const auto& c : cases) {
        // A capture per row, so that the count of one error covers this call alone.
        Engine::LogCapture capture;
        const Value made =
            c.array ? Help::CreateArray(holder, c.depth, 1) : Help::CreateIList(holder, c.depth, 1);
        EXPECT_TRUE(made.IsNull()) << c.line;
        EXPECT_EQ(capture->Count(Engine::LogType::Error), 1u) << c.line;
        EXPECT_TRUE(capture->Contains(c.line)) << c.line;
    }
}

// The count comes from stored data.
TEST_F(HelpTest, NegativeCountIsAnArgumentError) {
    const TypeInfo holder = Help::GetType("Reflect.Holder");
    EXPECT_THROW(Help::CreateIList(holder, 1, -1), Runtime::ArgumentOutOfRangeException);
    // In the form without a type the first number is the depth, so it is -3 that is refused here.
    EXPECT_THROW(Help::CreateArray(2, -3), Runtime::ArgumentOutOfRangeException);
}

// These overloads take a field and an element type, and are true when both the container and its
// element match. A list of Unmarked asked for Marked is false, and so is the plain int field
// `number` asked for int.
TEST_F(HelpTest, FieldFormsCompareTheDeclaredElement) {
    const TypeInfo unmarked = Help::GetType("Reflect.Unmarked");
    const TypeInfo int32 = Help::GetType("int");
    const struct {
        const char* field;
        TypeInfo element;
        bool list;
        bool array;
    } cases[] = {
        {"unmarkedList", unmarked, true, false},
        {"unmarkedList", Help::GetType("Reflect.Marked"), false, false},
        {"numbers", int32, false, true},  // the script runtime's int32, by name
        {"numbers", unmarked, false, false},
        {"number", int32, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Help::isListType(Field("Reflect.Rules", c.field), c.element), c.list) << c.field;
        EXPECT_EQ(Help::isArrayType(Field("Reflect.Rules", c.field), c.element), c.array) << c.field;
    }
    // The element can be read from the field directly, without going through FieldType().
    EXPECT_EQ(Help::GetElementByList(Field("Reflect.Rules", "unmarkedList")), unmarked);
}

}  // namespace
