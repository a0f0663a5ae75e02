/*
 * Finds, reads and caches asset files under the application's resources folder and turns their
 * contents into engine objects. A load picks the format for the requested type, checks the path,
 * then tries the format's extensions in order: a live cached object wins, otherwise the folder's
 * listing decides whether the file is opened and given to the format's reader. Materials and
 * atlases load their textures while being read, so one load can set off others. The caches hold
 * weak references and keep nothing alive. They are shared and unlocked, so calls must not overlap
 * across threads.
 */
#include "platform/engine/ResourceStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/Application.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/DataAsset.h"
#include "platform/engine/Font.h"
#include "platform/engine/Log.h"
#include "platform/engine/Material.h"
#include "platform/engine/Resources.h"
#include "platform/engine/RuntimeAnimatorController.h"
#include "platform/engine/Shader.h"
#include "platform/engine/ShaderVariantCollection.h"
#include "platform/engine/SpriteAtlas.h"
#include "platform/engine/TemplateReader.h"
#include "platform/engine/TextAsset.h"

namespace Engine {
namespace {

using Bytes = std::vector<uint8_t>;
// Reads one file of a kind; null with `error` set when it does not read as the kind. Text kinds take
// the file as a string, so that a text asset keeps the buffer the file was read into.
template <class Buffer>
using Reader = std::function<std::shared_ptr<Object>(const std::string& name, Buffer bytes,
                                                     std::type_index requested, std::string& error)>;

// How one type is read: the extensions to try in order, dot included, and exactly one of the two
// readers set. The views point at string literals, so they never dangle.
struct Format {
    std::vector<std::string_view> extensions;
    Reader<std::string> readText;
    Reader<Bytes> readBytes;
};

int& ReadCounter() {
    static int count = 0;
    return count;
}

// By resolved file: what was loaded from it while anything holds it.
// Keyed by the file's path text: comparing texts is much cheaper than comparing paths part by part.
std::unordered_map<std::string, std::weak_ptr<Object>>& LoadedFiles() {
    static std::unordered_map<std::string, std::weak_ptr<Object>> loaded;
    return loaded;
}

// By texture file path: the sprites cut from it, in frame order, reused only as a complete set.
std::unordered_map<std::string, std::vector<std::weak_ptr<Sprite>>>& LoadedSprites() {
    static std::unordered_map<std::string, std::vector<std::weak_ptr<Sprite>>> loaded;
    return loaded;
}

// A folder's regular files as last listed. One status read of the folder tells whether the list still
// holds; a listing taken within the folder's time-stamp resolution of its last change is not trusted,
// since a file added in that window leaves the stamp as it was.
struct FolderIndex {
    std::filesystem::file_time_type stamp;
    std::filesystem::file_time_type listed;
    std::unordered_set<std::string> files;
};

std::unordered_map<std::string, FolderIndex>& Folders() {
    static std::unordered_map<std::string, FolderIndex> folders;
    return folders;
}

const FolderIndex& IndexOf(const std::filesystem::path& folder) {
    constexpr auto kStampResolution = std::chrono::seconds(2);
    FolderIndex& index = Folders()[folder.native()];
    std::error_code code;
    const auto stamp = std::filesystem::last_write_time(folder, code);
    if (code) {
        index = {};
        return index;
    }
    // A folder changed at second 10 and listed at 11.5 is listed again on the next call; listed at
    // 12.5, the list holds until the stamp moves.
    if (stamp == index.stamp && index.listed - index.stamp > kStampResolution) {
        return index;
    }
    index.files.clear();
    index.stamp = stamp;
    // Taken before the walk: a time taken afterwards would count the walk itself towards the two
    // seconds and could make the listing trusted too early.
    index.listed = std::filesystem::file_time_type::clock::now();
    for (std::filesystem::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
        std::error_code kind;
        if (it->is_regular_file(kind)) {
            index.files.insert(it->path().filename().string());
        }
    }
    return index;
}

// Makes the format of a type that keeps its file as it stands: the reader passes the contents on
// without looking at them, so it never sets an error.
template <class T>
Format Raw(std::vector<std::string_view> extensions) {
    Format format{std::move(extensions), nullptr, nullptr};
    if constexpr (std::is_same_v<T, TextAsset>) {
        format.readText = [](const std::string& name, std::string bytes, std::type_index, std::string&) {
            return std::static_pointer_cast<Object>(std::make_shared<T>(name, std::move(bytes)));
        };
    } else {
        format.readBytes = [](const std::string& name, Bytes bytes, std::type_index, std::string&) {
            return std::static_pointer_cast<Object>(std::make_shared<T>(name, std::move(bytes)));
        };
    }
    return format;
}

nlohmann::json ParseJson(const std::string& bytes, std::string& error) {
    // The false turns exceptions off: bad text comes back as a discarded value, which callers must
    // test. A file holding just a number is valid JSON, so readers check the shape as well.
    nlohmann::json json = nlohmann::json::parse(bytes, nullptr, false);
    if (json.is_discarded()) {
        error = "not valid JSON";
    }
    return json;
}

std::shared_ptr<Object> ReadTemplate(const std::string& name, std::string bytes, std::type_index,
                                     std::string& error) {
    const nlohmann::json json = ParseJson(bytes, error);
    return json.is_discarded() ? nullptr : TemplateReader::Read(json, name, error);
}

// Picks the class by the file's "type" text and lets the new object read its own fields. A null
// with no error set is a quiet miss, since the callers log only when there is a message.
std::shared_ptr<Object> ReadDataAsset(const std::string& name, std::string bytes, std::type_index requested,
                                      std::string& error) {
    const nlohmann::json json = ParseJson(bytes, error);
    if (json.is_discarded()) {
        return nullptr;
    }
    const auto type = json.is_object() ? json.find("type") : json.end();
    if (type == json.end() || !type->is_string()) {
        error = "a data asset needs a \"type\" text";
        return nullptr;
    }
    const DataAsset::Kind* kind = DataAsset::FindKind(type->get<std::string>());
    if (!kind) {
        error = "the data asset kind \"" + type->get<std::string>() + "\" is unknown";
        return nullptr;
    }
    // An asset of another kind is simply not the one asked for.
    if (!DataAsset::IsKindOf(kind->type, requested)) {
        return nullptr;
    }
    std::shared_ptr<DataAsset> asset = kind->create();
    asset->SetName(name);
    return asset->Read(json) ? asset : nullptr;
}

// Reads the size and sprite frames, no pixels. One bad sprite entry refuses the whole texture, so
// the frames match the file one for one.
std::shared_ptr<Object> ReadTexture(const std::string& name, std::string bytes, std::type_index,
                                    std::string& error) {
    const nlohmann::json json = ParseJson(bytes, error);
    if (json.is_discarded()) {
        return nullptr;
    }
    // Gives -1 for a key that is missing, not an integer or out of range, which leaves 0 usable as
    // a size. The range is tested in 64 bits before narrowing, so 4294967360 is refused rather
    // than cut to 64.
    const auto size = [&](const char* key) {
        const auto found = json.is_object() ? json.find(key) : json.end();
        return found != json.end() && found->is_number_integer() && found->get<int64_t>() >= 0 &&
                       found->get<int64_t>() <= 1 << 16
                   ? found->get<int>()
                   : -1;
    };
    const int width = size("width");
    const int height = size("height");
    if (width < 0 || height < 0) {
        error = "a texture needs a \"width\" and a \"height\" from 0 to 65536";
        return nullptr;
    }
    std::vector<Texture::SpriteFrame> frames;
    if (const auto sprites = json.find("sprites"); sprites != json.end()) {
        if (!sprites->is_array()) {
            error = "\"sprites\" must be an array";
            return nullptr;
        }
        for (const auto& sprite : *sprites) {
            const auto spriteName = sprite.is_object() ? sprite.find("name") : sprite.end();
            const auto rect = sprite.is_object() ? sprite.find("rect") : sprite.end();
            const bool fits =
                spriteName != sprite.end() && spriteName->is_string() && rect != sprite.end() &&
                rect->is_array() && rect->size() == 4 &&
                std::all_of(rect->begin(), rect->end(), [](const auto& v) { return v.is_number(); });
            if (!fits) {
                error = "a sprite needs a \"name\" text and a \"rect\" of 4 numbers";
                return nullptr;
            }
            frames.push_back({spriteName->get<std::string>(), (*rect)[0].get<float>(),
                              (*rect)[1].get<float>(), (*rect)[2].get<float>(), (*rect)[3].get<float>()});
        }
    }
    return std::make_shared<Texture>(name, width, height, std::move(frames));
}

// An absent shader gives an empty shader name and absent textures leave none set; a present value
// of the wrong kind refuses the file.
std::shared_ptr<Object> ReadMaterial(const std::string& name, std::string bytes, std::type_index,
                                     std::string& error) {
    const nlohmann::json json = ParseJson(bytes, error);
    if (json.is_discarded()) {
        return nullptr;
    }
    if (!json.is_object()) {
        error = "a material must be a JSON object";
        return nullptr;
    }
    const auto shader = json.find("shader");
    if (shader != json.end() && !shader->is_string()) {
        error = "\"shader\" must be a text";
        return nullptr;
    }
    auto material =
        std::make_shared<Material>(name, shader == json.end() ? std::string() : shader->get<std::string>());
    const auto textures = json.find("textures");
    if (textures == json.end()) {
        return material;
    }
    if (!textures->is_object()) {
        error = "\"textures\" must be an object";
        return nullptr;
    }
    for (const auto& [property, path] : textures->items()) {
        if (path.is_null()) {
            material->SetTexture(property, nullptr);
        } else if (path.is_string()) {
            material->SetTexture(property, Resources::Load<Texture>(path.get<std::string>()));
        } else {
            error = "the texture of \"" + property + "\" must be a path or null";
            return nullptr;
        }
    }
    return material;
}

std::shared_ptr<Object> ReadSpriteAtlas(const std::string& name, std::string bytes, std::type_index,
                                        std::string& error) {
    const nlohmann::json json = ParseJson(bytes, error);
    if (json.is_discarded()) {
        return nullptr;
    }
    const auto textures = json.is_object() ? json.find("textures") : json.end();
    if (textures == json.end() || !textures->is_array() ||
        !std::all_of(textures->begin(), textures->end(), [](const auto& path) { return path.is_string(); })) {
        error = "a sprite atlas needs \"textures\", an array of texture paths";
        return nullptr;
    }
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (const auto& path : *textures) {
        // Sprites keep the order of the listed textures. A path that yields none adds nothing and
        // does not fail the atlas.
        auto packed = Resources::LoadAllSprites(path.get<std::string>());
        sprites.insert(sprites.end(), packed.begin(), packed.end());
    }
    return std::make_shared<SpriteAtlas>(name, std::move(sprites));
}

// The table matches the exact type, so a class derived from a listed one is not found there. Data
// assets are recognised by kind instead and share one format, whose reader then checks the file's
// own kind against the type asked for. Other types give null.
const Format* FormatFor(std::type_index type) {
    static const std::map<std::type_index, Format> formats = [] {
        std::map<std::type_index, Format> f;
        f.emplace(typeid(TextAsset), Raw<TextAsset>({".txt", ".bytes", ".json", ".xml", ".csv", ".html",
                                                     ".htm", ".yaml", ".fnt"}));
        f.emplace(typeid(WorldObject), Format{{".prefab"}, ReadTemplate, nullptr});
        f.emplace(typeid(Texture), Format{{".texture"}, ReadTexture, nullptr});
        f.emplace(typeid(Material), Format{{".mat"}, ReadMaterial, nullptr});
        f.emplace(typeid(AudioClip), Raw<AudioClip>({".wav", ".ogg", ".mp3"}));
        f.emplace(typeid(AnimationClip), Raw<AnimationClip>({".anim"}));
        f.emplace(typeid(RuntimeAnimatorController), Raw<RuntimeAnimatorController>({".controller"}));
        f.emplace(typeid(Shader), Raw<Shader>({".shader"}));
        f.emplace(typeid(Font), Raw<Font>({".ttf", ".otf"}));
        f.emplace(typeid(SpriteAtlas), Format{{".spriteatlas"}, ReadSpriteAtlas, nullptr});
        f.emplace(typeid(ShaderVariantCollection), Raw<ShaderVariantCollection>({".shadervariants"}));
        return f;
    }();
    static const Format dataAssets{{".asset"}, ReadDataAsset, nullptr};
    if (const auto found = formats.find(type); found != formats.end()) {
        return &found->second;
    }
    return DataAsset::IsKindOf(type, typeid(DataAsset)) || type == typeid(DataAsset) ? &dataAssets : nullptr;
}

// Empty when there is no current application, which makes Load return null before touching the
// disk.
std::filesystem::path Root() {
    const Application* application = Application::Current();
    return application ? application->GetSettings().resourcesPath : std::filesystem::path();
}

// Owns a file descriptor, negative when the open failed, and closes it on each way out of
// ReadFile. Copying is deleted because two owners would close the same number twice.
struct OpenFile {
    explicit OpenFile(const std::filesystem::path& file)
        : descriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile() {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    const int descriptor;
};

// One sized read: the file's length from its status, then its bytes.
template <class Buffer>
bool ReadFile(const std::filesystem::path& file, Buffer& bytes) {
    const OpenFile open(file);
    const int descriptor = open.descriptor;
    if (descriptor < 0) {
        return false;
    }
    struct stat status {};
    // Asked of the open descriptor, not the path, so the size belongs to the file being read even
    // if the path is replaced meanwhile. Folders and other non-regular files are refused.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    bytes.resize(static_cast<size_t>(status.st_size));
    size_t done = 0;
    // A read may return fewer bytes than asked for, so the loop goes on where the last one
    // stopped. An empty file skips it and succeeds with no bytes.
    while (done < bytes.size()) {
        const ssize_t got =
            ::read(descriptor, reinterpret_cast<char*>(bytes.data()) + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero here means the file ended early, having shrunk since its size was taken; a partial
        // buffer is never reported as a success.
        if (got <= 0) {
            return false;
        }
        done += static_cast<size_t>(got);
    }
    ++ReadCounter();
    return true;
}

std::shared_ptr<Object> ReadWith(const Format& format, const std::string& name, std::string bytes,
                                 std::type_index type, std::string& error) {
    if (format.readText) {
        return format.readText(name, std::move(bytes), type, error);
    }
    return format.readBytes(name, Bytes(bytes.begin(), bytes.end()), type, error);
}

// Names the object by the last part of the asked-for path, so "ui/icons/star" gives "star". A null
// object with an empty error is not logged.
template <class Buffer>
std::shared_ptr<Object> ReadAs(const Reader<Buffer>& read, const std::filesystem::path& file,
                               std::string_view path, std::type_index type) {
    Buffer bytes;
    if (!ReadFile(file, bytes)) {
        Debug::LogError("Resources: cannot read \"" + file.string() + "\".");
        return nullptr;
    }
    std::string error;
    auto object =
        read(std::filesystem::path(std::string(path)).filename().string(), std::move(bytes), type, error);
    if (!object && !error.empty()) {
        Debug::LogError("Resources: cannot read \"" + file.string() + "\": " + error + ".");
    }
    return object;
}

// Decides whether a cached object may be handed out again. An asset whose data was unloaded counts
// as gone, so the next load reads its file anew.
bool IsAlive(const std::shared_ptr<Object>& object) {
    if (!object || object->IsDestroyed()) {
        return false;
    }
    const auto* asset = dynamic_cast<const Asset*>(object.get());
    return !asset || asset->IsDataLoaded();
}

}  // namespace

// Judges the text alone. Refused are an empty path, a leading slash, a drive such as "C:", a
// backslash, a null character, at which open would cut the name short, and a part that is exactly
// "..".
bool ResourceStore::StaysInside(std::string_view path) {
    const bool drive =
        path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
    bool safe = !path.empty() && path.front() != '/' && !drive && path.find('\\') == std::string_view::npos &&
                path.find('\0') == std::string_view::npos;
    // Walks the parts between slashes: "a/../b" fails at its second part, while "a..b" is a single
    // part and passes. A missing slash is taken as the end of the path, so the last part is tested
    // too.
    for (size_t start = 0; safe && start <= path.size();) {
        const size_t slash = std::min(path.find('/', start), path.size());
        safe = path.substr(start, slash - start) != "..";
        start = slash + 1;
    }
    return safe;
}

bool ResourceStore::CheckPath(std::string_view path) {
    const bool safe = StaysInside(path);
    if (!safe && !path.empty()) {
        std::string shown(path);
        std::replace(shown.begin(), shown.end(), '\0', '?');
        Debug::LogError("Resources: the path \"" + shown +
                        "\" is refused; it must stay inside the resources folder.");
    }
    return safe;
}

// The first extension found on disk decides: if "a.txt" exists but cannot be read, the result is
// null and "a.bytes" is not tried. An unknown type or a missing root also gives null, before the
// path is checked or logged.
std::shared_ptr<Object> ResourceStore::Load(std::string_view path, std::type_index type) {
    const Format* format = FormatFor(type);
    const std::filesystem::path root = Root();
    if (!format || root.empty() || !CheckPath(path)) {
        return nullptr;
    }
    const std::filesystem::path named = root / std::string(path);
    const std::string stem = named.filename().string();
    const FolderIndex* folder = nullptr;
    for (const std::string_view extension : format->extensions) {
        const std::filesystem::path file = root / (std::string(path) + std::string(extension));
        auto& loaded = LoadedFiles();
        // Looked up before the folder listing, so an object held under the first extension is
        // returned without any disk access.
        if (const auto found = loaded.find(file.native()); found != loaded.end()) {
            if (auto object = found->second.lock(); IsAlive(object)) {
                return object;
            }
            loaded.erase(found);
        }
        if (!folder) {
            folder = &IndexOf(named.parent_path());
        }
        if (!folder->files.contains(stem + std::string(extension))) {
            continue;
        }
        auto object = format->readText ? ReadAs(format->readText, file, path, type)
                                       : ReadAs(format->readBytes, file, path, type);
        if (!object) {
            return nullptr;
        }
        // Recorded only after a successful read, so a file that failed is tried again next time.
        LoadedFiles()[file.native()] = object;
        Resources::Track(object);
        return object;
    }
    return nullptr;
}

// Hands out the same sprites while the whole set is alive. If one of three has been released, all
// three are made anew; the two old ones stay with whoever holds them but are no longer shared.
std::vector<std::shared_ptr<Sprite>> ResourceStore::LoadAllSprites(std::string_view path) {
    const auto texture = std::dynamic_pointer_cast<Texture>(Load(path, typeid(Texture)));
    if (!texture) {
        return {};
    }
    const std::filesystem::path file = Root() / (std::string(path) + ".texture");
    std::vector<std::shared_ptr<Sprite>> sprites;
    auto& held = LoadedSprites()[file.native()];
    for (const auto& weak : held) {
        auto sprite = weak.lock();
        // Sprites cut from an earlier texture object are out of date once the file has been loaded
        // again.
        if (!IsAlive(sprite) || sprite->GetTexture() != texture) {
            sprites.clear();
            break;
        }
        sprites.push_back(std::move(sprite));
    }
    // A cleared list has size 0 and fails this test unless the texture has no frames, when the
    // empty list is the right answer.
    if (sprites.size() == texture->Frames().size()) {
        return sprites;
    }
    sprites.clear();
    held.clear();
    for (const Texture::SpriteFrame& frame : texture->Frames()) {
        auto sprite = std::make_shared<Sprite>(texture, frame);
        Resources::Track(sprite);
        held.push_back(sprite);
        sprites.push_back(std::move(sprite));
    }
    return sprites;
}

// Runs a format's reader on bytes the caller already has; the result is not cached here. The
// extension must equal one of the type's own, dot included, or the result is null without a
// message. The source appears only in the error text.
std::shared_ptr<Object> ResourceStore::Decode(std::string_view name, std::string_view extension,
                                              std::string bytes, std::type_index type,
                                              std::string_view source) {
    const Format* format = FormatFor(type);
    if (!format || std::find(format->extensions.begin(), format->extensions.end(), extension) ==
                       format->extensions.end()) {
        return nullptr;
    }
    std::string error;
    auto object = ReadWith(*format, std::string(name), std::move(bytes), type, error);
    if (!object && !error.empty()) {
        Debug::LogError("Resources: cannot read \"" + std::string(source) + "\": " + error + ".");
    }
    return object;
}

// Cached hits and bytes given to Decode do not count; a file read in full whose content is then
// refused does.
int ResourceStore::ReadCount() {
    return ReadCounter();
}

}  // namespace Engine
