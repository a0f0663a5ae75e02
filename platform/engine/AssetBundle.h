#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/NextFrameOperation.h"
#include "platform/engine/Object.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

class AssetBundleCreateRequest;
class AssetBundleRequest;

// The project's bundle file: one file holding named, typed assets. Layout, little-endian, a string
// being a u32 byte count and its UTF-8 bytes:
//   "TVXB", u32 version (kVersion), u32 CRC-32 of the table of contents (every byte after it up to
//   the assets' bytes), then that table: u32 dependency count, the names of the bundles it needs,
//   u32 asset count, per asset its name (file name with extension), u64 offset, u64 size and the
//   CRC-32 of its bytes; then the assets' bytes, offsets counting from the start of that area; no two
//   assets share bytes or a name (ignoring case).
// An asset reads as the kind its extension is authored as in the built-in store. Names are matched
// ignoring case, with or without their extension, a full name first. Main thread only.
class AssetBundle : public Object {
public:
    static constexpr uint32_t kVersion = 2;

    ~AssetBundle() override;

    struct Entry {
        std::string name;
        std::string bytes;
    };

    // The bytes of a bundle file.
    static std::string Write(const std::vector<std::string>& dependencies, const std::vector<Entry>& assets);
    // Null with `error` set when the bytes are not a bundle of this version or their table of
    // contents fails its checksum or does not fit them (an asset outside the data, two assets
    // overlapping or of one name).
    static std::shared_ptr<AssetBundle> Read(std::string name, std::string bytes, std::string& error);

    // Null with a logged error for a missing or malformed file, or one whose bundle is already loaded.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& file);
    // Reads the file now and reports done from the next frame, with the bundle or null.
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::filesystem::path& file);

    bool Contains(std::string_view name) const;
    std::vector<std::string> GetAllAssetNames() const;
    const std::vector<std::string>& GetAllDependencies() const { return m_dependencies; }

    // The same object while it lives; null for a missing name, another kind or bytes that do not read,
    // and, with a logged error, for bytes that fail their checksum.
    std::shared_ptr<Object> LoadAsset(std::string_view name, std::type_index type);
    template <class T>
    std::shared_ptr<T> LoadAsset(std::string_view name) {
        return std::dynamic_pointer_cast<T>(LoadAsset(name, typeid(T)));
    }
    // The asset and its sub-assets of the kind: a texture's sprites, else the asset itself when it is
    // of the kind.
    std::vector<std::shared_ptr<Object>> LoadAssetWithSubAssets(std::string_view name, std::type_index type);
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view name, std::type_index type);
    std::shared_ptr<AssetBundleRequest> LoadAssetWithSubAssetsAsync(std::string_view name,
                                                                    std::type_index type);

    // Frees the bundle's data; with unloadAllLoadedObjects the objects loaded from it are destroyed too.
    void Unload(bool unloadAllLoadedObjects);
    bool IsUnloaded() const { return m_unloaded; }

private:
    struct Asset {
        std::string name;
        std::string_view bytes;
        uint32_t checksum = 0;
    };

    AssetBundle(std::string name, std::string data, std::vector<std::string> dependencies,
                std::vector<Asset> assets);
    const Asset* Find(std::string_view name) const;

    std::string m_data;
    std::vector<std::string> m_dependencies;
    std::vector<Asset> m_assets;
    // Loaded objects by asset name, the sub-assets after their main asset.
    std::map<std::string, std::vector<std::weak_ptr<Object>>> m_loaded;
    std::filesystem::path m_file;
    bool m_unloaded = false;
};

// A bundle load from a file; its bundle is there once done.
class AssetBundleCreateRequest final : public NextFrameOperation {
public:
    explicit AssetBundleCreateRequest(std::shared_ptr<AssetBundle> bundle) : m_bundle(std::move(bundle)) {}
    std::shared_ptr<AssetBundle> GetAssetBundle() const { return IsDone() ? m_bundle : nullptr; }

private:
    std::shared_ptr<AssetBundle> m_bundle;
};

// An asset load from a bundle; its asset (the first) and all its objects are there once done.
class AssetBundleRequest final : public NextFrameOperation {
public:
    explicit AssetBundleRequest(std::vector<std::shared_ptr<Object>> objects)
        : m_objects(std::move(objects)) {}
    std::shared_ptr<Object> Asset() const {
        return IsDone() && !m_objects.empty() ? m_objects.front() : nullptr;
    }
    std::vector<std::shared_ptr<Object>> AllAssets() const {
        return IsDone() ? m_objects : std::vector<std::shared_ptr<Object>>();
    }

private:
    std::vector<std::shared_ptr<Object>> m_objects;
};

TAVRIX_NATIVE_CLASS(AssetBundle, "Engine.AssetBundle", Object);
TAVRIX_NATIVE_CLASS(AssetBundleCreateRequest, "Engine.AssetBundleCreateRequest", NextFrameOperation);
TAVRIX_NATIVE_CLASS(AssetBundleRequest, "Engine.AssetBundleRequest", NextFrameOperation);

}  // namespace Engine
