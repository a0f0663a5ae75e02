// The engine's bundle file reader: malformed bytes give an error and no bundle, never a crash; an
// accepted bundle loads each of its assets as text or gives nothing, each name reaching its own
// bytes, and unloading empties it. The same input, split into dependencies and text assets, makes a
// bundle that reads back whole: every name reaches its own bytes, refused only for two names equal
// ignoring case.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/TextAsset.h"
#include "platform/runtime/Text.h"

namespace {

void ReadAsGiven(const uint8_t* data, size_t size) {
    std::string error;
    const auto bundle =
        Engine::AssetBundle::Read("fuzz", std::string(reinterpret_cast<const char*>(data), size), error);
    if (!bundle) {
        TAVRIX_FUZZ_CHECK(!error.empty());
        return;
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
}

void RoundTrip(const uint8_t* data, size_t size) {
    Fuzz::FuzzInput input(data, size);
    std::vector<std::string> dependencies(input.Take<uint8_t>() % 4);
    for (std::string& dependency : dependencies) {
        dependency = input.TakeText();
    }
    std::vector<Engine::AssetBundle::Entry> assets(input.Take<uint8_t>() % 8);
    std::set<std::string> names;
    bool clash = false;
    for (auto& asset : assets) {
        asset.name = input.TakeText() + ".txt";
        asset.bytes = input.TakeText();
        clash = !names.insert(Runtime::ToLowerInvariant(asset.name)).second || clash;
    }
    std::string error;
    const auto bundle =
        Engine::AssetBundle::Read("fuzz", Engine::AssetBundle::Write(dependencies, assets), error);
    TAVRIX_FUZZ_CHECK(!bundle == clash);
    if (!bundle) {
        TAVRIX_FUZZ_CHECK(error.find("is listed twice") != std::string::npos);
        return;
    }
    TAVRIX_FUZZ_CHECK(bundle->GetAllDependencies() == dependencies);
    for (const auto& asset : assets) {
        const auto text = bundle->LoadAsset<Engine::TextAsset>(asset.name);
        TAVRIX_FUZZ_CHECK(text && text->Text() == asset.bytes);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::SilenceLog();
    ReadAsGiven(data, size);
    RoundTrip(data, size);
    return 0;
}
