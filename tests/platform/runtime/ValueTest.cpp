#include "platform/runtime/Value.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "platform/runtime/Errors.h"

namespace ValueTests {

enum class Color : std::int32_t { Red = 1, Blue = 2 };
TAVRIX_NATIVE_TYPE(Color, "ValueTests.Color");
enum class Shade : std::int32_t { Dark = 2 };
TAVRIX_NATIVE_TYPE(Shade, "ValueTests.Shade");
enum class Small : std::uint8_t { One = 1 };
TAVRIX_NATIVE_TYPE(Small, "ValueTests.Small");

struct Point {
    int x;
    int y;
};
TAVRIX_NATIVE_TYPE(Point, "ValueTests.Point");
struct Size {
    int width;
};
TAVRIX_NATIVE_TYPE(Size, "ValueTests.Size");

class IShape {
public:
    virtual ~IShape() = default;
    virtual int Corners() const = 0;
};
TAVRIX_NATIVE_CLASS(IShape, "ValueTests.IShape");

class Body {
public:
    int mass = 3;
};
TAVRIX_NATIVE_CLASS(Body, "ValueTests.Body");

// The interface is a second base, so its address differs from the object's.
class Box : public Body, public IShape {
public:
    int Corners() const override { return 8; }
};
TAVRIX_NATIVE_CLASS(Box, "ValueTests.Box", Body, IShape);

class Stranger {};
TAVRIX_NATIVE_CLASS(Stranger, "ValueTests.Stranger");

class Shared : public std::enable_shared_from_this<Shared> {};
TAVRIX_NATIVE_CLASS(Shared, "ValueTests.Shared");

}  // namespace ValueTests

