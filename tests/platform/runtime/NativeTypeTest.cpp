/*
 * Exercises the runtime type registry, which gives C++ types .NET-style names and lets methods be
 * found by name and called on boxed values. Sample types are registered at namespace scope by
 * macros, and their methods are filed by RegisterMethods. Tests then go from TypeOf to
 * FindMethodInfo to Invoke. Type descriptors are shared objects, one for each named type, so the
 * tests compare them by address. Any test that looks up a method must call RegisterMethods first,
 * since the tests don't rely on each other's order.
 */
#include "platform/runtime/NativeType.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Delegate.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/NativeMethod.h"
#include "platform/runtime/Value.h"

namespace NativeTypeTests {

// The lower-case name is deliberate test data: in plain character order "Beta" would sort before
// "alpha", and the overload order must do the opposite.
struct alpha {};
TAVRIX_NATIVE_TYPE(alpha, "NativeTypeTests.alpha");
struct Beta {};
// Named as the type identity, as the script runtime's type view is.
struct TypeView {};
TAVRIX_NATIVE_TYPE(Beta, "NativeTypeTests.Beta");

class Outer {
public:
    // The underlying type matters, because the enum's type code is expected to be Byte.
    enum class Inner : std::uint8_t { A };
};
TAVRIX_NATIVE_CLASS(Outer, "NativeTypeTests.Outer");
TAVRIX_NATIVE_TYPE(Outer::Inner, "NativeTypeTests.Outer+Inner");

// Holds an overload set that varies in parameter count and type, plus a static overload and a
// virtual method, so that sorting, inheritance and dispatch can each be told apart.
class Scaler {
public:
    virtual ~Scaler() = default;
    void Scale(int) {}
    void Scale(float) {}
    void Scale(int, int) {}
    void Scale(Beta) {}
    void Scale(alpha) {}
    // Static, so the derived class's method list must leave it out.
    static void Scale(double, double, double) {}
    virtual int Grow(int step) { return step; }
    // Gives Split something to call on its object argument, proving that the right object arrived.
    int Tag() const { return 1; }
};
TAVRIX_NATIVE_CLASS(Scaler, "NativeTypeTests.Scaler");

class BigScaler : public Scaler {
public:
    BigScaler() = default;
    explicit BigScaler(int start) : total(start) {}
    // In C++ this name hides the base overloads, while the registry still lists the inherited ones
    // beside it.
    void Scale(const std::string&) {}
    // Differs from the base result on purpose, so a test can see which version ran.
    int Grow(int step) override { return total += step * 10; }
    // Covers three ways of passing an argument: by value, by writable reference and by const
    // object reference.
    bool Split(int parts, int& each, const Scaler& other) {
        each = total / parts;
        return other.Tag() == 1;
    }
    static std::string Describe(int value) { return "v" + std::to_string(value); }
    // Constructors have no address in C++, so a factory function stands in when one is wrapped as
    // a method.
    static std::shared_ptr<BigScaler> Make(int start) { return std::make_shared<BigScaler>(start); }

    int total = 0;
};
// The last argument names the base class, which BaseType() must report.
TAVRIX_NATIVE_CLASS(BigScaler, "NativeTypeTests.BigScaler", Scaler);

// A delegate type of the system's own keeps its name.
using OnScale = Runtime::Delegate<void(Scaler&, float)>;
// Without this name the type would be listed under a generic Action name built from its
// parameters.
TAVRIX_NATIVE_TYPE(OnScale, "NativeTypeTests.OnScale");

}  // namespace NativeTypeTests

