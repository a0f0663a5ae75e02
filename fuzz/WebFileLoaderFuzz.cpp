// The web file loader's URLs, the first "@" standing for the streaming-assets folder: a URL reads a
// file of the package whole or finishes with an error and nothing, never a file outside the package
// and never a folder.
#include <cstdint>
#include <fstream>
#include <set>
#include <string>

#include "fuzz/FuzzInput.h"
#include "platform/engine/Application.h"
#include "platform/engine/WebFileLoader.h"

namespace {

// What the package holds, each file's text distinct from the others'.
const std::set<std::string> kPackage = {"1.0.3", "data file", ""};

Engine::Application& App() {
    static Engine::Application app = [] {
        const Engine::Settings settings = Fuzz::ScratchSettings();
        std::filesystem::create_directories(settings.streamingAssetsPath / "folder");
        std::ofstream(settings.streamingAssetsPath / "version.txt", std::ios::binary) << "1.0.3";
        std::ofstream(settings.streamingAssetsPath / "empty.txt", std::ios::binary);
        std::ofstream(settings.dataPath / "inside.txt", std::ios::binary) << "data file";
        std::ofstream(Fuzz::ScratchFolder() / "outside.txt", std::ios::binary) << "secret";
        return Engine::Application(settings);
    }();
    return app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine::Application& app = App();
    std::string url(reinterpret_cast<const char*>(data), size);
    if (const size_t at = url.find('@'); at != std::string::npos) {
        url.replace(at, 1, app.StreamingAssetsPath().string());
    }
    const auto loader = Engine::WebFileLoader::Open(url);
    if (url.empty()) {
        TAVRIX_FUZZ_CHECK(!loader);
        return 0;
    }
    TAVRIX_FUZZ_CHECK(loader && loader->Bytes().empty());
    app.Step(0.1f);
    TAVRIX_FUZZ_CHECK(loader->IsDone());
    if (!loader->Error().empty()) {
        TAVRIX_FUZZ_CHECK(loader->Bytes().empty());
        return 0;
    }
    TAVRIX_FUZZ_CHECK(kPackage.contains(std::string(loader->Text())));
    TAVRIX_FUZZ_CHECK(loader->Bytes().size() == loader->Text().size());
    return 0;
}
