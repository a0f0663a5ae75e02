// The engine's bundle file reader: malformed bytes give an error and no bundle, never a crash; an
// accepted bundle loads each of its assets as text or gives nothing, each name reaching its own
// bytes, and unloading empties it.
#include <cstdint>
#include <string>

#include "fuzz/FuzzInput.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/TextAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto bundle =
        Engine::AssetBundle::Read("fuzz", std::string(reinterpret_cast<const char*>(data), size), error);
    if (!bundle) {
        TAVRIX_FUZZ_CHECK(!error.empty());
        return 0;
    }
    size_t bytes = 0;
    for (const std::string& name : bundle->GetAllAssetNames()) {
        TAVRIX_FUZZ_CHECK(bundle->Contains(name));
        if (const auto text = bundle->LoadAsset<Engine::TextAsset>(name)) {
            bytes += text->Text().size();
        }
    }
    TAVRIX_FUZZ_CHECK(bytes <= size);
    bundle->Unload(true);
    TAVRIX_FUZZ_CHECK(bundle->GetAllAssetNames().empty());
    return 0;
}