namespace {

using namespace NativeTypeTests;
using Runtime::NativeMethod;
using Runtime::NativeType;
using Runtime::Overload;
using Runtime::TypeOf;
using Runtime::Value;

// Files the methods once, as hook declarations do at start-up.
void RegisterMethods() {
    // A static local is initialised once per process, so several tests can call this without
    // filing the methods twice.
    static const bool registered = [] {
        const NativeType& scaler = TypeOf<Scaler>();
        // Filed out of order: the registry sorts.
        scaler.AddMethod(NativeMethod::Of<Overload<void(alpha)>(&Scaler::Scale)>("Scale"));
        // Overload picks one function from the set by its signature; the bare name would be
        // ambiguous as a template argument.
        scaler.AddMethod(NativeMethod::Of<Overload<void(int, int)>(&Scaler::Scale)>("Scale"));
        scaler.AddMethod(NativeMethod::Of<Overload<void(float)>(&Scaler::Scale)>("Scale"));
        scaler.AddMethod(NativeMethod::Of<Overload<void(Beta)>(&Scaler::Scale)>("Scale"));
        scaler.AddMethod(NativeMethod::Of<Overload<void(int)>(&Scaler::Scale)>("Scale"));
        scaler.AddMethod(NativeMethod::Of<Overload<void(double, double, double)>(&Scaler::Scale)>("Scale"));
        scaler.AddMethod(NativeMethod::Of<&Scaler::Grow>("Grow"));
        const NativeType& big = TypeOf<BigScaler>();
        // No Overload is needed, because BigScaler declares a single Scale and that hides the base
        // ones.
        big.AddMethod(NativeMethod::Of<&BigScaler::Scale>("Scale"));
        big.AddMethod(NativeMethod::Of<&BigScaler::Grow>("Grow"));
        big.AddMethod(NativeMethod::Of<&BigScaler::Split>("Split"));
        big.AddMethod(NativeMethod::Of<&BigScaler::Describe>("Describe"));
        return true;
    }();
    (void)registered;
}

// Turns methods into their signature keys and keeps their order, so one comparison checks both
// content and sorting.
std::vector<std::string> Keys(const std::vector<const NativeMethod*>& methods) {
    std::vector<std::string> keys;
    for (const NativeMethod* method : methods) {
        keys.push_back(method->GetKey());
    }
    return keys;
}

TEST(NativeTypeTest, TypesAreNamedAsTheRuntimePrintsThem) {
    // Const references to strings share the name of the plain type, while a writable reference
    // adds "&". For a class, the object, its pointer, its reference and its shared_ptr all give
    // one name, since each denotes the same object. A writable reference to the shared_ptr does
    // get "&", because there the handle itself can be replaced.
    const std::pair<const NativeType*, const char*> cases[] = {
        {&TypeOf<void>(), "System.Void"},
        {&TypeOf<bool>(), "System.Boolean"},
        {&TypeOf<char>(), "System.Char"},
        {&TypeOf<std::uint8_t>(), "System.Byte"},
        {&TypeOf<short>(), "System.Int16"},
        {&TypeOf<int>(), "System.Int32"},
        {&TypeOf<long long>(), "System.Int64"},
        {&TypeOf<std::uint64_t>(), "System.UInt64"},
        {&TypeOf<float>(), "System.Single"},
        {&TypeOf<double>(), "System.Double"},
        {&TypeOf<std::string>(), "System.String"},
        {&TypeOf<const std::string&>(), "System.String"},
        {&TypeOf<std::string_view>(), "System.String"},
        {&TypeOf<Value>(), "System.Object"},
        {&TypeOf<int&>(), "System.Int32&"},
        {&TypeOf<std::string&>(), "System.String&"},
        {&TypeOf<Outer::Inner>(), "NativeTypeTests.Outer+Inner"},
        {&TypeOf<Scaler>(), "NativeTypeTests.Scaler"},
        {&TypeOf<Scaler&>(), "NativeTypeTests.Scaler"},
        {&TypeOf<const Scaler*>(), "NativeTypeTests.Scaler"},
        {&TypeOf<std::shared_ptr<Scaler>>(), "NativeTypeTests.Scaler"},
        {&TypeOf<std::shared_ptr<Scaler>&>(), "NativeTypeTests.Scaler&"},
    };
    for (const auto& [type, name] : cases) {
        EXPECT_EQ(type->FullName(), name);
        // Looking up the printed name must lead back to the very same descriptor, not to an equal
        // one.
        EXPECT_EQ(NativeType::Find(name), type) << name;
    }
    // The short name starts after the "+" that marks a nested type.
    EXPECT_EQ(TypeOf<Outer::Inner>().Name(), "Inner");
    EXPECT_EQ(TypeOf<Outer::Inner>().Code(), Runtime::TypeCode::Byte);
    EXPECT_EQ(TypeOf<int&>().ElementType(), &TypeOf<int>());
    EXPECT_EQ(TypeOf<BigScaler>().BaseType(), &TypeOf<Scaler>());
    // An unknown name gives null and doesn't throw.
    EXPECT_EQ(NativeType::Find("NativeTypeTests.Missing"), nullptr);
    EXPECT_EQ(NativeType::Find(std::type_index(typeid(BigScaler))), &TypeOf<BigScaler>());
}

TEST(NativeTypeTest, VectorsAreArraysAndUnnamedDelegatesAreGeneric) {
    using Runtime::Delegate;
    // A delegate returning void is an Action that lists its parameters. Any other is a Func with
    // the result type last, so std::string(float) becomes Func`2[Single,String]. The number after
    // the backtick counts the listed types, and a Func's result is one of them.
    const std::pair<const NativeType*, const char*> cases[] = {
        {&TypeOf<std::vector<int>>(), "System.Int32[]"},
        {&TypeOf<const std::vector<Beta>&>(), "NativeTypeTests.Beta[]"},
        {&TypeOf<std::vector<std::shared_ptr<Scaler>>>(), "NativeTypeTests.Scaler[]"},
        {&TypeOf<std::vector<int>&>(), "System.Int32[]&"},
        {&TypeOf<Delegate<void()>>(), "System.Action"},
        {&TypeOf<Delegate<void(const Value&)>>(), "System.Action`1[System.Object]"},
        {&TypeOf<Delegate<void(const std::shared_ptr<BigScaler>&, int)>>(),
         "System.Action`2[NativeTypeTests.BigScaler,System.Int32]"},
        {&TypeOf<Delegate<bool()>>(), "System.Func`1[System.Boolean]"},
        {&TypeOf<Delegate<std::string(float)>>(), "System.Func`2[System.Single,System.String]"},
        {&TypeOf<OnScale>(), "NativeTypeTests.OnScale"},
    };
    for (const auto& [type, name] : cases) {
        EXPECT_EQ(type->FullName(), name);
        EXPECT_EQ(NativeType::Find(name), type) << name;
    }
    const NativeType& ints = TypeOf<std::vector<int>>();
    EXPECT_EQ(ints.Kind(), Runtime::TypeKind::Array);
    // A vector is a value in C++, but its descriptor follows .NET arrays, which are reference
    // types.
    EXPECT_FALSE(ints.IsValueType());
    EXPECT_EQ(ints.ElementType(), &TypeOf<int>());
    EXPECT_EQ(ints.Name(), "Int32[]");

    // Both travel as copies in a box.
    const Value boxed = Value::Box(std::vector<int>{1, 2, 3});
    EXPECT_EQ(boxed.Type(), &ints);
    EXPECT_EQ(boxed.Cast<std::vector<int>>(), (std::vector<int>{1, 2, 3}));
    // The element type must match; a box of ints can't be read as a vector of Beta.
    EXPECT_THROW(boxed.Cast<std::vector<Beta>>(), Runtime::InvalidCastException);
    const Value action = Value::Box(Delegate<bool()>([] { return true; }));
    // The first pair of parentheses finishes the cast and the second calls the delegate that comes
    // out of it.
    EXPECT_TRUE(action.Cast<Delegate<bool()>>()());
}

TEST(NativeTypeTest, FindMethodInfoListsOverloadsInOverloadOrder) {
    RegisterMethods();
    // Fewer parameters first; equal counts by key, letters before case ("alpha" before "Beta").
    EXPECT_EQ(
        Keys(TypeOf<Scaler>().FindMethodInfo("Scale")),
        (std::vector<std::string>{"System.Void(NativeTypeTests.alpha)", "System.Void(NativeTypeTests.Beta)",
                                  "System.Void(System.Int32)", "System.Void(System.Single)",
                                  "System.Void(System.Int32,System.Int32)",
                                  "System.Void(System.Double,System.Double,System.Double)"}));
    // A derived class adds its own and inherits the instance ones, but not the static one.
    EXPECT_EQ(
        Keys(TypeOf<BigScaler>().FindMethodInfo("Scale")),
        (std::vector<std::string>{"System.Void(NativeTypeTests.alpha)", "System.Void(NativeTypeTests.Beta)",
                                  "System.Void(System.Int32)", "System.Void(System.Single)",
                                  "System.Void(System.String)", "System.Void(System.Int32,System.Int32)"}));
    // An override hides the method it overrides.
    const auto grow = TypeOf<BigScaler>().FindMethodInfo("Grow");
    // ASSERT ends the test on a wrong count. Both classes filed a Grow, so a size of 2 would mean
    // the base one was not hidden.
    ASSERT_EQ(grow.size(), 1u);
    // Method names are case-sensitive, and an unknown name gives an empty list.
    EXPECT_EQ(TypeOf<BigScaler>().FindMethodInfo("grow").size(), 0u);
    // A key holds the return type and then the parameters. The int reference carries "&", but the
    // const Scaler reference does not.
    EXPECT_EQ(TypeOf<BigScaler>().FindMethodInfo("Split")[0]->GetKey(),
              "System.Boolean(System.Int32,System.Int32&,NativeTypeTests.Scaler)");
}

TEST(NativeTypeTest, InvokerRunsTheMethodOnBoxedArguments) {
    RegisterMethods();
    // The starting total of 12 feeds both calls below: Split by 4 gives 3, and Grow by 2 gives 12
    // + 20 = 32.
    const auto big = std::make_shared<BigScaler>(12);
    const Scaler other;
    const NativeMethod& split = *TypeOf<BigScaler>().FindMethodInfo("Split")[0];
    // The middle 0 is just a slot for the reference parameter, and Invoke replaces it with the
    // result. The vector therefore has to be modifiable.
    std::vector<Value> args{Value(4), Value(0), Value::Box(&other)};
    EXPECT_EQ(split.Invoke(Value::Box(big), args).Cast<bool>(), true);
    EXPECT_EQ(args[1].Cast<int>(), 3);  // written back

    // Virtual methods dispatch on the instance.
    const NativeMethod& grow = *TypeOf<Scaler>().FindMethodInfo("Grow")[0];
    std::vector<Value> step{Value(2)};
    // The method was looked up on Scaler and the instance is boxed as Scaler, yet the override in
    // BigScaler runs; the base version would return 2.
    EXPECT_EQ(grow.Invoke(Value::Box(std::static_pointer_cast<Scaler>(big)), step).Cast<int>(), 32);

    const NativeMethod& describe = *TypeOf<BigScaler>().FindMethodInfo("Describe")[0];
    EXPECT_TRUE(describe.IsStatic());
    // A static method needs no instance, so an empty Value is passed. The step vector still holds
    // 2, as Grow takes its argument by value.
    EXPECT_EQ(describe.Invoke(Value(), step).Cast<std::string>(), "v2");
}

TEST(NativeTypeTest, InvokerRejectsBadCalls) {
    RegisterMethods();
    const NativeMethod& split = *TypeOf<BigScaler>().FindMethodInfo("Split")[0];
    const auto big = std::make_shared<BigScaler>(12);
    const Scaler other;
    // Valid arguments, so the first two checks can fail on the instance alone.
    std::vector<Value> good{Value(4), Value(0), Value::Box(&other)};
    std::vector<Value> few{Value(4)};
    // The text "4" is not converted to a number.
    std::vector<Value> wrongType{Value("4"), Value(0), Value::Box(&other)};
    // A null can't be bound to the const Scaler reference, so it fails as a null reference and not
    // as a bad cast.
    std::vector<Value> nullObject{Value(4), Value(0), Value()};
    // Each kind of mistake has its own exception: null instance, instance of the wrong type, wrong
    // argument count, wrong argument type, null object argument.
    EXPECT_THROW(split.Invoke(Value(), good), Runtime::NullReferenceException);
    EXPECT_THROW(split.Invoke(Value(5), good), Runtime::InvalidCastException);
    EXPECT_THROW(split.Invoke(Value::Box(big), few), Runtime::ArgumentException);
    EXPECT_THROW(split.Invoke(Value::Box(big), wrongType), Runtime::InvalidCastException);
    EXPECT_THROW(split.Invoke(Value::Box(big), nullObject), Runtime::NullReferenceException);
}

TEST(NativeTypeTest, ConstructorInvokerMakesTheObject) {
    // Built directly from the factory and not filed with the type, so RegisterMethods isn't needed
    // here.
    const NativeMethod constructor = NativeMethod::Constructor<&BigScaler::Make>();
    EXPECT_TRUE(constructor.IsConstructor());
    // The wrapped Make is a static function, but the method must present itself as a constructor.
    EXPECT_FALSE(constructor.IsStatic());
    EXPECT_EQ(constructor.Name(), ".ctor");
    // The key shows a void return, as .NET constructors do, although Make returns a pointer.
    EXPECT_EQ(constructor.GetKey(), "System.Void(System.Int32)");
    std::vector<Value> args{Value(5)};
    // No instance goes in; the new object comes back as the result, holding the 5 it was given.
    EXPECT_EQ(constructor.Invoke(Value(), args).Cast<std::shared_ptr<BigScaler>>()->total, 5);
}

// The type identity and the class naming it register in static initialisers, in either order: both
// are the one "System.Type".
TEST(NativeTypeTest, AClassNamedAsTheTypeIdentityIsThatType) {
    const NativeType& identity = NativeType::TypeIdentity();
    // Registering a class under a name that is already taken by the identity must return that
    // descriptor and not make a second one.
    const NativeType& view = NativeType::ClassType<NativeTypeTests::TypeView>("System.Type");
    EXPECT_EQ(&view, &identity);
    // The lookup by C++ type has to agree with the lookup by name, so both lead to one descriptor.
    EXPECT_EQ(NativeType::Find(typeid(NativeTypeTests::TypeView)), &identity);
}

}  // namespace