namespace {

using namespace ValueTests;
using Runtime::Value;
using Runtime::ValueKind;

TEST(ValueTest, BoxesEveryPrimitiveUnderItsRuntimeType) {
    struct Case {
        Value value;
        ValueKind kind;
        const char* type;
        const char* text;
    };
    const Case cases[] = {
        {Value(true), ValueKind::Boolean, "System.Boolean", "True"},
        {Value('a'), ValueKind::Char, "System.Char", "a"},
        {Value(std::int8_t{-3}), ValueKind::SByte, "System.SByte", "-3"},
        {Value(std::uint8_t{200}), ValueKind::Byte, "System.Byte", "200"},
        {Value(std::int16_t{-300}), ValueKind::Int16, "System.Int16", "-300"},
        {Value(std::uint16_t{60000}), ValueKind::UInt16, "System.UInt16", "60000"},
        {Value(-7), ValueKind::Int32, "System.Int32", "-7"},
        {Value(7u), ValueKind::UInt32, "System.UInt32", "7"},
        {Value(-7LL), ValueKind::Int64, "System.Int64", "-7"},
        {Value(std::uint64_t{18446744073709551615u}), ValueKind::UInt64, "System.UInt64",
         "18446744073709551615"},
        {Value(1.5f), ValueKind::Single, "System.Single", "1.5"},
        {Value(0.25), ValueKind::Double, "System.Double", "0.25"},
        {Value("text"), ValueKind::String, "System.String", "text"},
        {Value::Box(Color::Blue), ValueKind::Enum, "ValueTests.Color", "2"},
        {Value::Box(Point{1, 2}), ValueKind::Struct, "ValueTests.Point", "ValueTests.Point"},
        {Value::Box(std::make_shared<Body>()), ValueKind::Object, "ValueTests.Body", "ValueTests.Body"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.value.Kind(), c.kind);
        ASSERT_NE(c.value.Type(), nullptr);
        EXPECT_EQ(c.value.Type()->FullName(), c.type);
        EXPECT_EQ(c.value.ToString(), c.text);
    }
    EXPECT_EQ(Value().Type(), nullptr);
    EXPECT_EQ(Value().ToString(), "");
}

TEST(ValueTest, CastFollowsTheRuntimesUnboxingRules) {
    enum class Outcome { Ok, NullReference, InvalidCast };
    struct Case {
        const char* name;
        Value value;
        std::function<void(const Value&)> cast;
        Outcome outcome;
    };
    const auto toInt = [](const Value& v) { v.Cast<int>(); };
    const Case cases[] = {
        {"int as int", Value(5), [](const Value& v) { EXPECT_EQ(v.Cast<int>(), 5); }, Outcome::Ok},
        {"int as long", Value(5), [](const Value& v) { v.Cast<std::int64_t>(); }, Outcome::InvalidCast},
        {"int as unsigned", Value(5), [](const Value& v) { v.Cast<std::uint32_t>(); }, Outcome::InvalidCast},
        {"int as double", Value(5), [](const Value& v) { v.Cast<double>(); }, Outcome::InvalidCast},
        {"null as int", Value(), toInt, Outcome::NullReference},
        {"text as int", Value("5"), toInt, Outcome::InvalidCast},
        {"enum as its integer", Value::Box(Color::Blue), [](const Value& v) { EXPECT_EQ(v.Cast<int>(), 2); },
         Outcome::Ok},
        {"integer as enum", Value(1), [](const Value& v) { EXPECT_EQ(v.Cast<Color>(), Color::Red); },
         Outcome::Ok},
        {"enum as enum of same integer", Value::Box(Shade::Dark),
         [](const Value& v) { EXPECT_EQ(v.Cast<Color>(), Color::Blue); }, Outcome::Ok},
        {"byte enum as int", Value::Box(Small::One), toInt, Outcome::InvalidCast},
        {"null as enum", Value(), [](const Value& v) { v.Cast<Color>(); }, Outcome::NullReference},
        {"char as char", Value(u'\u00e9'), [](const Value& v) { EXPECT_EQ(v.Cast<char16_t>(), u'\u00e9'); },
         Outcome::Ok},
        {"struct as itself", Value::Box(Point{1, 2}), [](const Value& v) { EXPECT_EQ(v.Cast<Point>().y, 2); },
         Outcome::Ok},
        {"struct as another", Value::Box(Point{1, 2}), [](const Value& v) { v.Cast<Size>(); },
         Outcome::InvalidCast},
        {"null as struct", Value(), [](const Value& v) { v.Cast<Point>(); }, Outcome::NullReference},
        {"null as text", Value(), [](const Value& v) { EXPECT_EQ(v.Cast<std::string>(), ""); }, Outcome::Ok},
        {"int as text", Value(5), [](const Value& v) { v.Cast<std::string>(); }, Outcome::InvalidCast},
        {"null as class", Value(),
         [](const Value& v) { EXPECT_EQ(v.Cast<std::shared_ptr<Body>>(), nullptr); }, Outcome::Ok},
        {"int as class", Value(5), [](const Value& v) { v.Cast<Body*>(); }, Outcome::InvalidCast},
        {"object as unrelated class", Value::Box(std::make_shared<Box>()),
         [](const Value& v) { v.Cast<std::shared_ptr<Stranger>>(); }, Outcome::InvalidCast},
        {"object as object", Value(5), [](const Value& v) { EXPECT_EQ(v.Cast<Value>().Cast<int>(), 5); },
         Outcome::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        switch (c.outcome) {
            case Outcome::Ok:
                c.cast(c.value);
                break;
            case Outcome::NullReference:
                EXPECT_THROW(c.cast(c.value), Runtime::NullReferenceException);
                break;
            case Outcome::InvalidCast:
                EXPECT_THROW(c.cast(c.value), Runtime::InvalidCastException);
                break;
        }
    }
}

TEST(ValueTest, CastErrorNamesBothTypes) {
    try {
        Value(5).Cast<std::string>();
        FAIL();
    } catch (const Runtime::InvalidCastException& error) {
        EXPECT_STREQ(error.what(), "Unable to cast object of type 'System.Int32' to type 'System.String'.");
    }
}

TEST(ValueTest, ObjectCastsThroughItsDynamicTypeAndBases) {
    const auto box = std::make_shared<Box>();
    const std::shared_ptr<IShape> shape = box;
    const Value value = Value::Box(shape);
    EXPECT_EQ(value.Type()->FullName(), "ValueTests.Box");
    EXPECT_EQ(value.Cast<std::shared_ptr<Box>>(), box);
    EXPECT_EQ(value.Cast<IShape*>(), shape.get());
    EXPECT_EQ(value.Cast<IShape*>()->Corners(), 8);
    EXPECT_EQ(value.Cast<Body*>()->mass, 3);
    // The box shares ownership.
    const long before = box.use_count();
    const auto copy = value.Cast<std::shared_ptr<Body>>();
    EXPECT_EQ(box.use_count(), before + 1);
}

TEST(ValueTest, PointerBoxOwnsOnlyAnObjectThatSharesItself) {
    Body body;
    const Value borrowed = Value::Box(&body);
    EXPECT_EQ(borrowed.Cast<Body*>(), &body);
    EXPECT_EQ(borrowed.Cast<std::shared_ptr<Body>>().use_count(), 0);

    const auto shared = std::make_shared<Shared>();
    const Value owning = Value::Box(shared.get());
    EXPECT_EQ(shared.use_count(), 2);
    EXPECT_EQ(Value::Box(static_cast<Body*>(nullptr)).Kind(), ValueKind::Null);
}

// Stand-ins for a nullable text, a type object and an untyped callback keep the runtime's null.
TEST(ValueTest, StandInsForRuntimeReferencesKeepTheirNull) {
    EXPECT_EQ(Value::Box(std::optional<std::string>()).Kind(), ValueKind::Null);
    EXPECT_EQ(Value::Box(std::optional<std::string>("")).Kind(), ValueKind::String);
    EXPECT_EQ(Value().Cast<std::optional<std::string>>(), std::nullopt);
    EXPECT_EQ(Value("").Cast<std::optional<std::string>>(), std::optional<std::string>(""));
    EXPECT_THROW((void)Value(1).Cast<std::optional<std::string>>(), Runtime::InvalidCastException);

    const Value kind = Value::Box(std::type_index(typeid(Point)));
    ASSERT_NE(kind.Type(), nullptr);
    EXPECT_EQ(kind.Type()->FullName(), "System.Type");
    EXPECT_EQ(kind.Cast<std::type_index>(), std::type_index(typeid(Point)));
    EXPECT_EQ(Value::Box(std::type_index(typeid(void))).Kind(), ValueKind::Null);
    EXPECT_EQ(Value().Cast<std::type_index>(), std::type_index(typeid(void)));
    EXPECT_THROW((void)Value("Point").Cast<std::type_index>(), Runtime::InvalidCastException);

    const std::function<int()> callback = [] { return 4; };
    const Value boxed = Value::Box(std::any(callback));
    ASSERT_NE(boxed.Type(), nullptr);
    EXPECT_EQ(boxed.Type()->FullName(), "System.Object");
    EXPECT_EQ(std::any_cast<std::function<int()>>(boxed.Cast<std::any>())(), 4);
    EXPECT_EQ(Value::Box(std::any()).Kind(), ValueKind::Null);
    EXPECT_FALSE(Value().Cast<std::any>().has_value());
    // Another object stays its box, so it comes back whole.
    EXPECT_EQ(Value::Box(std::any(Value(7))).Cast<int>(), 7);
    EXPECT_EQ(std::any_cast<Value>(Value(7).Cast<std::any>()).Cast<int>(), 7);
}

}  // namespace
