// The engine's bundle file reader: malformed bytes give an error and no bundle, never a crash; an
// accepted bundle loads each of its assets as text or gives nothing, and unloading empties it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/TextAsset.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto bundle =
        Engine::AssetBundle::Read("fuzz", std::string(reinterpret_cast<const char*>(data), size), error);
    if (!bundle) {
        Check(!error.empty());
        return 0;
    }
    size_t bytes = 0;
    for (const std::string& name : bundle->GetAllAssetNames()) {
        Check(bundle->Contains(name));
        if (const auto text = bundle->LoadAsset<Engine::TextAsset>(name)) {
            bytes += text->Text().size();
        }
    }
    Check(bytes <= size);
    bundle->Unload(true);
    Check(bundle->GetAllAssetNames().empty());
    return 0;
}
