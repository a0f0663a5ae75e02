/*
 * Finds the folder the client reads its data from and words any failure for the user. A given
 * folder is checked step by step, so the error names the first thing wrong with it; without one,
 * the candidates are tried in order and the first that holds the resources wins. The checks use
 * the error-code forms of the file-system calls, so a path that cannot be queried fails its check
 * instead of throwing a file-system error.
 */
#include "app/DataFolder.h"

#include <system_error>

#include "platform/engine/Settings.h"
#include "platform/runtime/Text.h"

namespace {

constexpr const char* kResources = "Resources";

std::string Quoted(const std::filesystem::path& path) {
    return Runtime::Quote(path.string());
}

// Follows symbolic links in the part of the path that exists; if that fails, the path is made
// absolute and tidied as text only.
std::filesystem::path Absolute(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::weakly_canonical(path, error);
    if (error) {
        absolute = std::filesystem::absolute(path, error).lexically_normal();
    }
    return absolute;
}

}  // namespace

bool DataFolder::HoldsResources(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_directory(folder / kResources, error);
}

DataFolder::Found DataFolder::Resolve(const std::filesystem::path& given,
                                      const std::vector<std::filesystem::path>& candidates) {
    Found found;
    if (given.empty()) {
        std::string looked;
        for (const auto& candidate : candidates) {
            if (HoldsResources(candidate)) {
                found.folder = Absolute(candidate);
                return found;
            }
            // Two failed candidates A and B end up as "looked in A and B", each made absolute and
            // quoted.
            looked += (looked.empty() ? "" : " and ") + Quoted(Absolute(candidate));
        }
        found.error = "no data folder found: looked in " + looked;
        found.hint = "pass the folder that holds Resources/ with --data <folder>";
        return found;
    }
    const std::filesystem::path folder = Absolute(given);
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) {
        found.error = "data folder " + Quoted(folder) + " does not exist";
        return found;
    }
    if (!std::filesystem::is_directory(folder, error)) {
        found.error = "data folder " + Quoted(folder) + " is not a folder";
        return found;
    }
    if (!HoldsResources(folder)) {
        found.error = "data folder " + Quoted(folder) + " has no " + kResources + " folder";
        // The common slip: naming the resources folder itself.
        if (folder.filename() == kResources || std::filesystem::is_directory(folder / "Configs", error)) {
            // For /games/data/Resources the hint names /games/data.
            found.hint = "that looks like the resources folder itself; pass the folder above it: --data " +
                         Quoted(folder.parent_path());
        }
        return found;
    }
    found.folder = folder;
    return found;
}

std::vector<std::filesystem::path> DataFolder::DefaultCandidates() {
    std::error_code error;
    return {std::filesystem::current_path(error) / "data", Engine::Settings::Defaults().dataPath};
}
