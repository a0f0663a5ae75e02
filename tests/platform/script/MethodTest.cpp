/*
 * Checks how arguments, results and errors change form when C++ invokes managed methods. Most
 * tests go through the static methods of Fixture.Calls, by name with a vector of values; others
 * hold a method handle or an object and pass a receiver. The vector is both input and output,
 * because by-reference parameters are written back into it. Each test has its own domain, so what
 * managed code keeps in a static field does not reach the next test.
 */
#include "platform/script/Method.h"

#include <gtest/gtest.h>

#include "platform/runtime/Errors.h"
#include "platform/script/ManagedException.h"
#include "platform/script/Object.h"
#include "tests/platform/script/ScriptTestSupport.h"

namespace {

using Runtime::Value;

struct Carried {
    int value = 0;
};
TAVRIX_NATIVE_CLASS(Carried, "MethodTests.Carried");

struct Point {
    int x = 0;
};
TAVRIX_NATIVE_TYPE(Point, "MethodTests.Point");

class MethodTest : public ::testing::Test {
protected:
    // Takes the list by value so that a test can write its arguments in braces. Whatever the call
    // writes back lands in this copy and is lost; tests that look at written-back arguments call
    // Invoke with a vector of their own.
    Value Call(const char* method, std::vector<Value> args) const { return Calls().Invoke(method, args); }
    Script::Type Calls() const { return *m_domain->FindType("Fixture.Calls"); }

