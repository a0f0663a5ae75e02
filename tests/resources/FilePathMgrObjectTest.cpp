/*
 * Tests the side of FilePathMgr that chooses a value's binary form from a declared type at run
 * time, for single values and for properties found by reflection. The fixture gives each test a
 * fresh FilePathMgr and an application whose folders lie in a temporary folder. Values go out to a
 * file there and are read back in the same order. The file does not record their types, so the
 * reader has to name the same ones again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "hotupdate/reflection/Help.h"
#include "platform/engine/Application.h"
#include "platform/engine/RuntimePlatform.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/NativeMethod.h"
#include "resources/FilePathMgr.h"
#include "tests/foundation/SingletonReset.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace FilePathMgrObjects {

class Gauge {
public:
    float Level() const { return level; }
    void SetLevel(float value) { level = value; }
    float level = 0.0f;
};
TAVRIX_NATIVE_CLASS(Gauge, "FilePathMgrObjects.Gauge");

// The constant exists so that its initialiser runs at program start, before the tests. Filing the
// pair get_Level and set_Level is what lets the reflection lookup find a property called "Level".
[[maybe_unused]] const bool filed = [] {
    const Runtime::NativeType& gauge = Runtime::TypeOf<Gauge>();
    gauge.AddMethod(Runtime::NativeMethod::Of<&Gauge::Level>("get_Level"));
    gauge.AddMethod(Runtime::NativeMethod::Of<&Gauge::SetLevel>("set_Level"));
    return true;
}();

}  // namespace FilePathMgrObjects

namespace {

using qorm::IL::TypeInfo;
using Runtime::Value;
using Utils::FilePathMgr;

class FilePathMgrObjectTest : public ::testing::Test {
protected:
    // Constructor bodies run after the members are set up and destructor bodies before they are
    // torn down, so both resets happen while the application and its folder exist. The next test
    // therefore cannot meet an instance that still holds this test's paths.
    FilePathMgrObjectTest() { Testing::ResetSingleton<FilePathMgr>(); }
    ~FilePathMgrObjectTest() override { Testing::ResetSingleton<FilePathMgr>(); }

    std::filesystem::path File() const {
        return std::filesystem::path(FilePathMgr::Instance().WritePath()) / "values.bin";
    }

    // The order of these three members matters: the settings are built from the folder, and the
    // application from the settings.
    Engine::Testing::TempFolder m_folder;
    Engine::Settings m_settings = [this] {
        Engine::Settings settings;
        settings.dataPath = m_folder.Path() / "data";
        settings.persistentDataPath = m_folder.Path() / "persistent";
        settings.temporaryCachePath = m_folder.Path() / "temp";
        // Opening an output file does not create missing folders, so this one is made up front.
        std::filesystem::create_directories(settings.persistentDataPath);
        return settings;
    }();
    Engine::Application m_app{m_settings};
};

TEST_F(FilePathMgrObjectTest, ValuesOfEachDeclaredTypeRoundTripThroughAFile) {
    using Runtime::NativeType;
    using Runtime::TypeCode;
    // The last column differs where a round trip changes the value. Unsigned numbers come back
    // signed: 4000000000 - 4294967296 = -294967296, and 65535 becomes -1. A null comes back as its
    // type's default: empty text, 0 or a zero vector. An enumeration comes back as its plain int32
    // number.
    const struct {
        const char* what;
        TypeInfo type;
        Value value;
        Value read;
    } cases[] = {
        {"int32", NativeType::Primitive(TypeCode::Int32), -5, -5},
        {"uint32 as int32", NativeType::Primitive(TypeCode::UInt32), 4000000000u, std::int32_t(-294967296)},
        {"int64", NativeType::Primitive(TypeCode::Int64), std::int64_t{1} << 40, std::int64_t{1} << 40},
        {"uint16 as int16", NativeType::Primitive(TypeCode::UInt16), std::uint16_t{65535}, std::int16_t{-1}},
        {"float", NativeType::Primitive(TypeCode::Single), 1.5f, 1.5f},
        {"double", NativeType::Primitive(TypeCode::Double), -2.25, -2.25},
        {"string", NativeType::Primitive(TypeCode::String), "\xC3\xA9", "\xC3\xA9"},
        {"null string", NativeType::Primitive(TypeCode::String), Value(), ""},
        {"byte", NativeType::Primitive(TypeCode::Byte), std::uint8_t{7}, std::uint8_t{7}},
        {"bool", NativeType::Primitive(TypeCode::Boolean), true, true},
        {"null int32", NativeType::Primitive(TypeCode::Int32), Value(), 0},
        {"enumeration as int32", Runtime::TypeOf<Engine::RuntimePlatform>(),
         Value::Box(Engine::RuntimePlatform::WindowsPlayer), std::int32_t{2}},
        {"vector", Runtime::TypeOf<Engine::Vector3>(), Value::Box(Engine::Vector3{1, 2, 3}),
         Value::Box(Engine::Vector3{1, 2, 3})},
        {"null vector", Runtime::TypeOf<Engine::Vector3>(), Value(), Value::Box(Engine::Vector3{})},
    };
    FilePathMgr& mgr = FilePathMgr::Instance();
    {
        // The inner scope closes the file, so everything is flushed before it is opened for
        // reading.
        std::ofstream out(File(), std::ios::binary);
        for (const auto& c : cases) {
            EXPECT_TRUE(mgr.WriteObject(&out, c.value, c.type)) << c.what;
        }
    }
    std::ifstream in(File(), std::ios::binary);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Value read = mgr.ReadObject(&in, c.type);
        // The type is compared as well as the text, because a byte 7 and an int32 7 print alike.
        ASSERT_EQ(read.Type(), c.read.Type());
        EXPECT_EQ(read.ToString(), c.read.ToString());
    }
    // Reaching the end exactly shows that the reads together took as many bytes as the writes
    // produced.
    EXPECT_EQ(in.peek(), std::ifstream::traits_type::eof());
    // A missing stream or an empty type is answered with false or null. An unsupported type throws
    // instead, as the last test shows.
    EXPECT_FALSE(mgr.WriteObject(nullptr, 1, NativeType::Primitive(TypeCode::Int32)));
    EXPECT_FALSE(mgr.WriteObject(&std::cout, 1, TypeInfo()));
    EXPECT_TRUE(mgr.ReadObject(&in, TypeInfo()).IsNull());
}

TEST_F(FilePathMgrObjectTest, PropertiesAreWrittenAndReadByTheirDeclaredType) {
    FilePathMgr& mgr = FilePathMgr::Instance();
    const qorm::IL::PropertyInfo* level =
        qorm::IL::Help::GetProperty(Runtime::TypeOf<FilePathMgrObjects::Gauge>(), "Level");
    ASSERT_NE(level, nullptr);
    {
        std::ofstream out(File(), std::ios::binary);
        EXPECT_TRUE(mgr.WriteProperty(&out, level, 0.75f));
        EXPECT_FALSE(mgr.WriteProperty(&out, nullptr, 0.75f));
    }
    auto gauge = std::make_shared<FilePathMgrObjects::Gauge>();
    std::ifstream in(File(), std::ios::binary);
    // A read without a target object must fail before it takes bytes from the stream: the next
    // line reads 0.75 from the same position.
    EXPECT_FALSE(mgr.ReadProperty(&in, level, Value()));
    EXPECT_TRUE(mgr.ReadProperty(&in, level, Value::Box(gauge)));
    EXPECT_EQ(gauge->level, 0.75f);
}

// A cut file reads the stream's end values, as every primitive does; a type outside the table is
// refused with its error either way.
TEST_F(FilePathMgrObjectTest, CutFilesReadEndValuesAndOtherTypesAreRefused) {
    FilePathMgr& mgr = FilePathMgr::Instance();
    const TypeInfo text = Runtime::NativeType::Primitive(Runtime::TypeCode::String);
    {
        std::ofstream out(File(), std::ios::binary);
        mgr.WriteObject(&out, "abcdef", text);
    }
    // Seven bytes keep the four-byte length and three characters. The length still says 6, yet the
    // read returns just "abc".
    std::filesystem::resize_file(File(), 7);
    std::ifstream in(File(), std::ios::binary);
    EXPECT_EQ(mgr.ReadObject(&in, text).Cast<std::string>(), "abc");
    // The stream is used up here, so each byte reads as 0xFF: four of them make an int32 of -1,
    // and one makes the byte 255.
    EXPECT_EQ(
        mgr.ReadObject(&in, Runtime::NativeType::Primitive(Runtime::TypeCode::Int32)).Cast<std::int32_t>(),
        -1);
    EXPECT_EQ(
        mgr.ReadObject(&in, Runtime::NativeType::Primitive(Runtime::TypeCode::Byte)).Cast<std::uint8_t>(),
        255);

    // Opening for writing empties the file that the input stream still has open. That does no
    // harm, since the stream is already at its end.
    std::ofstream out(File(), std::ios::binary);
    const TypeInfo plane = Runtime::TypeOf<Engine::Vector2>();
    try {
        mgr.WriteObject(&out, Value::Box(Engine::Vector2{}), plane);
        ADD_FAILURE() << "written";
    } catch (const Runtime::Exception& error) {
        // The message gives the type's short name, without its namespace.
        EXPECT_STREQ(error.what(), "not support convert: Vector2");
    }
    // Even at the end of the stream the unsupported type throws and does not fall back to an end
    // value.
    EXPECT_THROW(mgr.ReadObject(&in, plane), Runtime::Exception);
}

}  // namespace
