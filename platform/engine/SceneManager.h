#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/SceneLoadOperation.h"
#include "platform/engine/WorldObject.h"
#include "platform/runtime/Multicast.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// One loaded scene; an invalid scene (handle 0) stands for none.
struct Scene {
    std::string name;
    int handle = 0;

    bool IsValid() const { return handle != 0; }
    bool operator==(const Scene& other) const { return handle == other.handle; }
};

enum class LoadSceneMode { Single = 0, Additive = 1 };

// Scenes of the current application, loaded by name from "Scenes/<name>.scene" of the resources
// folder: {"objects": [world objects in the template form of TemplateReader]}. Loading makes
// instances of those objects; a single load first destroys every object of the loaded scenes
// (objects made outside a scene stay) and makes the new scene the active one; an additive load adds
// it, active only when no scene was. Main thread only.
class SceneManager {
public:
    // The active scene before and after, on every change.
    using ActiveSceneChangedEvent = Runtime::Multicast<void(const Scene&, const Scene&)>;

    // The scene file exists; its name is checked as a store path.
    static bool CanStreamedLevelBeLoaded(std::string_view name);
    // Loads now; false with a logged error when the scene cannot be loaded or does not read.
    static bool LoadScene(std::string_view name, LoadSceneMode mode);
    // Null, with a logged error, when the scene cannot be loaded.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode);
    // Destroys the first loaded scene of that name; the operation is done from the next frame on.
    // Null when no scene of that name is loaded.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    static Scene GetActiveScene();
    // False for a scene that is not loaded.
    static bool SetActiveScene(const Scene& scene);
    // The first loaded scene of that name, or an invalid one.
    static Scene GetSceneByName(std::string_view name);
    static int SceneCount();
    // Its root objects still alive, in load order.
    static std::vector<Ptr<WorldObject>> GetRootObjects(const Scene& scene);

    static ActiveSceneChangedEvent& ActiveSceneChanged();

    // Takes the root of the object's tree out of its scene, so that no scene load or unload destroys it.
    static void DontDestroyOnLoad(const Ptr<WorldObject>& object);
};

TAVRIX_NATIVE_TYPE(Scene, "Engine.Scene");
TAVRIX_NATIVE_TYPE(LoadSceneMode, "Engine.LoadSceneMode");

}  // namespace Engine