    std::unique_ptr<Script::Domain> m_domain = ScriptTest::FixtureDomain();
};

TEST_F(MethodTest, EveryPrimitiveStringAndNullCrossIntoManagedCode) {
    const struct {
        const char* what;
        Value text;
        Value boxed;
        const char* expected;
    } cases[] = {
        {"values", "text", std::int16_t(-5),
         "True 120 -8 200 -300 60000 -70000 4000000000 -9000000000 18000000000000000000 1.5 -2.25 text "
         "System.Int16:-5"},
        {"nulls", nullptr, nullptr,
         "True 120 -8 200 -300 60000 -70000 4000000000 -9000000000 18000000000000000000 1.5 -2.25 null null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The unsigned values lie above the range of the signed type of the same width, so a
        // mix-up of signs would show in the text: 200 would print as -56, 60000 as -5536 and
        // 4000000000 as -294967296.
        const Value result =
            Call("Echo", {true, u'x', std::int8_t(-8), std::uint8_t(200), std::int16_t(-300),
                          std::uint16_t(60000), -70000, 4000000000u, std::int64_t(-9000000000),
                          std::uint64_t(18000000000000000000u), 1.5f, -2.25, c.text, c.boxed});
        EXPECT_EQ(result.Cast<std::string>(), c.expected);
    }
}

TEST_F(MethodTest, ResultsComeBackUnderTheirRuntimeTypes) {
    const Value widened = Call("Widen", {-3});
    // The kind is checked apart from the number, since -3 alone would not show that an int went in
    // and a 64-bit value came back.
    EXPECT_EQ(widened.Kind(), Runtime::ValueKind::Int64);
    EXPECT_EQ(widened.Cast<std::int64_t>(), -3);
    // An enumeration travels as its underlying type (Colour is a short).
    const Value painted = Call("Paint", {std::int16_t(300)});
    EXPECT_EQ(painted.Kind(), Runtime::ValueKind::Int16);
    EXPECT_EQ(painted.Cast<std::int16_t>(), 300);
    // The call gives back null, as it has no result; its effect is read from the static field
    // instead.
    EXPECT_TRUE(Call("Keep", {"x"}).IsNull());
    EXPECT_EQ(Calls().GetStaticField("kept").Cast<std::string>(), "x");
    // The letter passed as char16_t prints as its code, 233. The text goes in as UTF-8 with
    // characters of two and three bytes and must come back with the same bytes.
    const Value utf8 = Call(
        "Echo", {false, u'\u00e9', std::int8_t(0), std::uint8_t(0), std::int16_t(0), std::uint16_t(0), 0, 0u,
                 std::int64_t(0), std::uint64_t(0), 0.0f, 0.0, "\xc3\xa9t\xc3\xa9 \xe2\x82\xac", nullptr});
    EXPECT_EQ(utf8.Cast<std::string>(), "False 233 0 0 0 0 0 0 0 0 0 0 \xc3\xa9t\xc3\xa9 \xe2\x82\xac null");
}

TEST_F(MethodTest, TypesCrossAsTypeObjects) {
    // The type travels as a boxed shared_ptr. System.Int32[] goes in, and its element type
    // System.Int32 comes back in the same form.
    std::vector<Value> args = {
        Value::Box(std::make_shared<Script::Type>(m_domain->FindType("System.Int32")->ArrayType()))};
    const Value element = Calls().Invoke("ElementOf", args);
    ASSERT_EQ(element.Type(), &Runtime::TypeOf<Script::Type>());
    EXPECT_EQ(element.Cast<std::shared_ptr<Script::Type>>()->FullName(), "System.Int32");
}

TEST_F(MethodTest, ByReferenceArgumentsAreWrittenBack) {
    // The third argument goes in as null and comes back as a double, so write-back may change the
    // kind of a value in the vector, not just its content.
    std::vector<Value> args{3, "a", nullptr};
    EXPECT_TRUE(Calls().Invoke("Swap", args).IsNull());
    EXPECT_EQ(args[0].Cast<int>(), 6);
    EXPECT_EQ(args[1].Cast<std::string>(), "a!");
    EXPECT_EQ(args[2].Cast<double>(), 0.5);
}

TEST_F(MethodTest, NativeValuesCrossAsWrappersAndComeBackAsThemselves) {
    const auto carried = std::make_shared<Carried>();
    std::vector<Value> args{Value::Box(carried)};
    // Compares addresses: the very object that went in must come out, not a copy of it.
    EXPECT_EQ(Calls().Invoke("Same", args).Cast<Carried*>(), carried.get());
    // Boxed from a value and not from a shared_ptr, so the content is compared here and not an
    // address.
    args[0] = Value::Box(Point{7});
    EXPECT_EQ(Calls().Invoke("Same", args).Cast<Point>().x, 7);

    // Kept by managed code, the object stays alive until its domain unloads.
    args[0] = Value::Box(carried);
    Calls().Invoke("Keep", args);
    // Drops the reference held by the argument vector. Whatever the count shows above 1 is then
    // held on the managed side.
    args.clear();
    EXPECT_GT(carried.use_count(), 1);
    EXPECT_EQ(Calls().GetStaticField("kept").Cast<Carried*>(), carried.get());
    // Unloading must give up the managed side's reference, which leaves the local pointer alone
    // with a count of 1. Calls() cannot be used after this, as it reads m_domain.
    m_domain.reset();
    EXPECT_EQ(carried.use_count(), 1);
}

TEST_F(MethodTest, ArgumentsOfAnotherTypeOrCountAreArgumentErrors) {
    const struct {
        const char* what;
        const char* method;
        std::vector<Value> args;
    } cases[] = {
        {"long for int", "Add", {std::int64_t(1), 2}},
        {"text for int", "Add", {"1", 2}},
        {"int for string", "Dereference", {5}},
        {"double for enum", "Paint", {1.0}},
    };
    // Numbers are not converted to fit a parameter: the 64-bit 1 is refused where an int is
    // declared, although its value would fit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The table is const, while Invoke works on a vector it can write to.
        std::vector<Value> args = c.args;
        EXPECT_THROW(Calls().Invoke(c.method, args), Runtime::ArgumentException);
    }
    // With the handle already found, a wrong count is noticed by the call itself and is an
    // ArgumentException. When the call goes by name, the count is part of the lookup, and a wrong
    // one is a NotSupportedException.
    const Script::Method add = *Calls().FindMethod("Add", 2);
    std::vector<Value> one{1};
    EXPECT_THROW(add.Invoke({}, one), Runtime::ArgumentException);
    std::vector<Value> two{1, 2};
    EXPECT_EQ(add.Invoke({}, two).Cast<int>(), 3);
}

TEST_F(MethodTest, ManagedExceptionsCarryTheirTypeAndMessage) {
    const struct {
        const char* method;
        std::vector<Value> args;
        const char* type;
        const char* message;
    } cases[] = {
        {"Throw", {"boom"}, "System.InvalidOperationException", "boom"},
        {"ThrowNested", {}, "Fixture.Outer+InnerFailure", "nested failure"},
        // The runtime's own null check, which it takes from a fault signal.
        {"Dereference",
         {nullptr},
         "System.NullReferenceException",
         "Object reference not set to an instance of an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        std::vector<Value> args = c.args;
        try {
            Calls().Invoke(c.method, args);
            // Reached only when the call returns normally. It records the failure without
            // throwing, so the remaining cases still run.
            ADD_FAILURE() << "no exception";
        } catch (const Script::ManagedException& error) {
            EXPECT_STREQ(error.TypeName(), c.type);
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    // The runtime stays usable after each.
    EXPECT_EQ(Call("Add", {2, 3}).Cast<int>(), 5);
}

TEST_F(MethodTest, MissingMethodIsNotSupported) {
    std::vector<Value> none;
    EXPECT_THROW(Calls().Invoke("Nothing", none), Runtime::NotSupportedException);
    // Found by name and parameter count: Add has two.
    std::vector<Value> three{1, 2, 3};
    EXPECT_THROW(Calls().Invoke("Add", three), Runtime::NotSupportedException);
}

TEST_F(MethodTest, InstanceCallsDispatchToTheOverrideAndReachStructures) {
    const auto square = Script::Object::New(*m_domain->FindType("Fixture.Square"), 3.0);
    // Looked up on the base type and invoked on a Square of side 3.0. The result 9.0 = 3.0 * 3.0
    // shows that the receiver's override ran.
    const Script::Method area = *m_domain->FindType("Fixture.Shape")->FindMethod("Area", 0);
    EXPECT_EQ(area.Invoke(Value::Box(square), {}).Cast<double>(), 9.0);
    EXPECT_THROW(area.Invoke({}, {}), Runtime::NullReferenceException);
    // A receiver must be an instance of the method's declaring type. Manager implements an Area of
    // its own for IShape, but it is not a Shape.
    EXPECT_THROW(area.Invoke(Value::Box(Script::Object::New(*m_domain->FindType("Fixture.Manager"))), {}),
                 Runtime::ArgumentException);

    std::vector<Value> by{0.5};
    EXPECT_EQ(square->Invoke("Grow", by).Cast<int>(), 1);
    // Grow changes its by-reference argument as well as returning a value: 3.0 + 0.5 = 3.5 is
    // written back into the vector.
    EXPECT_EQ(by[0].Cast<double>(), 3.5);

    // Point is a value type, so the fields are set inside its boxed instance, and Sum must see
    // those same fields: 2 + 3 = 5.
    const auto point = Script::Object::New(*m_domain->FindType("Fixture.Point"));
    point->SetField("x", 2);
    point->SetField("y", 3);
    EXPECT_EQ(point->Invoke("Sum", {}).Cast<int>(), 5);
    EXPECT_EQ(square->Invoke("get_Count", {}).Cast<int>(), 1);
}

}  // namespace
