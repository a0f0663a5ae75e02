#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/Preferences.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/Random.h"
#include "platform/engine/RoutineRunner.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"

namespace Engine {

class Behaviour;
class Component;
class WorldObject;

// The running engine: owns the world objects, the frame timing, the routines and the services made
// from its settings, and drives the frames. Each frame (Step), in this order: Start of behaviours
// not yet started; the fixed steps that the frame's scaled time completes (FixedUpdate); Update;
// the routine pass; LateUpdate; the frame phases in the order they were added; the end-of-frame routine pass;
// then the destructions that are due. Main thread only.
class Application {
public:
    explicit Application(Settings settings = Settings::Defaults());
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application that engine code reaches when it has no object at hand: the first one made that
    // is still alive.
    static Application* Current();

    // Runs one frame of `unscaledDeltaTime` seconds (finite, 0 or more; else an argument error).
    // Calling it from inside a frame or after Shutdown is an invalid-operation error.
    void Step(float unscaledDeltaTime);

    Time& GetTime() { return m_time; }
    const Time& GetTime() const { return m_time; }
    const Settings& GetSettings() const { return m_settings; }
    RuntimePlatform Platform() const { return m_settings.platform; }
    const std::filesystem::path& DataPath() const { return m_settings.dataPath; }
    const std::filesystem::path& PersistentDataPath() const { return m_settings.persistentDataPath; }
    const std::filesystem::path& StreamingAssetsPath() const { return m_settings.streamingAssetsPath; }
    const std::filesystem::path& TemporaryCachePath() const { return m_settings.temporaryCachePath; }
    // Kept in "preferences.json" of the persistent folder; saved at Shutdown and on Save.
    Preferences& GetPreferences() { return m_preferences; }
    Random& GetRandom() { return m_random; }
    RoutineRunner& Routines() { return m_routines; }
    Screen& GetScreen() { return m_screen; }
    const Screen& GetScreen() const { return m_screen; }

    // A new root world object, active, at the origin.
    Ptr<WorldObject> CreateWorldObject(std::string name);
    // World objects not yet destroyed.
    size_t WorldObjectCount() const { return m_objects.size(); }
    // The first active object of that name, in creation order; absent when none.
    Ptr<WorldObject> Find(std::string_view name) const;
    // The first component of exactly type T, in creation order of the objects, on an object active in
    // the hierarchy; absent when there is none.
    template <class T>
    Ptr<T> FindObjectOfType() const {
        return Ptr<T>(static_cast<T*>(FindActiveComponent(typeid(T))));
    }

    // Adds a callback run once every frame after the routine pass, in the order added; the entity
    // world runs its phases here.
    int AddFramePhase(std::function<void()> phase);
    void RemoveFramePhase(int id);

    // Tells every woken behaviour of an active object that the application is paused or resumed;
    // nothing when the state does not change.
    void SetPaused(bool paused);
    bool IsPaused() const { return m_paused; }
    // Asks the frame loop to end; the driver then calls Shutdown.
    void Quit() { m_quitRequested = true; }
    bool IsQuitRequested() const { return m_quitRequested; }
    // OnApplicationQuit to every woken behaviour of an active object, then every world object is
    // destroyed and the preferences are saved. Runs once; the destructor runs it when nobody did.
    // Inside a frame it is an invalid-operation error (Quit asks for it instead).
    void Shutdown();

private:
    friend class Object;
    friend class WorldObject;
    friend class Behaviour;
    friend class Component;

    struct PendingDestroy {
        Ptr<Object> object;
        double dueTime = 0.0;
    };

    Component* FindActiveComponent(const std::type_info& type) const;
    void ScheduleDestroy(const Ptr<Object>& object, float delay);
    void DestroyWorldObjectNow(WorldObject& object);
    void DestroyComponentNow(Component& component);
    void Register(Behaviour& behaviour);
    void Unregister(Behaviour& behaviour);
    void QueueStart(Behaviour& behaviour);
    void RunStarts();
    template <class Callback>
    void ForEachUpdatable(Callback&& callback);
    void RunDueDestroys();
    void CompactRegistry();

    Settings m_settings;
    Time m_time;
    Random m_random;
    Preferences m_preferences;
    RoutineRunner m_routines;
    Screen m_screen;
    std::map<int32_t, std::shared_ptr<WorldObject>> m_objects;
    std::vector<Behaviour*> m_behaviours;  // registration order; null once destroyed
    std::vector<Ptr<Behaviour>> m_startQueue;
    std::vector<PendingDestroy> m_pendingDestroys;
    // Destroyed objects stay allocated until the frame ends, so code still running on them is safe.
    std::vector<std::shared_ptr<Object>> m_graveyard;
    std::vector<std::pair<int, std::function<void()>>> m_framePhases;
    int m_nextPhaseId = 1;
    double m_fixedTimeAccumulator = 0.0;
    bool m_inStep = false;
    bool m_paused = false;
    bool m_quitRequested = false;
    bool m_shutDown = false;
};

}  // namespace Engine
