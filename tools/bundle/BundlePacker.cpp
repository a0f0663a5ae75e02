/*
 * Turns a tree of authored files into asset bundles and a binary manifest that lists them.
 * PackBundles sorts the files and groups them by folder into Bundle records, and nothing is
 * written until all the input has been read and accepted. WriteBundle then writes each bundle and
 * reads it back, the manifest last, so a failed bundle leaves no new manifest behind. The helpers
 * that can fail return false and put the reason in the caller's `error`.
 */
#include "tools/bundle/BundlePacker.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/FileBytes.h"
#include "platform/engine/ResourceStore.h"
#include "resources/DependBinaryFile.h"

namespace Tools {
namespace {

using File = NsLib::ResMgr::DependBinaryFile;

constexpr std::string_view kSettings = "_bundle.json";
constexpr std::string_view kManifest = "AssetBundles.xml";

// What is gathered for one output bundle. Each packed file adds one entry to `assets` and one to
// `subFiles`, in the same order; `depends` and `compressType` come from the folder's settings and
// keep their defaults without them.
struct Bundle {
    // The first authored path of each asset name, lower-cased: the reader matches names ignoring case.
    std::map<std::string, std::string> paths;
    std::vector<Engine::AssetBundle::Entry> assets;
    std::vector<File::SubFileInfo> subFiles;
    std::vector<File::DependInfo> depends;
    int32_t compressType = 0;
};

std::string Lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // the bytes of non-ASCII names can be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool WriteFile(const std::filesystem::path& file, const std::string& bytes, std::string& error) {
    std::error_code code;
    // The result in `code` is not examined: if the folder could not be made, opening the file
    // fails and the stream check below reports it.
    std::filesystem::create_directories(file.parent_path(), code);
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    if (!out) {
        error = "cannot write \"" + file.string() + "\"";
        return false;
    }
    return true;
}

// Returns the text between the first `Shader "` and the next quote, so `Shader "UI/Glow" {` gives
// UI/Glow. Without the keyword or the closing quote the result is empty.
std::string ShaderName(const std::string& text) {
    constexpr std::string_view kKeyword = "Shader \"";
    const size_t start = text.find(kKeyword);
    if (start == std::string::npos) {
        return {};
    }
    const size_t end = text.find('"', start + kKeyword.size());
    return end == std::string::npos ? std::string()
                                    : text.substr(start + kKeyword.size(), end - start - kKeyword.size());
}

// Both settings are optional, but one that is present must have the right type. Dependencies are
// added as they are checked, so after a failure `bundle` may hold some of them; the caller gives
// up then.
bool ReadSettings(const std::filesystem::path& file, Bundle& bundle, std::string& error) {
    std::string text;
    if (!Engine::ReadFileBytes(file, text)) {
        error = "cannot read \"" + file.string() + "\"";
        return false;
    }
    // With exceptions off, malformed text yields a discarded value. That is not an object, so it
    // ends in the same error as a wrong shape.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    const auto fail = [&] {
        error = "\"" + file.string() +
                "\" must be an object with an integer \"compressType\" and \"dependencies\" "
                "of {\"bundle\": text, \"refCount\": integer}";
        return false;
    };
    if (!json.is_object()) {
        return fail();
    }
    if (const auto type = json.find("compressType"); type != json.end()) {
        if (!type->is_number_integer()) {
            return fail();
        }
        bundle.compressType = type->get<int32_t>();
    }
    if (const auto depends = json.find("dependencies"); depends != json.end()) {
        if (!depends->is_array()) {
            return fail();
        }
        for (const auto& depend : *depends) {
            // An entry that is not an object gets end() for both lookups. The test below compares
            // with end() before it looks at a value, so the order of its conditions matters.
            const auto name = depend.is_object() ? depend.find("bundle") : depend.end();
            const auto weight = depend.is_object() ? depend.find("refCount") : depend.end();
            if (name == depend.end() || !name->is_string() || weight == depend.end() ||
                !weight->is_number_integer()) {
                return fail();
            }
            const std::string& dependency = name->get_ref<const std::string&>();
            // Only the form of the path is checked, not whether a bundle of that name is being
            // packed.
            if (!Engine::ResourceStore::StaysInside(dependency)) {
                error = "the dependency \"" + dependency + "\" of \"" + file.string() +
                        "\" leaves the bundles folder";
                return false;
            }
            bundle.depends.push_back({dependency, weight->get<int32_t>()});
        }
    }
    return true;
}

// Lays out the file header with the bundle count, then for each bundle its header, its files and
// its dependencies. The counts in a header must match the entries written after it. The map
// supplies the bundles in name order.
std::string Manifest(const std::map<std::string, Bundle>& bundles) {
    std::ostringstream out;
    File::FileHeader{File::_CurrVersion, int32_t(bundles.size()), File::FLAG_UNCOMPRESS}.SaveToStream(out);
    for (const auto& [name, bundle] : bundles) {
        // The fourth value is true for a bundle of exactly one file.
        File::ABFileHeader{int32_t(bundle.subFiles.size()),
                           int32_t(bundle.depends.size()),
                           false,
                           bundle.subFiles.size() == 1,
                           bundle.compressType,
                           name}
            .SaveToStream(out);
        for (const auto& sub : bundle.subFiles) {
            sub.SaveToStream(out);
        }
        for (const auto& depend : bundle.depends) {
            depend.SaveToStream(out);
        }
    }
    return out.str();
}

