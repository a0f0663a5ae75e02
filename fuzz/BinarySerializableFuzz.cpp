// The serializer's readers over stored bytes and their list of engine objects, into the fixture types
// of the serializer's tests: records of every codec, lists, arrays and dictionaries of several
// depths, typed objects, smart records, handles and engine-object references. Input: a target
// byte, a flags byte, then the stored bytes. Properties: every failure is one of the runtime's
// errors; what is read is no larger than the input allows; and whatever a reader leaves is written
// again, and those bytes read back to an equal value that writes the same bytes.
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "hotupdate/hook/L.h"
#include "hotupdate/reflection/Help.h"
#include "hotupdate/reflection/RefType.h"
#include "hotupdate/serializer/BinarySerializable.h"
#include "hotupdate/serializer/ObjectRefStream.h"
#include "platform/engine/Component.h"
#include "platform/engine/Texture.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector2Int.h"
#include "platform/engine/Vector3Int.h"
#include "platform/engine/WorldObject.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/NativeField.h"
#include "platform/runtime/NativeMethod.h"
#include "platform/script/Domain.h"

// The script runtime takes these signals for itself, and its heap is never given back.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1:detect_stack_use_after_return=0:detect_leaks=0";
}

namespace Fuzz {
// The serializer tests' fixture assembly, embedded by the build.
std::span<const std::byte> SerializerFixture();
}  // namespace Fuzz

namespace SerialFuzz {

class Root {
public:
    virtual ~Root() = default;
    static std::shared_ptr<Root> New() { return std::make_shared<Root>(); }
    Runtime::DateTime when{};
    Engine::Vector2Int cell{};
    Engine::Vector3Int block{};
    Engine::Ptr<Engine::Component> part;
    Engine::Ptr<Engine::Object> thing;
    std::shared_ptr<qorm::RefType> data;
    std::shared_ptr<qorm::RefType> anyData;
};
TAVRIX_NATIVE_CLASS(Root, "SerialFuzz.Root");

[[maybe_unused]] const bool filed = [] {
    using Runtime::NativeField;
    const Runtime::NativeType& root = Runtime::TypeOf<Root>();
    root.AddMethod(Runtime::NativeMethod::Constructor<&Root::New>());
    root.AddField(NativeField::Of<&Root::when>("when"));
    root.AddField(NativeField::Of<&Root::cell>("cell"));
    root.AddField(NativeField::Of<&Root::block>("block"));
    root.AddField(NativeField::Of<&Root::part>("part"));
    root.AddField(NativeField::Of<&Root::thing>("thing"));
    root.AddField(
        NativeField::Of<&Root::data>("data").WithAttribute("qorm.ILSerializable", "Serial.Everything"));
    root.AddField(NativeField::Of<&Root::anyData>("anyData"));
    return true;
}();

}  // namespace SerialFuzz

namespace {

using qorm::BinarySerializable;
using qorm::IL::Help;
using Runtime::Value;

constexpr const char* kTypes[] = {"SerialFuzz.Root", "Serial.Everything", "Serial.Shelf", "Serial.Node",
                                  "Serial.After",    "Serial.Five",       "Serial.Smart", "System.Object"};

struct World {
    World() {
        // The runtime takes the abort signal on start; the fuzzer's own handler keeps the input of a
        // failed property.
        struct sigaction abortHandler {};
        sigaction(SIGABRT, nullptr, &abortHandler);
        domain = std::make_unique<Script::Domain>("fuzz");
        sigaction(SIGABRT, &abortHandler, nullptr);
        domain->LoadAssembly(Fuzz::SerializerFixture(), "SerializerFixture.dll");
        Help::SetDomain(domain.get());
        Help::Init();
    }

    std::unique_ptr<Script::Domain> domain;
    std::shared_ptr<Engine::WorldObject> holder = Engine::WorldObject::CreateTemplate("w");
    std::shared_ptr<Engine::Texture> texture = std::make_shared<Engine::Texture>("t", 1, 1);
};

std::vector<std::uint8_t> Write(const qorm::ITypeSerialize& serializer, const Value& value,
                                qorm::EngineObjectList& objs) {
    qorm::ObjectRefStream out(64, objs);
    serializer.WriteTo(value, out);
    return out.GetBytes();
}

Value Read(const qorm::ITypeSerialize& serializer, Value value, const std::vector<std::uint8_t>& bytes,
           qorm::EngineObjectList& objs) {
    qorm::ObjectRefStream in(bytes, objs);
    in.SetWritePos(static_cast<std::int32_t>(bytes.size()));
    serializer.MergeFrom(value, in);
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::SilenceLog();
    qorm::L::Set(nullptr);
    static World world;
    Fuzz::FuzzInput input(data, size);
    const char* typeName = kTypes[input.Take<std::uint8_t>() % std::size(kTypes)];
    const std::uint8_t flags = input.Take<std::uint8_t>();
    const std::string_view rest = input.Rest();
    const std::vector<std::uint8_t> stored(rest.begin(), rest.end());

    const qorm::ITypeSerialize& serializer = *BinarySerializable::GetByType(Help::GetType(typeName));
    qorm::EngineObjectList objs = {world.holder->GetTransform(), Engine::Ptr<Engine::Object>(world.texture)};
    objs.resize(flags >> 6);
    Value read;
    try {
        const Value start = (flags & 1) != 0 ? Help::Create(Help::GetType(typeName)) : Value();
        read = Read(serializer, start, stored, objs);
    } catch (const Runtime::Exception&) {
        return 0;
    }

    qorm::EngineObjectList first;
    const std::vector<std::uint8_t> written = Write(serializer, read, first);
    // A value is at most a fixed size per stored byte: no count reaches past what was stored.
    TAVRIX_FUZZ_CHECK(written.size() <= (stored.size() + 1) * 4096);
    const Value again = Read(serializer, Value(), written, first);
    qorm::EngineObjectList second;
    TAVRIX_FUZZ_CHECK(Write(serializer, again, second) == written);
    TAVRIX_FUZZ_CHECK(BinarySerializable::IsEquip(again, Read(serializer, Value(), written, second)));
    return 0;
}
