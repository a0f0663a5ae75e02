/*
 * Loads scene files into templates, instantiates these as world objects and tracks which scenes
 * are loaded and which one is active. Immediate and background loads share ReadScene and Activate;
 * a background load waits in a pending list that a frame phase works through. All bookkeeping sits
 * in one State, made on first use for the current application. Destroying objects and raising the
 * event can run outside code, so the lists are brought up to date before such calls.
 */
#include "platform/engine/SceneManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/FileBytes.h"
#include "platform/engine/Log.h"
#include "platform/engine/NextFrameOperation.h"
#include "platform/engine/ResourceStore.h"
#include "platform/engine/TemplateReader.h"
#include "platform/engine/Transform.h"

namespace Engine {

// SceneLoadOperation names this struct as its friend, so it must stay in namespace Engine and
// outside the unnamed one, where it would be a different type.
struct SceneLoadDriver {
    static void DataReady(SceneLoadOperation& operation) { operation.MarkDataReady(); }
    static void Done(SceneLoadOperation& operation) { operation.MarkDone(); }
};

namespace {

using Templates = std::vector<std::shared_ptr<WorldObject>>;

struct LoadedScene {
    Scene scene;
    // Only objects at the top of the hierarchy are listed. An object taken off this list is no
    // longer destroyed with the scene.
    std::vector<Ptr<WorldObject>> roots;
};

struct PendingLoad {
    std::shared_ptr<SceneLoadOperation> operation;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    Templates templates;
    // Set once the templates are read, so a load whose activation is held back reads its file only
    // once.
    bool ready = false;
};

// The scenes of one application; its frame phase owns it, so it goes with the application.
struct State {
    Application* application = nullptr;
    std::vector<LoadedScene> scenes;
    // 0 means no active scene; handles are given out from 1, so no loaded scene has it.
    int active = 0;
    int nextHandle = 1;
    std::vector<PendingLoad> pending;
};

void Advance(State& state);

// Weak, so that this static does not keep the scenes alive after their application.
std::weak_ptr<State>& CurrentState() {
    static std::weak_ptr<State> state;
    return state;
}

State* StateOf() {
    Application* application = Application::Current();
    if (!application) {
        return nullptr;
    }
    std::shared_ptr<State> state = CurrentState().lock();
    // A different current application gets a fresh State with no scenes.
    if (!state || state->application != application) {
        state = std::make_shared<State>();
        state->application = application;
        // The captured shared pointer is the owning reference; without it the State would die when
        // this function returns.
        application->AddFramePhase([state] { Advance(*state); });
        CurrentState() = state;
    }
    return state.get();
}

// "Level1" becomes "Scenes/Level1", and SceneFile then makes it "Scenes/Level1.scene" below the
// resources folder.
std::string ScenePath(std::string_view name) {
    return "Scenes/" + std::string(name);
}

std::filesystem::path SceneFile(const State& state, std::string_view name) {
    return state.application->GetSettings().resourcesPath / (ScenePath(name) + ".scene");
}

bool Exists(const State& state, std::string_view name) {
    if (name.empty() || state.application->GetSettings().resourcesPath.empty() ||
        !ResourceStore::CheckPath(ScenePath(name))) {
        return false;
    }
    // The overload with an error code reports a file system failure as "no such file" where the
    // other would throw.
    std::error_code code;
    return std::filesystem::is_regular_file(SceneFile(state, name), code);
}

bool CheckLoadable(const State* state, std::string_view name) {
    if (state && Exists(*state, name)) {
        return true;
    }
    Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded: there is no such scene.");
    return false;
}

// All or nothing: one object that cannot be read rejects the scene and clears the templates. An
// empty "objects" array is valid and gives a scene without roots.
bool ReadScene(const State& state, std::string_view name, Templates& templates) {
    std::string bytes;
    const bool read = ReadFileBytes(SceneFile(state, name), bytes);
    // With exceptions turned off, malformed text yields a discarded value, which the code below
    // tests for.
    const nlohmann::json json = nlohmann::json::parse(bytes, nullptr, false);
    std::string error = read ? "not valid JSON" : "its file cannot be read";
    const auto objects = json.is_object() ? json.find("objects") : json.end();
    bool fits = !json.is_discarded();
    if (fits && (objects == json.end() || !objects->is_array())) {
        error = "a scene needs an \"objects\" array";
        fits = false;
    }
    // The test of fits comes first because objects may be the end iterator when it is false. It
    // also stops the loop at the first bad object, whose error text is then logged.
    for (size_t i = 0; fits && i < objects->size(); ++i) {
        auto object = TemplateReader::Read((*objects)[i], std::string(), error);
        fits = object != nullptr;
        templates.push_back(std::move(object));
    }
    if (!fits) {
        Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded: " + error + ".");
        templates.clear();
    }
    return fits;
}

// The pointer leads into the scenes vector and is valid only until that vector changes; callers
// that go on to change it copy the Scene first.
const LoadedScene* FindScene(const State& state, int handle) {
    const auto found = std::find_if(state.scenes.begin(), state.scenes.end(),
                                    [handle](const LoadedScene& s) { return s.scene.handle == handle; });
    return found == state.scenes.end() ? nullptr : &*found;
}

// The handle must be 0 or that of a loaded scene, as the lookup for the new scene is dereferenced
// unchecked. Choosing the scene that is already active raises no event.
void ChangeActive(State& state, int handle) {
    if (state.active == handle) {
        return;
    }
    const Scene previous =
        state.active != 0 && FindScene(state, state.active) ? FindScene(state, state.active)->scene : Scene{};
    state.active = handle;
    const Scene next = handle != 0 ? FindScene(state, handle)->scene : Scene{};
    if (!SceneManager::ActiveSceneChanged().IsEmpty()) {
        SceneManager::ActiveSceneChanged().Invoke(previous, next);
    }
}

void DestroyRoots(const LoadedScene& scene) {
    for (const Ptr<WorldObject>& root : scene.roots) {
        Object::DestroyImmediate(root);
    }
}

// Replaces all scenes (Single) or adds one, then settles which is active. The event comes last,
// when the new scene is listed and its objects exist.
void Activate(State& state, std::string_view name, LoadSceneMode mode, const Templates& templates) {
    Scene previous;
    if (mode == LoadSceneMode::Single) {
        if (const LoadedScene* active = FindScene(state, state.active)) {
            previous = active->scene;
        }
        // The list is emptied before any object is destroyed, so code run by the destruction finds
        // no half-removed scenes. The active scene was copied above for the event.
        const auto scenes = std::exchange(state.scenes, {});
        for (const LoadedScene& scene : scenes) {
            DestroyRoots(scene);
        }
        state.active = 0;
    }
    LoadedScene loaded{Scene{std::string(name), state.nextHandle++}, {}};
    for (const auto& object : templates) {
        loaded.roots.push_back(WorldObject::Instantiate(*object, *state.application));
    }
    state.scenes.push_back(std::move(loaded));
    // An added scene becomes active only if none is: with scene 1 active, adding scene 2 leaves 1
    // active.
    if (mode == LoadSceneMode::Single || state.active == 0) {
        const Scene next = state.scenes.back().scene;
        state.active = next.handle;
        if (!(previous == next) && !SceneManager::ActiveSceneChanged().IsEmpty()) {
            SceneManager::ActiveSceneChanged().Invoke(previous, next);
        }
    }
}

// Takes each pending load as far as it can go this frame. A held-back load does not block later
// ones: with A held and B free, the index moves past A, B is activated and erased, and A remains.
void Advance(State& state) {
    for (size_t i = 0; i < state.pending.size();) {
        PendingLoad& load = state.pending[i];
        if (!load.ready) {
            if (!ReadScene(state, load.name, load.templates)) {
                // The operation is copied out because the erase destroys the entry that load
                // refers to. A failed load is completed too, so code waiting for it does not wait
                // forever; the index stays, as the next entry has moved into this place.
                const auto operation = load.operation;
                state.pending.erase(state.pending.begin() + static_cast<std::ptrdiff_t>(i));
                SceneLoadDriver::Done(*operation);
                continue;
            }
            load.ready = true;
            SceneLoadDriver::DataReady(*load.operation);
        }
        if (!load.operation->AllowSceneActivation()) {
            ++i;
            continue;
        }
        // Activation can run code that starts another load and so reallocates the pending list.
        // The entry is therefore moved out and erased first, and load must not be used after this.
        PendingLoad done = std::move(load);
        state.pending.erase(state.pending.begin() + static_cast<std::ptrdiff_t>(i));
        Activate(state, done.name, done.mode, done.templates);
        // Done only after activation, so whoever sees the operation complete finds the scene in
        // place.
        SceneLoadDriver::Done(*done.operation);
    }
}

}  // namespace

void SceneManager::DontDestroyOnLoad(const Ptr<WorldObject>& object) {
    State* state = StateOf();
    if (!state || !object) {
        return;
    }
    Ptr<Transform> root = object->GetTransform();
    // Scenes list only roots, so the whole hierarchy around the object is kept, not just the
    // object. It then belongs to no scene and GetRootObjects no longer returns it.
    while (root->Parent()) {
        root = root->Parent();
    }
    const Ptr<WorldObject> rootObject = root->GetWorldObject();
    for (LoadedScene& scene : state->scenes) {
        std::erase(scene.roots, rootObject);
    }
}

bool SceneManager::CanStreamedLevelBeLoaded(std::string_view name) {
    const State* state = StateOf();
    return state && Exists(*state, name);
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    State* state = StateOf();
    Templates templates;
    // The file is read in full before anything is torn down, so a bad scene leaves the loaded ones
    // as they were. CheckLoadable also rejects a null state, which makes the dereference after it
    // valid.
    if (!CheckLoadable(state, name) || !ReadScene(*state, name, templates)) {
        return false;
    }
    Activate(*state, name, mode, templates);
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    State* state = StateOf();
    // Only the file's existence is checked here. Its contents are read in the frame phase, so a
    // malformed scene still gets an operation, which completes with a logged error.
    if (!CheckLoadable(state, name)) {
        return nullptr;
    }
    auto operation = std::make_shared<SceneLoadOperation>();
    state->pending.push_back(PendingLoad{operation, std::string(name), mode, {}, false});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    State* state = StateOf();
    if (!state) {
        return nullptr;
    }
    // When several loaded scenes share the name, the one loaded first is unloaded.
    const auto found = std::find_if(state->scenes.begin(), state->scenes.end(),
                                    [name](const LoadedScene& s) { return s.scene.name == name; });
    if (found == state->scenes.end()) {
        return nullptr;
    }
    // Moved out and unlisted before its objects are destroyed, so lookups made during the
    // destruction no longer find it.
    const LoadedScene scene = std::move(*found);
    state->scenes.erase(found);
    DestroyRoots(scene);
    if (state->active == scene.scene.handle) {
        // The unloaded scene is gone from the list, so it is reported from its copy.
        state->active = 0;
        // The earliest loaded of the remaining scenes takes over.
        const Scene next = state->scenes.empty() ? Scene{} : state->scenes.front().scene;
        state->active = next.handle;
        if (!ActiveSceneChanged().IsEmpty()) {
            ActiveSceneChanged().Invoke(scene.scene, next);
        }
    }
    return std::make_shared<NextFrameOperation>();
}

Scene SceneManager::GetActiveScene() {
    const State* state = StateOf();
    const LoadedScene* scene = state ? FindScene(*state, state->active) : nullptr;
    return scene ? scene->scene : Scene{};
}

bool SceneManager::SetActiveScene(const Scene& scene) {
    State* state = StateOf();
    // Only the handle counts; the name in the argument is not compared.
    if (!state || !FindScene(*state, scene.handle)) {
        return false;
    }
    ChangeActive(*state, scene.handle);
    return true;
}

Scene SceneManager::GetSceneByName(std::string_view name) {
    const State* state = StateOf();
    if (!state) {
        return {};
    }
    const auto found = std::find_if(state->scenes.begin(), state->scenes.end(),
                                    [name](const LoadedScene& s) { return s.scene.name == name; });
    return found == state->scenes.end() ? Scene{} : found->scene;
}

int SceneManager::SceneCount() {
    const State* state = StateOf();
    return state ? static_cast<int>(state->scenes.size()) : 0;
}

std::vector<Ptr<WorldObject>> SceneManager::GetRootObjects(const Scene& scene) {
    const State* state = StateOf();
    const LoadedScene* loaded = state ? FindScene(*state, scene.handle) : nullptr;
    std::vector<Ptr<WorldObject>> roots;
    if (loaded) {
        // Roots whose pointer has become null stay in the stored list and are left out of the
        // result.
        std::copy_if(loaded->roots.begin(), loaded->roots.end(), std::back_inserter(roots),
                     [](const Ptr<WorldObject>& root) { return root != nullptr; });
    }
    return roots;
}

SceneManager::ActiveSceneChangedEvent& SceneManager::ActiveSceneChanged() {
    // One event for the whole process, separate from State, so subscribers remain when a new State
    // is made.
    static ActiveSceneChangedEvent event;
    return event;
}

}  // namespace Engine
