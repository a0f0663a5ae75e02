#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hotupdate/reflection/RefType.h"
#include "hotupdate/serializer/AnyID.h"
#include "hotupdate/serializer/ObjectRefStream.h"
#include "platform/engine/Component.h"

namespace qorm {

// What a scene component keeps of the interpreted object it hosts: the type's name and the object's
// fields as bytes with the engine objects they index, or as a tree; and the handle on the object once
// made. Main thread only.
class CustomizeData {
public:
    // Empty: no hosted object.
    std::string typeName;
    EngineObjectList objs;
    std::vector<std::uint8_t> bytes;
    // Used instead of the bytes when present with a key.
    std::shared_ptr<Nested::Any0> anyValue;

    const std::string& TypeName() const { return typeName; }
    // Restores first when there is a type name and no handle yet.
    std::shared_ptr<RefType> GetRefType(Engine::Component& owner);
    // Creates the object, or keeps the one of the same type, and merges the stored fields into it.
    // Only an interpreted type is made: a stored name must not choose which native code runs.
    void OnAfterDeserialize(Engine::Component& owner);
    // Hosts an existing object; the stored fields stay as they are.
    void SetInstance(const Runtime::Value& obj, Engine::Component& owner);
    void ResetNested() { anyValue.reset(); }
    bool IsUsedBytes() const { return !anyValue || anyValue->dataKey.empty(); }

private:
    std::shared_ptr<RefType> refType_;
    // The type name was refused: not asked again until the next restore.
    bool refused_ = false;
};

}  // namespace qorm
