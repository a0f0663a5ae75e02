/*
 * Compares what reflection reports about the fixture's types with tables of expected values:
 * kinds, base types, signatures, fields, attributes and enum constants. Named types are found
 * through the domain, while array, by-reference and generic types are taken from the signatures
 * and fields that mention them. Several tests rely on declaration order and compare lists index by
 * index, so reordering members in the fixture assembly changes their results.
 */
#include "platform/script/Type.h"

#include <gtest/gtest.h>

#include "platform/script/Method.h"
#include "platform/script/Object.h"
#include "tests/platform/script/ScriptTestSupport.h"

namespace {

class TypeTest : public ::testing::Test {
protected:
    Script::Type Find(const char* name) const { return *m_domain->FindType(name); }
    // Returns the first method of that name in declaration order and ignores the parameters. For
    // an overloaded name, such as the three constructors of Fixture.Square, that is the first one
    // declared.
    Script::Method MethodOf(const char* type, const char* name) const {
        for (const Script::Method& method : Find(type).Methods()) {
            if (method.Name() == name) {
                return method;
            }
        }
        // Thrown instead of returning something empty, so that a name missing from the fixture
        // fails the test with that name in the message.
        throw std::runtime_error(std::string("no method ") + name);
    }

    std::unique_ptr<Script::Domain> m_domain = ScriptTest::FixtureDomain();
};

TEST_F(TypeTest, KindTestsAndBaseTypes) {
    const struct {
        const char* name;
        bool isEnum, isInterface, isValueType, isAbstract, isDelegate;
        const char* base;
    } cases[] = {
        {"Fixture.Colour", true, false, true, false, false, "System.Enum"},
        {"Fixture.IShape", false, true, false, true, false, nullptr},
        {"Fixture.Shape", false, false, false, true, false, "System.Object"},
        {"Fixture.Square", false, false, false, false, false, "Fixture.Shape"},
        {"Fixture.Point", false, false, true, false, false, "System.ValueType"},
        {"Fixture.Outer/Inner/Deepest", false, false, true, false, false, "System.ValueType"},
        {"Fixture.Combine", false, false, false, false, true, "System.MulticastDelegate"},
        {"System.Object", false, false, false, false, false, nullptr},
    };
    // Some rows are less obvious: an interface also counts as abstract, an enum also counts as a
    // value type, and both interfaces and System.Object have no base type.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Script::Type type = Find(c.name);
        EXPECT_EQ(type.IsEnum(), c.isEnum);
        EXPECT_EQ(type.IsInterface(), c.isInterface);
        EXPECT_EQ(type.IsValueType(), c.isValueType);
        EXPECT_EQ(type.IsAbstract(), c.isAbstract);
        EXPECT_EQ(type.IsDelegate(), c.isDelegate);
        EXPECT_FALSE(type.IsArray());
        const auto base = type.BaseType();
        // Stops the test on a mismatch, so the comparison below is never made against a null
        // expected name.
        ASSERT_EQ(base.has_value(), c.base != nullptr);
        if (base) {
            EXPECT_EQ(base->FullName(), c.base);
        }
    }
    // For a nested type, Name() gives the innermost part alone, while the namespace is the one of
    // the outermost type.
    EXPECT_EQ(Find("Fixture.Outer/Inner").Name(), "Inner");
    EXPECT_EQ(Find("Fixture.Outer/Inner").Namespace(), "Fixture");
}

