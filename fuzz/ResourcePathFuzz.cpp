// Resource names of any text: a name the built-in rule accepts and every path the store accepts
// stays inside the resources folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/FuzzInput.h"
#include "platform/engine/ResourceStore.h"
#include "resources/ResourcesLoader.h"

namespace {

// Works on the text of the path alone, without touching the disk. "a/../b" normalizes to "b" under
// the root and passes, while "../x" comes out as "../x" and fails.
bool StaysInside(const std::string& path) {
    const std::filesystem::path root("/resources-root");
    const std::filesystem::path joined = (root / path).lexically_normal();
    const auto relative = joined.lexically_relative(root);
    // Joining an absolute path drops the root, so "/resources-root/a" would look like "a" here;
    // the root check on the original text rejects it.
    return !relative.empty() && *relative.begin() != ".." && !std::filesystem::path(path).has_root_path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::SilenceLog();
    const std::string path(reinterpret_cast<const char*>(data), size);
    if (Engine::ResourceStore::CheckPath(path)) {
        TAVRIX_FUZZ_CHECK(StaysInside(path));
    }
    // The rule may rewrite its argument, so it gets a copy and path keeps the original for the
    // comparisons.
    std::string name = path;
    if (NsLib::ResMgr::ResourcesLoader::IsResLoaderFileName(name)) {
        TAVRIX_FUZZ_CHECK(name.size() <= path.size());
        if (Engine::ResourceStore::CheckPath(name)) {
            TAVRIX_FUZZ_CHECK(StaysInside(name));
        }
    } else {
        TAVRIX_FUZZ_CHECK(name == path);
    }
    return 0;
}
