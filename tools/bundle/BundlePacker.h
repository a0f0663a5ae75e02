#pragma once

#include <filesystem>
#include <string>

namespace Tools {

// Packs a folder of authored assets into bundles and writes their manifest:
// - every folder holding files becomes one bundle, named after its path below the authored folder,
//   lower-cased, with ".ab" (the top folder's own files go to "root.ab");
// - each file is an asset of its bundle under its file name, listed in the manifest as
//   `prefix` + its lower-cased relative path ("resources/configs/@static/role.roleconfig.json");
// - a folder's "_bundle.json" (not packed) may give the bundle's "compressType" and its
//   "dependencies": [{"bundle": "shared.ab", "refCount": 1}, ...];
// - a ".shader" file whose text holds `Shader "Name"` lists that shader name;
// - the manifest, binary "_D01", is the asset "AssetBundles.xml" of the bundle "AssetBundles.xml".
// Bundles and entries come in name order, so the same folder always gives the same bytes, and each
// bundle written is read back before the next.
// False with `error` set when the folder cannot be read, an output cannot be written or does not read
// back, two folders or two files of one bundle have names equal ignoring case (the error names both),
// or a dependency leaves the bundles folder.
bool PackBundles(const std::filesystem::path& authored, const std::string& prefix,
                 const std::filesystem::path& output, std::string& error);

}  // namespace Tools