TEST_F(TypeTest, ArraysByReferenceAndGenericTypes) {
    const Script::Type array = MethodOf("Fixture.Calls", "Numbers").ReturnType();
    EXPECT_EQ(array.FullName(), "System.Int32[]");
    EXPECT_TRUE(array.IsArray());
    EXPECT_EQ(array.ElementType()->FullName(), "System.Int32");

    const Script::Type byRef = MethodOf("Fixture.Calls", "Swap").ParameterTypes()[0];
    EXPECT_EQ(byRef.FullName(), "System.Int32&");
    EXPECT_TRUE(byRef.IsByRef());
    // The reference is not a value type, although the System.Int32 it refers to is one.
    EXPECT_FALSE(byRef.IsValueType());
    EXPECT_EQ(byRef.ElementType()->FullName(), "System.Int32");

    const Script::Type list = MethodOf("Fixture.Calls", "List").ReturnType();
    // The digit after the backquote is the number of type parameters, and the brackets hold the
    // types given for them.
    EXPECT_EQ(list.FullName(), "System.Collections.Generic.List`1[System.Int32]");
    ASSERT_EQ(list.GenericArguments().size(), 1u);
    EXPECT_EQ(list.GenericArguments()[0].FullName(), "System.Int32");
    // Element types belong to arrays and references. What a list holds is found among its generic
    // arguments instead.
    EXPECT_FALSE(list.ElementType().has_value());
    EXPECT_TRUE(Find("Fixture.Square").GenericArguments().empty());
}

// A signature may describe a type with a handle of its own; it is still the same type.
TEST_F(TypeTest, DeclaredTypesEqualTheTypesTheyName) {
    // Finds a field of Fixture.Calls by name and returns its declared type, as the signature
    // describes it. An unknown name throws, so a renamed field cannot pass unnoticed.
    const auto declared = [&](const char* name) {
        for (const Script::Field& field : Find("Fixture.Calls").Fields()) {
            if (field.name == name) {
                return field.type;
            }
        }
        throw std::runtime_error(std::string("no field ") + name);
    };
    EXPECT_EQ(declared("favourite"), Find("Fixture.Square"));
    const Script::Type squares = declared("squares");
    // Goes the whole way round: an object is created from the declared type, and the type it then
    // reports must equal that declared type.
    const auto list = Script::Object::New(squares);
    EXPECT_EQ(list->GetType(), squares);
    // The unequal cases matter as much, since a comparison that always said yes would pass the
    // checks above.
    EXPECT_FALSE(squares == Find("Fixture.Square"));
    const Script::Type byRef = MethodOf("Fixture.Calls", "Swap").ParameterTypes()[0];
    // A reference to a type differs from the type itself: System.Int32& is not System.Int32.
    EXPECT_FALSE(byRef == *byRef.ElementType());
}

TEST_F(TypeTest, AttributesCarryTypeStringNullAndBoxedArguments) {
    const std::vector<Script::Attribute> attributes = Find("Fixture.Square").CustomAttributes();
    // The checks below index into this list and name the attributes by position, so the count has
    // to be right before they run.
    ASSERT_EQ(attributes.size(), 4u);
    for (const Script::Attribute& attribute : attributes) {
        EXPECT_EQ(attribute.type.FullName(), "Fixture.MarkAttribute");
    }
    // [Mark(typeof(Outer.Inner), "slot")]
    ASSERT_EQ(attributes[0].arguments.size(), 2u);
    // The C# source writes the nested type with a dot; its full name here has a slash.
    EXPECT_EQ(attributes[0].arguments[0].Cast<std::shared_ptr<Script::Type>>()->FullName(),
              "Fixture.Outer/Inner");
    EXPECT_EQ(attributes[0].arguments[1].Cast<std::string>(), "slot");
    // [Mark(null, null, "hot")]
    ASSERT_EQ(attributes[1].arguments.size(), 3u);
    // Null arguments keep their places, so "hot" stays at index 2 and is not moved to the front.
    EXPECT_TRUE(attributes[1].arguments[0].IsNull());
    EXPECT_TRUE(attributes[1].arguments[1].IsNull());
    EXPECT_EQ(attributes[1].arguments[2].Cast<std::string>(), "hot");
    // [Mark("Fixture.Shape")]: a string, not a type.
    ASSERT_EQ(attributes[2].arguments.size(), 1u);
    EXPECT_EQ(attributes[2].arguments[0].Kind(), Runtime::ValueKind::String);
    // [Mark((object)7L, -1)]
    ASSERT_EQ(attributes[3].arguments.size(), 2u);
    // An argument declared as object keeps the type it was boxed with: 7L arrives as a 64-bit
    // value, while the plain -1 beside it is an int.
    EXPECT_EQ(attributes[3].arguments[0].Kind(), Runtime::ValueKind::Int64);
    EXPECT_EQ(attributes[3].arguments[0].Cast<std::int64_t>(), 7);
    EXPECT_EQ(attributes[3].arguments[1].Cast<int>(), -1);

    EXPECT_TRUE(Find("Fixture.Point").CustomAttributes().empty());
}

