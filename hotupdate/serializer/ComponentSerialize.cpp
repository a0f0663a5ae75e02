/*
 * Hands an object to the serializer that BinarySerializable finds for it and returns either a byte
 * stream with its own list of engine objects or a tree under one root node. The two merges go the
 * other way, into an object that already exists. They pass on a local variable holding the value,
 * so a serializer that assigns a new value to it does not change the caller's reference.
 */
#include "hotupdate/serializer/ComponentSerialize.h"

#include <exception>
#include <vector>

#include "hotupdate/serializer/BinarySerializable.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"

namespace qorm {
namespace {

// Built before the stream that refers to it, so the list outlives every use the stream makes of it.
struct OwnedList {
    EngineObjectList list;
};

// The list comes in through a base class, since bases are built in the order they are listed and
// before any member. With the two bases swapped, the stream would be given a list that does not
// exist yet.
class OwningObjectRefStream final : private OwnedList, public ObjectRefStream {
public:
    explicit OwningObjectRefStream(std::int32_t size) : ObjectRefStream(size, OwnedList::list) {}
};

}  // namespace

std::unique_ptr<ObjectRefStream> ComponentSerialize::WriteTo(const Runtime::Value& obj) {
    auto ms = std::make_unique<OwningObjectRefStream>(512);
    BinarySerializable::WriteTo(obj, *ms);
    return ms;
}

void ComponentSerialize::MergeFrom(const Runtime::Value& obj, std::span<const std::uint8_t> bytes,
                                   EngineObjectList& objs) {
    if (bytes.empty()) {
        return;
    }
    ObjectRefStream ms(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), objs);
    // Puts the write position behind the data, so 40 given bytes put it at 40.
    ms.SetWritePos(static_cast<std::int32_t>(bytes.size()));
    Runtime::Value target = obj;
    BinarySerializable::MergeFrom(target, &ms);
}

std::shared_ptr<Nested::Any0> ComponentSerialize::WriteToTS(const Runtime::Value& obj) {
    auto root = std::make_shared<Nested::Any0>();
    root->dataKey = ".root";
    Runtime::Value value = obj;
    const ITypeSerialize* serializer = BinarySerializable::GetByInstance(value);
    if (!serializer) {
        throw Runtime::NotSupportedException("No serializer for the object.");
    }
    serializer->WriteTo(value, *root);
    return root;
}

void ComponentSerialize::MergeFrom(const Runtime::Value& obj, Nested::AnyBase* node) {
    if (!node) {
        Engine::Debug::LogException(
            Runtime::NullReferenceException("Object reference not set to an instance of an object."));
        return;
    }
    Runtime::Value target = obj;
    BinarySerializable::MergeFrom(target, *node);
}

}  // namespace qorm
