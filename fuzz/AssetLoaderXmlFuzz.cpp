// The XML form of the bundle manifest: bad text gives an error of the runtime's kinds (caught inside)
// or nothing, a text that does not parse maps nothing, and no bundle name the loader accepts, nor any
// dependency it records, leaves the bundle folders.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/XMLParser.h"
#include "fuzz/FuzzInput.h"
#include "platform/engine/ResourceStore.h"
#include "platform/runtime/Errors.h"
#include "resources/AssetLoader.h"

namespace {

// Without an application both roots are empty, so a name resolves to "/" + name.
bool InsideFolders(const std::string& resolved) {
    return resolved.size() > 1 && resolved[0] == '/' &&
           Engine::ResourceStore::StaysInside(resolved.substr(1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::SilenceLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    NsLib::ResMgr::AssetLoader loader;
    loader.LoadXml(text);

    std::shared_ptr<XmlParser::XMLNode> root;
    try {
        root = XmlParser::XMLParser().Parse(text);
    } catch (const Runtime::Exception&) {
        TAVRIX_FUZZ_CHECK(loader.AssetFileNameCount() == 0);
        return 0;
    }
    const auto bundles = root ? root->GetNodeList("AssetBundles>0>AssetBundle") : nullptr;
    if (!bundles) {
        TAVRIX_FUZZ_CHECK(loader.AssetFileNameCount() == 0);
        return 0;
    }
    for (const auto& bundle : *bundles) {
        const auto subFiles = bundle->GetNodeList("SubFiles>0>SubFile");
        for (size_t i = 0; subFiles && i < subFiles->Count(); ++i) {
            const auto record =
                loader.FindAssetInfo(subFiles->At(int(i))->GetValue("@fileName").value_or(""));
            if (!record) {
                continue;
            }
            TAVRIX_FUZZ_CHECK(record->FileName().empty() || InsideFolders(record->FileName()));
            for (const auto& depend : record->DependFileNames()) {
                TAVRIX_FUZZ_CHECK(InsideFolders(depend.fileName));
            }
        }
    }
    return 0;
}
