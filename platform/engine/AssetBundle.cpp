/*
 * Packs named assets into one checksummed byte string, reads such a string back and decodes single
 * assets from it on request. Read checks the table of contents before it builds a bundle; the
 * bundle then owns the bytes, and its asset entries are views into them. LoadAsset resolves a name
 * through Find, then reuses a living object from m_loaded or verifies the asset's own checksum and
 * has ResourceStore decode it. LoadFromFile also records the file in a process-wide set, and
 * Unload or the destructor takes it out again. The async variants do the same work at once and
 * wrap the result in a request.
 */
#include "platform/engine/AssetBundle.h"

#include <algorithm>
#include <set>

#include "platform/engine/Crc32.h"
#include "platform/engine/FileBytes.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/ResourceStore.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture.h"
#include "platform/runtime/Text.h"

namespace Engine {
namespace {

constexpr std::string_view kMagic = "TVXB";

// Bundles loaded from files, by file: the engine refuses a second load of a loaded bundle.
std::set<std::filesystem::path>& LoadedFiles() {
    // Built on first use and shared by the whole process; LoadFromFile adds to it, Unload and the
    // destructor remove from it.
    static std::set<std::filesystem::path> files;
    return files;
}

// Keeps the dot and looks at the last one: "a.tar.gz" gives ".gz", and a name without a dot gives
// an empty view. The result points into `name`, so it must not outlive it.
std::string_view Extension(std::string_view name) {
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

// Shifting makes the byte order independent of the host: 0x01020304 is written as 04 03 02 01.
void PutU32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// Low half first, the order in which Cursor::U64 reads the halves back.
void PutU64(std::string& out, uint64_t value) {
    PutU32(out, static_cast<uint32_t>(value));
    PutU32(out, static_cast<uint32_t>(value >> 32));
}

void PutText(std::string& out, std::string_view text) {
    PutU32(out, static_cast<uint32_t>(text.size()));
    out += text;
}

// Reads the layout, failing on any field that runs past the end.
class Cursor {
public:
    // Holds a view, so the bytes must stay alive and unmoved while the cursor reads.
    explicit Cursor(std::string_view bytes) : m_bytes(bytes) {}

    bool Take(size_t count, std::string_view& out) {
        // m_at never exceeds the size, so this subtraction cannot wrap, whereas m_at + count could
        // for a huge count from the file. A refused Take leaves the position where it was.
        if (count > m_bytes.size() - m_at) {
            return false;
        }
        out = m_bytes.substr(m_at, count);
        m_at += count;
        return true;
    }
    bool U32(uint32_t& value) {
        std::string_view raw;
        if (!Take(4, raw)) {
            return false;
        }
        value = 0;
        for (int i = 0; i < 4; ++i) {
            // The cast to unsigned char stops sign extension: where char is signed, the byte 0xFF
            // would otherwise widen to 0xFFFFFFFF and overwrite the higher bytes.
            value |= uint32_t(static_cast<unsigned char>(raw[i])) << (8 * i);
        }
        return true;
    }
    bool U64(uint64_t& value) {
        uint32_t low = 0;
        uint32_t high = 0;
        if (!U32(low) || !U32(high)) {
            return false;
        }
        value = uint64_t(high) << 32 | low;
        return true;
    }
    // When the count reads but the text does not fit, the cursor already stands past the count, so
    // a caller gives up on failure rather than retrying.
    bool Text(std::string& text) {
        uint32_t count = 0;
        std::string_view raw;
        if (!U32(count) || !Take(count, raw)) {
            return false;
        }
        text.assign(raw);
        return true;
    }
    size_t Left() const { return m_bytes.size() - m_at; }
    size_t At() const { return m_at; }

private:
    std::string_view m_bytes;
    size_t m_at = 0;
};

}  // namespace

AssetBundle::AssetBundle(std::string name, std::string data, std::vector<std::string> dependencies,
                         std::vector<Asset> assets)
    : Object(std::move(name)),
      m_data(std::move(data)),
      m_dependencies(std::move(dependencies)),
      m_assets(std::move(assets)) {}

AssetBundle::~AssetBundle() {
    // An unloaded bundle has already released its file, which another bundle may have loaded
    // since; erasing here again would drop that bundle's entry. A bundle made by Read alone has no
    // file to release.
    if (!m_unloaded && !m_file.empty()) {
        LoadedFiles().erase(m_file);
    }
}

std::string AssetBundle::Write(const std::vector<std::string>& dependencies,
                               const std::vector<Entry>& assets) {
    // The table is built on its own first, because its checksum is written ahead of it.
    std::string table;
    PutU32(table, static_cast<uint32_t>(dependencies.size()));
    for (const std::string& dependency : dependencies) {
        PutText(table, dependency);
    }
    PutU32(table, static_cast<uint32_t>(assets.size()));
    // Offsets are running sums of the sizes: assets of 5, 0 and 3 bytes get the offsets 0, 5 and
    // 5. The loop that appends the bytes must keep this same order.
    uint64_t offset = 0;
    for (const Entry& asset : assets) {
        PutText(table, asset.name);
        PutU64(table, offset);
        PutU64(table, asset.bytes.size());
        PutU32(table, Crc32(asset.bytes));
        offset += asset.bytes.size();
    }
    std::string out(kMagic);
    PutU32(out, kVersion);
    PutU32(out, Crc32(table));
    out += table;
    for (const Entry& asset : assets) {
        out += asset.bytes;
    }
    return out;
}

// Works front to back and returns at the first failure, with `error` set and no bundle built. Only
// the table is verified here; an asset's own checksum is left to LoadAsset, so one damaged asset
// does not make the others unreachable.
std::shared_ptr<AssetBundle> AssetBundle::Read(std::string name, std::string bytes, std::string& error) {
    Cursor in(bytes);
    std::string_view magic;
    uint32_t version = 0;
    if (!in.Take(kMagic.size(), magic) || magic != kMagic) {
        error = "not an asset bundle";
        return nullptr;
    }
    if (!in.U32(version) || version != kVersion) {
        error = "the bundle version " + std::to_string(version) + " is not " + std::to_string(kVersion);
        if (version < kVersion) {
            error += ": it has no checksums and must be packed again";
        }
        return nullptr;
    }
    uint32_t tableChecksum = 0;
    if (!in.U32(tableChecksum)) {
        error = "the table of contents does not fit the file";
        return nullptr;
    }
    // The checksum covers the bytes from here, the dependency count, up to the first asset byte,
    // so both ends are remembered as positions.
    const size_t tableStart = in.At();
    // Every name costs at least its 4-byte count, so no count beyond the bytes left is believed.
    uint32_t count = 0;
    // With 40 bytes left, for example, at most 10 names are accepted, which bounds the allocation
    // below by the size of the file.
    if (!in.U32(count) || count > in.Left() / 4) {
        error = "the dependency list does not fit the file";
        return nullptr;
    }
    std::vector<std::string> dependencies(count);
    for (std::string& dependency : dependencies) {
        if (!in.Text(dependency)) {
            error = "the dependency list does not fit the file";
            return nullptr;
        }
    }
    // The least an entry can take: name count, offset, size and checksum, with an empty name. With
    // 100 bytes left, at most 4 entries are accepted.
    constexpr size_t kEntryBytes = 4 + 8 + 8 + 4;
    if (!in.U32(count) || count > in.Left() / kEntryBytes) {
        error = "the table of contents does not fit the file";
        return nullptr;
    }
    struct Span {
        std::string name;
        uint64_t offset = 0;
        uint64_t size = 0;
        uint32_t checksum = 0;
    };
    std::vector<Span> spans(count);
    for (Span& span : spans) {
        if (!in.Text(span.name) || !in.U64(span.offset) || !in.U64(span.size) || !in.U32(span.checksum)) {
            error = "the table of contents does not fit the file";
            return nullptr;
        }
    }
    const size_t base = in.At();
    // Checked before any name or span is believed: a damaged name would otherwise go unseen.
    if (Crc32(std::string_view(bytes).substr(tableStart, base - tableStart)) != tableChecksum) {
        error = "the table of contents fails its checksum";
        return nullptr;
    }
    // The cursor now stands at the first asset byte, so what is left is the area that the offsets
    // count from.
    const uint64_t area = in.Left();
    std::set<std::string> names;
    for (const Span& span : spans) {
        // The offset is tested first so that the subtraction cannot wrap. In an area of 10 bytes,
        // offset 8 with size 3 fails because 3 > 2; adding the two file values instead could
        // overflow.
        if (span.offset > area || span.size > area - span.offset) {
            error = "the asset \"" + span.name + "\" lies outside the file";
            return nullptr;
        }
        // Names are matched ignoring case, so a second one of the same name could never be reached.
        if (!names.insert(Runtime::ToLowerInvariant(span.name)).second) {
            error = "the asset \"" + span.name + "\" is listed twice";
            return nullptr;
        }
    }
    // Assets are laid out one after another: bytes claimed by two assets mean a corrupt table.
    std::vector<const Span*> byOffset;
    for (const Span& span : spans) {
        // Empty assets occupy no bytes and may share an offset with a neighbour, so they stay out
        // of the overlap test.
        if (span.size > 0) {
            byOffset.push_back(&span);
        }
    }
    std::sort(byOffset.begin(), byOffset.end(),
              [](const Span* a, const Span* b) { return a->offset < b->offset; });
    // Once sorted, comparing neighbours is enough. Sizes 5 and 3 at offsets 0 and 5 pass, since 5
    // > 5 is false; at offsets 0 and 4 they overlap. The sum cannot overflow, as both parts were
    // bounded by the area above.
    for (size_t i = 1; i < byOffset.size(); ++i) {
        if (byOffset[i - 1]->offset + byOffset[i - 1]->size > byOffset[i]->offset) {
            error = "the assets \"" + byOffset[i - 1]->name + "\" and \"" + byOffset[i]->name + "\" overlap";
            return nullptr;
        }
    }
    std::vector<Asset> assets;
    assets.reserve(spans.size());
    // Names are moved out of the spans here, while their offsets and sizes are still needed for
    // the views below. The error messages that quote names therefore have to come earlier.
    for (Span& span : spans) {
        assets.push_back({std::move(span.name), {}, span.checksum});
    }
    // The constructor is private, which rules out std::make_shared. From here on `bytes` is moved
    // from, so the cursor must not be read again.
    auto bundle = std::shared_ptr<AssetBundle>(
        new AssetBundle(std::move(name), std::move(bytes), std::move(dependencies), std::move(assets)));
    // The views are taken once the bytes have their final home.
    const std::string_view data(bundle->m_data);
    for (size_t i = 0; i < spans.size(); ++i) {
        bundle->m_assets[i].bytes = data.substr(base + spans[i].offset, spans[i].size);
    }
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& file) {
    std::error_code code;
    // Different spellings of one path, such as "a/../b" and "b", should lead to the same entry in
    // the set.
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(file, code);
    if (LoadedFiles().contains(canonical)) {
        Debug::LogError(
            "The AssetBundle '" + file.string() +
            "' can't be loaded because another AssetBundle with the same files is already loaded.");
        return nullptr;
    }
    std::string bytes;
    if (!ReadFileBytes(file, bytes)) {
        Debug::LogError("Unable to open archive file: " + file.string());
        return nullptr;
    }
    std::string error;
    auto bundle = Read(file.filename().string(), std::move(bytes), error);
    if (!bundle) {
        Debug::LogError("Failed to read data for the AssetBundle '" + file.string() + "': " + error + ".");
        return nullptr;
    }
    // Recorded only after a successful read, so a file that failed can be tried again. The bundle
    // keeps the same key that goes into the set, because Unload and the destructor erase by it.
    bundle->m_file = canonical;
    LoadedFiles().insert(canonical);
    return bundle;
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::filesystem::path& file) {
    // The load has finished, and any error has been logged, before the request exists; only the
    // reporting is delayed.
    return std::make_shared<AssetBundleCreateRequest>(LoadFromFile(file));
}

// One pass over the assets in table order: a full match returns at once, while the first match by
// stem is kept as a fallback. With "Hero.png" listed before "hero.txt", "HERO" finds the former.
// The pointer refers into m_assets and is valid until Unload clears it.
const AssetBundle::Asset* AssetBundle::Find(std::string_view name) const {
    const std::string wanted = Runtime::ToLowerInvariant(name);
    const Asset* byStem = nullptr;
    for (const Asset& asset : m_assets) {
        const std::string own = Runtime::ToLowerInvariant(asset.name);
        if (own == wanted) {
            return &asset;
        }
        // A full name wins over another asset's name without its extension ("a" beside "a.txt").
        const std::string_view stem = std::string_view(own).substr(0, own.size() - Extension(own).size());
        if (!byStem && stem == wanted) {
            byStem = &asset;
        }
    }
    return byStem;
}

bool AssetBundle::Contains(std::string_view name) const {
    // Unload empties the asset list as well, but the flag is already set while Unload is still
    // destroying objects.
    return !m_unloaded && Find(name) != nullptr;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    if (!m_unloaded) {
        for (const Asset& asset : m_assets) {
            names.push_back(asset.name);
        }
    }
    return names;
}

std::shared_ptr<Object> AssetBundle::LoadAsset(std::string_view name, std::type_index type) {
    const Asset* asset = m_unloaded ? nullptr : Find(name);
    if (!asset) {
        return nullptr;
    }
    // Keyed by the stored name rather than the requested one, so "hero" and "HERO.PNG" share one
    // list. The references are weak: the bundle keeps no object alive, and once its holders let go
    // the next load decodes it anew.
    auto& held = m_loaded[asset->name];
    for (const auto& weak : held) {
        auto object = weak.lock();
        if (!object || object->IsDestroyed()) {
            continue;
        }
        const Object& loaded = *object;
        // Compares the exact dynamic type, since one list can hold a texture and the sprites cut
        // from it.
        if (std::type_index(typeid(loaded)) == type) {
            return object;
        }
    }
    if (Crc32(asset->bytes) != asset->checksum) {
        Debug::LogError("The asset '" + asset->name + "' of the AssetBundle '" + Name() +
                        "' fails its checksum.");
        return nullptr;
    }
    const std::string_view extension = Extension(asset->name);
    const std::string stem(std::string_view(asset->name).substr(0, asset->name.size() - extension.size()));
    // The decoder gets its own copy of the bytes, because the view ends when Unload frees m_data.
    // The extension is lowered so that ".PNG" and ".png" pick the same kind.
    auto object = ResourceStore::Decode(stem, Runtime::ToLowerInvariant(extension), std::string(asset->bytes),
                                        type, Name() + "/" + asset->name);
    if (object) {
        held.push_back(object);
    }
    return object;
}

std::vector<std::shared_ptr<Object>> AssetBundle::LoadAssetWithSubAssets(std::string_view name,
                                                                         std::type_index type) {
    if (type != typeid(Sprite)) {
        auto object = LoadAsset(name, type);
        // A failed load becomes an empty list, not a list holding a null.
        return object ? std::vector<std::shared_ptr<Object>>{object} : std::vector<std::shared_ptr<Object>>();
    }
    // Sprites are built on the texture, so that is loaded or reused first, whatever the name's
    // extension.
    const auto texture = std::dynamic_pointer_cast<Texture>(LoadAsset(name, typeid(Texture)));
    if (!texture) {
        return {};
    }
    // Find cannot return null here, because LoadAsset has just succeeded with the same name.
    auto& held = m_loaded[Find(name)->name];
    std::vector<std::shared_ptr<Object>> sprites;
    for (const auto& weak : held) {
        auto sprite = std::dynamic_pointer_cast<Sprite>(weak.lock());
        // The texture test leaves out sprites of an earlier texture that was loaded under this
        // name and has since been replaced.
        if (sprite && !sprite->IsDestroyed() && sprite->GetTexture() == texture) {
            sprites.push_back(std::move(sprite));
        }
    }
    // Living sprites are returned only when their number equals the frame count. With 4 frames and
    // 3 sprites still alive, a new sprite is made for each of the 4 frames.
    if (sprites.size() == texture->Frames().size()) {
        return sprites;
    }
    sprites.clear();
    for (const Texture::SpriteFrame& frame : texture->Frames()) {
        auto sprite = std::make_shared<Sprite>(texture, frame);
        held.push_back(sprite);
        sprites.push_back(std::move(sprite));
    }
    return sprites;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view name, std::type_index type) {
    // Loads right away. An empty list stands for failure, so the request's Asset gives null and
    // AllAssets gives nothing.
    auto object = LoadAsset(name, type);
    return std::make_shared<AssetBundleRequest>(object ? std::vector<std::shared_ptr<Object>>{object}
                                                       : std::vector<std::shared_ptr<Object>>());
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetWithSubAssetsAsync(std::string_view name,
                                                                             std::type_index type) {
    return std::make_shared<AssetBundleRequest>(LoadAssetWithSubAssets(name, type));
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (m_unloaded) {
        return;
    }
    // Set before objects are destroyed, so a lookup made meanwhile already finds the bundle
    // unloaded. It also makes the first call decisive: Unload(true) after Unload(false) destroys
    // nothing.
    m_unloaded = true;
    if (unloadAllLoadedObjects) {
        for (const auto& [name, objects] : m_loaded) {
            for (const auto& weak : objects) {
                if (auto object = weak.lock()) {
                    Object::DestroyImmediate(Ptr<Object>(object));
                }
            }
        }
    }
    m_loaded.clear();
    // The entries hold views into m_data, so they go before the bytes do.
    m_assets.clear();
    m_data.clear();
    // clear() alone would keep the capacity allocated.
    m_data.shrink_to_fit();
    if (!m_file.empty()) {
        // From here the same file can be loaded again, even while this bundle object still exists.
        LoadedFiles().erase(m_file);
    }
}

}  // namespace Engine