// Reads the written file back as the loader will, so a bundle that cannot be loaded is never reported
// as packed.
bool ReadBack(const std::filesystem::path& file, const std::string& written,
              const std::vector<Engine::AssetBundle::Entry>& assets, std::string& error) {
    std::string bytes;
    std::string problem;
    if (!Engine::ReadFileBytes(file, bytes) || bytes != written) {
        problem = "its bytes differ from those written";
    } else if (const auto bundle = Engine::AssetBundle::Read(file.filename().string(), bytes, problem)) {
        for (const auto& asset : assets) {
            // Once a problem is set, later assets are skipped, so the error names the first one
            // missing.
            if (problem.empty() && !bundle->Contains(asset.name)) {
                problem = "the asset \"" + asset.name + "\" is missing";
            }
        }
    }
    if (!problem.empty()) {
        error = "\"" + file.string() + "\" does not read back: " + problem;
        return false;
    }
    return true;
}

bool WriteBundle(const std::filesystem::path& file, const std::vector<std::string>& dependencies,
                 const std::vector<Engine::AssetBundle::Entry>& assets, std::string& error) {
    const std::string bytes = Engine::AssetBundle::Write(dependencies, assets);
    // WriteFile closes its stream on return, so the whole file is on disk before ReadBack opens
    // it; a failed write skips the reading.
    return WriteFile(file, bytes, error) && ReadBack(file, bytes, assets, error);
}

}  // namespace

bool PackBundles(const std::filesystem::path& authored, const std::string& prefix,
                 const std::filesystem::path& output, std::string& error) {
    std::error_code code;
    std::vector<std::filesystem::path> files;
    // With an error code, a folder that cannot be opened or advanced through ends the loop instead
    // of throwing. The check after the loop is what tells a complete listing from a broken one.
    for (std::filesystem::recursive_directory_iterator it(authored, code), end; !code && it != end;
         it.increment(code)) {
        if (it->is_regular_file()) {
            files.push_back(it->path());
        }
    }
    if (code) {
        error = "cannot read the folder \"" + authored.string() + "\": " + code.message();
        return false;
    }
    // Directory iteration has no set order. Sorting fixes the order of entries in a bundle, and
    // which of two clashing names the errors call the first.
    std::sort(files.begin(), files.end());
    std::map<std::string, Bundle> bundles;
    // Folders by bundle name: two whose names differ only in case would fill one bundle.
    std::map<std::string, std::string> folders;
    for (const auto& file : files) {
        const std::filesystem::path relative = file.lexically_relative(authored);
        const std::string folder = relative.parent_path().generic_string();
        // For example, "UI/Icons/Star.png" goes to "ui/icons.ab", and a file directly in the
        // authored folder to "root.ab".
        const std::string name = folder.empty() ? "root.ab" : Lower(folder) + ".ab";
        // The first spelling of a folder is kept. Later files from the same folder find an equal
        // spelling and pass; "UI" after "Ui" does not.
        if (const auto [first, added] = folders.emplace(name, folder); !added && first->second != folder) {
            error = "the folders \"" + first->second + "\" and \"" + folder +
                    "\" differ only in case; both would be the bundle \"" + name + "\"";
            return false;
        }
        Bundle& bundle = bundles[name];
        // Handled before the file is recorded, so the settings never become an asset. The record
        // made above stays even if the folder holds nothing else, which is why empty ones are
        // erased later.
        if (relative.filename() == kSettings) {
            if (!ReadSettings(file, bundle, error)) {
                return false;
            }
            continue;
        }
        const std::string path = relative.generic_string();
        // "Star.png" and "star.PNG" share the key "star.png", so the second is refused.
        if (const auto [first, added] = bundle.paths.emplace(Lower(relative.filename().string()), path);
            !added) {
            error = "the files \"" + first->second + "\" and \"" + path +
                    "\" differ only in case; the bundle \"" + name + "\" cannot hold both";
            return false;
        }
        std::string bytes;
        if (!Engine::ReadFileBytes(file, bytes)) {
            error = "cannot read \"" + file.string() + "\"";
            return false;
        }
        // The shader name has to be taken here, before `bytes` is moved into the asset below.
        const std::string shader = file.extension() == ".shader" ? ShaderName(bytes) : std::string();
        // The two names differ on purpose: with the prefix "res/", "UI/Star.png" is listed as
        // "res/ui/star.png", while its asset is called "Star.png".
        bundle.subFiles.push_back({prefix + Lower(path), shader});
        bundle.assets.push_back({relative.filename().string(), std::move(bytes)});
    }
    // A folder holding only its settings has nothing to bundle.
    std::erase_if(bundles, [](const auto& entry) { return entry.second.assets.empty(); });
    for (const auto& [name, bundle] : bundles) {
        std::vector<std::string> dependencies;
        for (const auto& depend : bundle.depends) {
            dependencies.push_back(depend.abFileName);
        }
        // A name such as "ui/icons.ab" holds a folder, which WriteFile creates below the output.
        // Bundles already written stay there if a later one fails.
        if (!WriteBundle(output / name, dependencies, bundle.assets, error)) {
            return false;
        }
    }
    // The manifest lists the bundles packed above but not the one it is stored in, and that bundle
    // has no dependencies.
    return WriteBundle(output / std::string(kManifest), {}, {{std::string(kManifest), Manifest(bundles)}},
                       error);
}

}  // namespace Tools