TEST_F(TypeTest, MethodsInDeclarationOrderWithSignatures) {
    const struct {
        const char* name;
        bool isStatic;
        const char* returns;
        std::vector<std::string> parameters;
    } expected[] = {
        {".ctor", false, "System.Void", {}},
        {".ctor", false, "System.Void", {"System.Double"}},
        {".ctor", false, "System.Void", {"System.String"}},
        {"Area", false, "System.Double", {}},
        {"Grow", false, "System.Int32", {"System.Double&"}},
        {"get_Count", false, "System.Int32", {}},
        {"set_Count", false, "System.Void", {"System.Int32"}},
    };
    const std::vector<Script::Method> methods = Find("Fixture.Square").Methods();
    // The loop below runs over methods and indexes expected, so a longer list would read past the
    // end of the table.
    ASSERT_EQ(methods.size(), std::size(expected));
    // Rows are matched by position, because the name .ctor occurs three times and cannot identify
    // a row. The accessors of the property Count appear as ordinary methods.
    for (std::size_t i = 0; i < methods.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(methods[i].Name(), expected[i].name);
        EXPECT_EQ(methods[i].IsStatic(), expected[i].isStatic);
        EXPECT_EQ(methods[i].ReturnType().FullName(), expected[i].returns);
        // Parameter types are turned into names first, so that a failure prints both lists in
        // readable form. The by-reference parameter of Grow keeps its & in the name.
        std::vector<std::string> parameters;
        for (const Script::Type& type : methods[i].ParameterTypes()) {
            parameters.push_back(type.FullName());
        }
        EXPECT_EQ(parameters, expected[i].parameters);
        EXPECT_EQ(methods[i].DeclaringType().FullName(), "Fixture.Square");
    }
    EXPECT_TRUE(MethodOf("Fixture.Shape", "Area").IsAbstract());
    EXPECT_TRUE(MethodOf("Fixture.Calls", "Add").IsStatic());
    // An explicit interface implementation carries the interface's name; the compiler put the
    // implicit constructor first.
    std::vector<std::string> names;
    for (const Script::Method& method : Find("Fixture.Manager").Methods()) {
        names.push_back(method.Name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{".ctor", "Fixture.IShape.Area"}));
}

TEST_F(TypeTest, FieldsWithDeclaredTypesAndEnumConstantsInOrder) {
    const std::vector<Script::Field> fields = Find("Fixture.Square").Fields();
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].name, "side");
    EXPECT_EQ(fields[0].type.FullName(), "System.Double");
    EXPECT_FALSE(fields[0].isStatic);
    EXPECT_EQ(fields[1].name, "created");
    EXPECT_EQ(fields[1].type.FullName(), "System.Int32");
    EXPECT_TRUE(fields[1].isStatic);

    const std::vector<Script::EnumConstant> constants = Find("Fixture.Colour").EnumConstants();
    ASSERT_EQ(constants.size(), 3u);
    // The order is that of the declaration and not of the values. Colour is a short, but its
    // constants are reported in 64 bits, and -2 must keep its sign: read as unsigned 16 bits it
    // would be 65534.
    const std::pair<const char*, std::int64_t> expected[] = {{"Red", 1}, {"Green", -2}, {"Blue", 300}};
    for (std::size_t i = 0; i < constants.size(); ++i) {
        EXPECT_EQ(constants[i].name, expected[i].first);
        EXPECT_EQ(constants[i].value, expected[i].second);
    }
    // A type that is not an enum has an empty list; asking is not an error.
    EXPECT_TRUE(Find("Fixture.Square").EnumConstants().empty());
}

}  // namespace
