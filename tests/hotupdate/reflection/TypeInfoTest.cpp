/*
 * Checks that reflection handles a native C++ class by name as it does a script class, and that it
 * picks out the fields that count as serialisable. FiledPanel registers the members of Panel on
 * its runtime type, the test fixture calls it before a test body runs, and the tests then go
 * through Help, FieldInfo or RefType. The filed members and the static s_shared last for the
 * process, while the registry is rebuilt per test.
 */
#include "hotupdate/reflection/TypeInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hotupdate/reflection/Help.h"
#include "hotupdate/reflection/RefType.h"
#include "platform/engine/Color.h"
#include "platform/engine/Log.h"
#include "platform/engine/Vector3.h"
#include "platform/runtime/NativeField.h"
#include "platform/runtime/NativeMethod.h"
#include "tests/hotupdate/reflection/ReflectionTestSupport.h"

namespace ReflectNative {

class Panel {
public:
    virtual ~Panel() = default;
    int Width() const { return width; }
    void SetWidth(int value) { width = value; }
    int Height() const { return 3; }

    int number = 1;
    std::string text;
    Engine::Color tint;
    Engine::Vector3 offset;
    std::shared_ptr<qorm::RefType> handle;
    std::shared_ptr<qorm::RefType> missingHandle;
    int hidden = 0;
    int kept = 0;
    int skipped = 0;
    int width = 0;
    static inline int s_shared = 0;
};
TAVRIX_NATIVE_CLASS(Panel, "ReflectNative.Panel");

class WidePanel : public Panel {};
TAVRIX_NATIVE_CLASS(WidePanel, "ReflectNative.WidePanel", Panel);

// Filed once for the process, as classes file their members at start-up.
const Runtime::NativeType& FiledPanel() {
    static const Runtime::NativeType& type = []() -> const Runtime::NativeType& {
        using Runtime::NativeField;
        using Runtime::NativeMethod;
        const Runtime::NativeType& panel = Runtime::TypeOf<Panel>();
        panel.AddField(NativeField::Of<&Panel::number>("number"));
        panel.AddField(NativeField::Of<&Panel::text>("text"));
        panel.AddField(NativeField::Of<&Panel::tint>("tint"));
        panel.AddField(NativeField::Of<&Panel::offset>("offset"));
        // The attribute's argument names a script type. The registry knows Reflect.Marked but not
        // Reflect.Missing, and that decides which of the two handles counts as serialisable.
        panel.AddField(
            NativeField::Of<&Panel::handle>("handle").WithAttribute("qorm.ILSerializable", "Reflect.Marked"));
        panel.AddField(NativeField::Of<&Panel::missingHandle>("missingHandle")
                           .WithAttribute("qorm.ILSerializable", "Reflect.Missing"));
        // hidden and kept are both filed as non-public; the SerializeField mark is what lets kept
        // through.
        panel.AddField(NativeField::Of<&Panel::hidden>("hidden", false));
        panel.AddField(NativeField::Of<&Panel::kept>("kept", false).WithAttribute("Engine.SerializeField"));
        panel.AddField(NativeField::Of<&Panel::skipped>("skipped").NonSerialized());
        panel.AddField(NativeField::Of<&Panel::s_shared>("s_shared"));
        // The get_ and set_ prefixes make these accessors the property Width. Height gets a getter
        // alone, so a write to it fails.
        panel.AddMethod(NativeMethod::Of<&Panel::Width>("get_Width"));
        panel.AddMethod(NativeMethod::Of<&Panel::SetWidth>("set_Width"));
        panel.AddMethod(NativeMethod::Of<&Panel::Height>("get_Height"));
        return panel;
    }();
    return type;
}

}  // namespace ReflectNative

namespace {

using qorm::RefType;
using qorm::IL::FieldInfo;
using qorm::IL::Help;
using ReflectNative::Panel;
using ReflectNative::WidePanel;

class TypeInfoTest : public ReflectionTest::Fixture {
protected:
    TypeInfoTest() { ReflectNative::FiledPanel(); }
};

TEST_F(TypeInfoTest, NativeFieldsFollowTheSerialisableRules) {
    std::vector<std::string> names;
    // Names arrive in the order the fields were filed, and the comparison below depends on that
    // order.
    for (const FieldInfo& field : Help::GetSerializeField(Runtime::TypeOf<Panel>())) {
        names.push_back(field.Name());
    }
    // Static, unmarked non-public, non-serialised and a handle naming an unknown type are left out;
    // the engine's colour and vector are serialisable values.
    EXPECT_EQ(names, (std::vector<std::string>{"number", "text", "tint", "offset", "handle", "kept"}));
    EXPECT_TRUE(log->Contains("class:ReflectNative.Panel field:missingHandle Reflect.Missing不存在此类型!"));
}

TEST_F(TypeInfoTest, NativeMembersAreReachedByName) {
    auto object = std::make_shared<WidePanel>();
    RefType panel{Runtime::Value::Box(object)};
    EXPECT_EQ(panel.FullName(), "ReflectNative.WidePanel");
    // Found on the base class.
    EXPECT_EQ(panel.GetField("number").Cast<int>(), 1);
    // The handle works on the boxed object itself, so text written by name shows up in object.
    panel.SetField("text", std::string("t"));
    panel.SetProperty("Width", 4);
    EXPECT_EQ(object->text, "t");
    EXPECT_EQ(panel.GetProperty("Width").Cast<int>(), 4);
    EXPECT_EQ(panel.GetProperty("Height").Cast<int>(), 3);
    // A static field can be written through an instance handle. The value would outlive this test,
    // which is why it is set back to 0.
    panel.SetField("s_shared", 9);
    EXPECT_EQ(Panel::s_shared, 9);
    Panel::s_shared = 0;
    EXPECT_EQ(log->Count(Engine::LogType::Error), 0u);

    // This write and the one to number fail inside the handle: they are logged, not thrown, and
    // number keeps its 1. The log names the object's own class WidePanel, though the members are
    // filed on Panel.
    panel.SetProperty("Height", 1);
    EXPECT_TRUE(log->Contains("SetProperty type:WidePanel name:Height"));
    panel.SetField("number", std::string("x"));
    EXPECT_TRUE(log->Contains("SetField type:WidePanel name:number"));
    EXPECT_EQ(object->number, 1);
    EXPECT_EQ(log->Count(Engine::LogType::Exception), 2u);
}

TEST_F(TypeInfoTest, InstanceFieldOfNullIsANullReference) {
    const FieldInfo* number = Help::GetField(Runtime::TypeOf<Panel>(), "number");
    ASSERT_NE(number, nullptr);
    // Read directly through FieldInfo, a null object throws at the caller, whereas RefType logs
    // its failures.
    EXPECT_THROW(number->GetValue({}), Runtime::NullReferenceException);
}

}  // namespace
