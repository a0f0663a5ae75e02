#pragma once

#include <string>

#include "platform/engine/Object.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// Base of loaded assets (templates, textures, text assets, ...). Unloading an asset's data keeps the
// object and its instance id: holders still see it, only its payload is gone until it is loaded again.
class Asset : public Object {
public:
    using Object::Object;

    bool IsDataLoaded() const { return m_dataLoaded; }
    // How often the data was unloaded; lets callers see that an unload really reached the asset.
    int DataUnloadCount() const { return m_dataUnloadCount; }

    void UnloadData();
    // Kinds call this when they (re)load their payload.
    void MarkDataLoaded() { m_dataLoaded = true; }

protected:
    // Kinds drop their payload here.
    virtual void OnUnloadData() {}

private:
    bool m_dataLoaded = true;
    int m_dataUnloadCount = 0;
};

TAVRIX_NATIVE_CLASS(Asset, "Engine.Asset", Object);

}  // namespace Engine
