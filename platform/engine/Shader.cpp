#include "platform/engine/Shader.h"

#include <algorithm>
#include <mutex>

#include "platform/engine/StringHash.h"

namespace Engine {

namespace {

// Bundles may build shaders off the main thread, so the set of live shaders is guarded.
struct LiveShaders {
    std::mutex mutex;
    std::vector<Shader*> shaders;  // not owned: each shader removes itself when it dies
};

// Never destroyed: shaders kept by other statics die after it at exit.
LiveShaders& Live() {
    static LiveShaders* const live = new LiveShaders;
    return *live;
}

}  // namespace

Shader::Shader(std::string name, std::vector<uint8_t> bytes)
    : BinaryAsset(std::move(name), std::move(bytes)) {
    LiveShaders& live = Live();
    const std::lock_guard lock(live.mutex);
    live.shaders.push_back(this);
}

Shader::~Shader() {
    LiveShaders& live = Live();
    const std::lock_guard lock(live.mutex);
    live.shaders.erase(std::find(live.shaders.begin(), live.shaders.end(), this));
}

bool Shader::IsWarmedUp() const {
    const std::lock_guard lock(Live().mutex);
    return m_warmedUp;
}

void Shader::WarmupAllShaders() {
    LiveShaders& live = Live();
    const std::lock_guard lock(live.mutex);
    for (Shader* shader : live.shaders) {
        if (!shader->IsDestroyed()) {
            shader->m_warmedUp = true;
        }
    }
}

int Shader::PropertyToID(std::string_view name) {
    return StringHash(name);
}

}  // namespace Engine
