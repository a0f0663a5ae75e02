#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// Tells the layout groups above it how to treat its object; only whether to leave it out is kept.
class LayoutElement final : public Behaviour {
public:
    bool IgnoreLayout() const { return m_ignoreLayout; }
    void SetIgnoreLayout(bool ignore) { m_ignoreLayout = ignore; }

private:
    bool m_ignoreLayout = false;
};

TAVRIX_NATIVE_CLASS(LayoutElement, "Engine.LayoutElement", Behaviour);

}  // namespace Engine
