// The bundle tool on folders of text files whose folder and file names may differ only in case: it
// refuses exactly the folders that would pack two folders, or two files of one bundle, under names
// equal ignoring case; every bundle it reports packed reads back, each file's name reaching its own
// bytes.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "fuzz/FuzzInput.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/FileBytes.h"
#include "platform/engine/TextAsset.h"
#include "platform/runtime/Text.h"
#include "tools/bundle/BundlePacker.h"

namespace {

constexpr const char* kFolders[] = {"", "Units", "units", "Units/Deep", "units/deep"};

// A short file name over letters that differ in case only, never "." or "..".
std::string FileName(Fuzz::FuzzInput& input) {
    constexpr std::string_view kLetters = "aAbB";
    std::string name;
    for (int length = 1 + input.Take<uint8_t>() % 3; length > 0; --length) {
        name += kLetters[input.Take<uint8_t>() % kLetters.size()];
    }
    return name + ".txt";
}

std::string BundleOf(const std::string& folder) {
    return folder.empty() ? "root.ab" : Runtime::ToLowerInvariant(folder) + ".ab";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::SilenceLog();
    const std::filesystem::path authored = Fuzz::ScratchFolder() / "authored";
    const std::filesystem::path output = Fuzz::ScratchFolder() / "out";
    std::filesystem::remove_all(authored);
    std::filesystem::remove_all(output);
    std::filesystem::create_directories(authored);

    Fuzz::FuzzInput input(data, size);
    std::map<std::string, std::string> files;  // relative path -> bytes, the last write of a path
    for (int count = input.Take<uint8_t>() % 6; count > 0; --count) {
        const std::string folder = kFolders[input.Take<uint8_t>() % std::size(kFolders)];
        const std::string path = (folder.empty() ? "" : folder + "/") + FileName(input);
        files[path] = input.TakeText();
    }
    std::map<std::string, std::string> folderOfBundle;
    std::set<std::string> assetNames;
    bool clash = false;
    for (const auto& [path, bytes] : files) {
        const std::filesystem::path relative(path);
        const std::string folder = relative.parent_path().generic_string();
        const auto [first, added] = folderOfBundle.emplace(BundleOf(folder), folder);
        clash = clash || (!added && first->second != folder) ||
                !assetNames
                     .insert(BundleOf(folder) + "/" + Runtime::ToLowerInvariant(relative.filename().string()))
                     .second;
        std::filesystem::create_directories((authored / relative).parent_path());
        std::ofstream(authored / relative, std::ios::binary) << bytes;
    }

    std::string error;
    const bool packed = Tools::PackBundles(authored, "resources/", output, error);
    TAVRIX_FUZZ_CHECK(packed != clash);
    if (!packed) {
        TAVRIX_FUZZ_CHECK(error.find("differ only in case") != std::string::npos);
        return 0;
    }
    for (const auto& [path, bytes] : files) {
        const std::filesystem::path relative(path);
        const std::string bundleName = BundleOf(relative.parent_path().generic_string());
        std::string file;
        TAVRIX_FUZZ_CHECK(Engine::ReadFileBytes(output / bundleName, file));
        const auto bundle = Engine::AssetBundle::Read(bundleName, file, error);
        TAVRIX_FUZZ_CHECK(bundle);
        const auto text = bundle->LoadAsset<Engine::TextAsset>(relative.filename().string());
        TAVRIX_FUZZ_CHECK(text && text->Text() == bytes);
    }
    return 0;
}
