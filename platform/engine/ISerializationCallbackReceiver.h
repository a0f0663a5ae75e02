#pragma once

namespace Engine {

// A component told around the storing and restoring of its stored fields: an instance copy stores the
// original's (WorldObject::Instantiate) and restores them into the copy once the whole copy exists,
// before any of its behaviours wakes.
class ISerializationCallbackReceiver {
public:
    virtual ~ISerializationCallbackReceiver() = default;
    virtual void OnBeforeSerialize() = 0;
    virtual void OnAfterDeserialize() = 0;
};

}  // namespace Engine
