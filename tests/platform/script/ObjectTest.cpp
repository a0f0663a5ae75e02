/*
 * Creates managed objects and arrays from C++, reads and writes their fields and elements, and
 * checks how long they live. Objects are held through shared pointers to Script::Object, which
 * must stay valid when the collector moves or frees memory around them. The static counter of
 * Fixture.Square tells whether a constructor ran, and the static field kept of Fixture.Calls
 * serves as a managed reference that is independent of C++.
 */
#include "platform/script/Object.h"

#include <gtest/gtest.h>

#include "platform/runtime/Errors.h"
#include "platform/script/Host.h"
#include "tests/platform/script/ScriptTestSupport.h"

namespace {

using Runtime::Value;

class ObjectTest : public ::testing::Test {
protected:
    Script::Type Find(const char* name) const { return *m_domain->FindType(name); }
    // The counter is a static field and so belongs to the domain. As each test loads a new domain,
    // it starts at 0 every time.
    int Created() const { return Find("Fixture.Square").GetStaticField("created").Cast<int>(); }

    std::unique_ptr<Script::Domain> m_domain = ScriptTest::FixtureDomain();
};

TEST_F(ObjectTest, ConstructorIsChosenByTheArgument) {
    const Script::Type square = Find("Fixture.Square");
    const struct {
        const char* what;
        std::shared_ptr<Script::Object> object;
        double side;
    } cases[] = {
        {"default", Script::Object::New(square), 1.0},
        {"double", Script::Object::New(square, 2.5), 2.5},
        {"string", Script::Object::New(square, "4"), 4.0},
    };
    // The three objects were made while the table was initialised, one by each constructor, which
    // is why the counter stands at 3 after the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.object->GetType().FullName(), "Fixture.Square");
        EXPECT_EQ(c.object->GetField("side").Cast<double>(), c.side);
    }
    EXPECT_EQ(Created(), 3);
    // No constructor takes a bool, and it is not converted to the double one.
    EXPECT_THROW(Script::Object::New(square, true), Runtime::NotSupportedException);
}

TEST_F(ObjectTest, UninitializedObjectRunsNoConstructor) {
    const auto square = Script::Object::NewUninitialized(Find("Fixture.Square"));
    // The default constructor would have set 1.0; the field still has its zeroed value.
    EXPECT_EQ(square->GetField("side").Cast<double>(), 0.0);
    EXPECT_EQ(Created(), 0);
}

TEST_F(ObjectTest, AbstractTypesAndInterfacesAreNotCreated) {
    for (const char* name : {"Fixture.Shape", "Fixture.IShape"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(Script::Object::New(Find(name)), Runtime::ArgumentException);
        EXPECT_THROW(Script::Object::NewUninitialized(Find(name)), Runtime::ArgumentException);
    }
    // Manager has its implicit parameterless constructor only.
    EXPECT_THROW(Script::Object::New(Find("Fixture.Manager"), 1), Runtime::NotSupportedException);
}

TEST_F(ObjectTest, ArraysOfReferencesTakeElementsInRange) {
    const auto texts = Script::Object::NewArray(Find("System.String"), 2);
    texts->SetElement(1, "b");
    EXPECT_EQ(texts->GetElement(1).Cast<std::string>(), "b");
    EXPECT_TRUE(texts->GetElement(0).IsNull());
    EXPECT_THROW(texts->SetElement(2, "c"), Runtime::IndexOutOfRangeException);
    EXPECT_THROW(texts->GetElement(2), Runtime::IndexOutOfRangeException);
    // The index is in range and the value is an int, yet the call is refused: SetElement does not
    // write to arrays of value types.
    const auto numbers = Script::Object::NewArray(Find("System.Int32"), 1);
    EXPECT_THROW(numbers->SetElement(0, 1), Runtime::NotSupportedException);
}

TEST_F(ObjectTest, FieldsAreReadAndWrittenUnderTheirDeclaredTypes) {
    const auto square = Script::Object::New(Find("Fixture.Square"));
    square->SetField("side", 3.0);
    EXPECT_EQ(square->GetField("side").Cast<double>(), 3.0);
    // A static field reached through an instance.
    square->SetField("created", 40);
    EXPECT_EQ(Created(), 40);
    EXPECT_THROW(square->SetField("side", "3"), Runtime::ArgumentException);
    // An int is not widened for a double field, just as text is not parsed for it. The value must
    // already have the declared type.
    EXPECT_THROW(square->SetField("side", 3), Runtime::ArgumentException);
    EXPECT_THROW(square->GetField("missing"), Runtime::NotSupportedException);
    // An instance field asked for without an instance is an error of its own, distinct from a
    // field that does not exist.
    EXPECT_THROW(Find("Fixture.Square").GetStaticField("side"), Runtime::NullReferenceException);

    // An object-typed field takes a managed object and gives back the same one.
    const Script::Type calls = Find("Fixture.Calls");
    calls.SetStaticField("kept", Value::Box(square));
    const auto kept = calls.GetStaticField("kept").Cast<std::shared_ptr<Script::Object>>();
    // Compares what Get() returns and not the shared pointers, since the question is whether both
    // stand for the same managed object.
    EXPECT_EQ(kept->Get(), square->Get());
}

TEST_F(ObjectTest, ObjectsStayReachableAcrossAFullCollection) {
    const Script::Type square = Find("Fixture.Square");
    std::vector<std::shared_ptr<Script::Object>> kept;
    for (int i = 0; i < 200; ++i) {
        kept.push_back(Script::Object::New(square, double(i)));
        // Garbage between the kept objects, so that the collector has something to compact.
        Script::Object::New(square);
    }
    Script::Host::Collect();
    Script::Host::Collect();
    // Each side equals its index, so an object lost or mixed up with a neighbour during compaction
    // would show a wrong number.
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(kept[std::size_t(i)]->GetField("side").Cast<double>(), double(i));
    }
    // A managed static holding an object that C++ let go keeps it alive on its own.
    Find("Fixture.Calls").SetStaticField("kept", Value::Box(kept.back()));
    // From here on no C++ pointer to the objects remains, so the static field is the one thing
    // that keeps the last of them.
    kept.clear();
    Script::Host::Collect();
    const auto again = Find("Fixture.Calls").GetStaticField("kept").Cast<std::shared_ptr<Script::Object>>();
    // The last of the 200 objects was created with i = 199.
    EXPECT_EQ(again->GetField("side").Cast<double>(), 199.0);
}

}  // namespace
