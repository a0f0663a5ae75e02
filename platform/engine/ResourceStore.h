#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Sprite.h"

namespace Engine {

// The built-in resource store: the files below the current application's resources folder
// (Settings::resourcesPath), addressed by their relative path without extension ("UI/Icon") and
// read as the kind asked for:
//   text asset      ".txt", ".bytes", ".json", ".xml", ".csv", ".html", ".htm", ".yaml", ".fnt" (raw bytes)
//   template        ".prefab" (JSON, TemplateReader)
//   data asset      ".asset" (JSON, DataAsset)
//   texture         ".texture" (JSON: "width", "height", "sprites": [{"name", "rect": [x, y, w, h]}])
//   material        ".mat" (JSON: "shader", "textures": {property: texture path or null})
//   sprite atlas    ".spriteatlas" (JSON: "textures": [texture path], whose sprites it packs)
//   audio clip ".wav" ".ogg" ".mp3", animation clip ".anim", animator controller ".controller",
//   shader ".shader", font ".ttf" ".otf", shader variant collection ".shadervariants" (raw bytes)
// A loaded asset stays the same object while anything holds it and its data is loaded. Paths come from
// outside, so a path that could leave the folder (absolute, a drive, a backslash, a NUL, a ".."
// segment) is refused with a logged error. Main thread only.
class ResourceStore {
public:
    // Null when the path is refused, no file of the kind exists or the file does not read as it.
    static std::shared_ptr<Object> Load(std::string_view path, std::type_index type);
    // The sprites of the texture at the path, in authored order; empty when there is none.
    static std::vector<std::shared_ptr<Sprite>> LoadAllSprites(std::string_view path);

    // Reads bytes authored as a file of the given extension (".prefab") as the kind asked for, as a load
    // from the folder would; null when the extension is not one of the kind's or the bytes do not read
    // as it, with the logged error naming `source`. Asset bundles decode their assets with it.
    static std::shared_ptr<Object> Decode(std::string_view name, std::string_view extension,
                                          std::string bytes, std::type_index type, std::string_view source);

    // False, with the logged error, for a path that could leave the folder.
    static bool CheckPath(std::string_view path);
    // Whether a relative name stays inside whatever folder it is joined to: not empty, not absolute,
    // no drive, no backslash, no NUL and no ".." segment.
    static bool StaysInside(std::string_view path);
    // Files read so far; a load served by an object already loaded reads none.
    static int ReadCount();
};

}  // namespace Engine
