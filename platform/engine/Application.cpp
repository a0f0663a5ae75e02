/*
 * Runs the frames and the life cycle of world objects and behaviours. Step makes passes over a
 * registry in which a destroyed behaviour's slot is set to null rather than removed, so indices
 * stay valid until CompactRegistry closes the gaps. Destroyed objects leave the object map at once
 * but stay allocated in the graveyard until the frame's end. Delayed destructions wait in a list
 * that is checked after the callbacks, and Shutdown destroys what is left through the same path
 * before saving the preferences.
 */
#include "platform/engine/Application.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WorldObject.h"
#include "platform/runtime/Errors.h"

namespace Engine {
namespace {

// Returned by reference so that the constructor and destructor can set the one shared pointer.
Application*& CurrentApplication() {
    static Application* current = nullptr;
    return current;
}

// The start is captured when the clock is made, so its readings are seconds counted from about 0.
Time::Clock SteadyClock() {
    const auto start = std::chrono::steady_clock::now();
    return
        [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
}

// Clears a flag when the frame ends, also when a failure leaves it.
class FrameScope {
public:
    explicit FrameScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FrameScope() { m_flag = false; }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

private:
    bool& m_flag;
};

}  // namespace

// Members initialize in declaration order: m_settings must stay ahead of everything built from it,
// because the parameter has been moved from, and m_time ahead of m_routines.
Application::Application(Settings settings)
    : m_settings(std::move(settings)),
      m_time(m_settings.clock ? m_settings.clock : SteadyClock()),
      m_random(m_settings.randomSeed),
      m_preferences(m_settings.persistentDataPath / "preferences.json"),
      m_routines(m_time),
      m_screen(m_settings.screenWidth, m_settings.screenHeight) {
    m_time.SetFixedDeltaTime(m_settings.fixedDeltaTime);
    if (!CurrentApplication()) {
        CurrentApplication() = this;
    }
}

Application::~Application() {
    // Shutdown can throw, and an exception leaving a destructor would end the process.
    try {
        Shutdown();
    } catch (const std::exception& error) {
        Debug::LogException(error);
    }
    if (CurrentApplication() == this) {
        CurrentApplication() = nullptr;
    }
}

Application* Application::Current() {
    return CurrentApplication();
}

void Application::Step(float unscaledDeltaTime) {
    if (m_shutDown) {
        throw Runtime::InvalidOperationException("The application has shut down.");
    }
    if (m_inStep) {
        throw Runtime::InvalidOperationException("A frame cannot be stepped from inside a frame.");
    }
    if (!std::isfinite(unscaledDeltaTime) || unscaledDeltaTime < 0.0f) {
        throw Runtime::ArgumentOutOfRangeException("The frame time must be a finite value of 0 or more.");
    }
    FrameScope scope(m_inStep);
    m_time.BeginFrame(unscaledDeltaTime);

    RunStarts();
    // The remainder carries over to the next frame: with a fixed step of 0.02, a frame of 0.05
    // runs two steps and keeps 0.01.
    m_fixedTimeAccumulator += m_time.DeltaTime();
    while (m_fixedTimeAccumulator >= m_time.FixedDeltaTime()) {
        m_fixedTimeAccumulator -= m_time.FixedDeltaTime();
        ForEachUpdatable([](Behaviour& b) { b.Deliver(&Behaviour::FixedUpdate); });
        // Behaviours enabled during a fixed step get their Start before the next step or Update.
        RunStarts();
    }
    ForEachUpdatable([](Behaviour& b) { b.Deliver(&Behaviour::Update); });
    m_routines.RunFramePass();
    ForEachUpdatable([](Behaviour& b) { b.Deliver(&Behaviour::LateUpdate); });

    // Iterating a copy lets a phase add or remove phases. One added now first runs next frame, and
    // the check below skips one removed by an earlier phase.
    const auto phases = m_framePhases;
    for (const auto& [id, phase] : phases) {
        const bool stillAdded = std::any_of(m_framePhases.begin(), m_framePhases.end(),
                                            [id = id](const auto& entry) { return entry.first == id; });
        if (!stillAdded) {
            continue;
        }
        // A failing phase is logged, so the later phases and the cleanup below still run.
        try {
            phase();
        } catch (const std::exception& error) {
            Debug::LogException(error);
        } catch (...) {
            Debug::LogError("A frame phase failed with an unknown error.");
        }
    }

    // Order matters: the destructions leave null slots for CompactRegistry and fill the graveyard,
    // which is therefore emptied last.
    m_routines.RunEndOfFramePass();
    RunDueDestroys();
    CompactRegistry();
    m_graveyard.clear();
}

Ptr<WorldObject> Application::CreateWorldObject(std::string name) {
    if (m_shutDown) {
        throw Runtime::InvalidOperationException("The application has shut down.");
    }
    auto object = std::make_shared<WorldObject>(WorldObject::PassKey{}, *this, std::move(name));
    object->Attach(std::make_shared<Transform>());
    m_objects.emplace(object->GetInstanceID(), object);
    return Ptr<WorldObject>(object);
}

Ptr<WorldObject> Application::Find(std::string_view name) const {
    for (const auto& [id, object] : m_objects) {
        if (object->ActiveInHierarchy() && !object->IsDestroyed() && object->Name() == name) {
            return Ptr<WorldObject>(object.get());
        }
    }
    return nullptr;
}

Component* Application::FindActiveComponent(const std::type_info& type) const {
    for (const auto& [id, object] : m_objects) {
        if (object->ActiveInHierarchy() && !object->IsDestroyed()) {
            if (Component* component = object->FindComponent(type)) {
                return component;
            }
        }
    }
    return nullptr;
}

int Application::AddFramePhase(std::function<void()> phase) {
    const int id = m_nextPhaseId++;
    m_framePhases.emplace_back(id, std::move(phase));
    return id;
}

// An unknown or already removed id has no effect.
void Application::RemoveFramePhase(int id) {
    std::erase_if(m_framePhases, [id](const auto& entry) { return entry.first == id; });
}

void Application::SetPaused(bool paused) {
    if (m_paused == paused) {
        return;
    }
    m_paused = paused;
    // Callbacks may change the registry, hence the copy. Its raw pointers can still be asked
    // IsDestroyed, because the graveyard keeps destroyed behaviours allocated.
    const auto behaviours = m_behaviours;
    for (Behaviour* b : behaviours) {
        if (b && !b->IsDestroyed() && b->Woken() && b->m_worldObject->ActiveInHierarchy()) {
            b->Deliver(&Behaviour::OnApplicationPause, paused);
        }
    }
}

void Application::Shutdown() {
    if (m_shutDown) {
        return;
    }
    // Tested before the flag is set, so a refused call leaves the application running.
    if (m_inStep) {
        throw Runtime::InvalidOperationException("The application cannot shut down inside a frame.");
    }
    // Set before any callback: a nested Shutdown returns at once, and CreateWorldObject throws, so
    // no new objects appear while the loop below empties the map.
    m_shutDown = true;
    const auto behaviours = m_behaviours;
    for (Behaviour* b : behaviours) {
        if (b && !b->IsDestroyed() && b->Woken() && b->m_worldObject->ActiveInHierarchy()) {
            b->Deliver(&Behaviour::OnApplicationQuit);
        }
    }
    while (!m_objects.empty()) {
        // Destroying a root takes its subtree along, so the first entry may be a child of a later root.
        WorldObject* object = m_objects.begin()->second.get();
        while (object->m_transform->m_parent) {
            object = object->m_transform->m_parent->m_worldObject;
        }
        DestroyWorldObjectNow(*object);
    }
    // Callbacks may have scheduled more destructions. These lists are dropped before the graveyard
    // frees the objects they refer to.
    m_pendingDestroys.clear();
    m_startQueue.clear();
    m_behaviours.clear();
    m_graveyard.clear();
    m_preferences.Save();
}

// The due time is absolute: a delay of 0.5 requested at 10 seconds is due at 10.5, and acted on by
// the first check at or after that.
void Application::ScheduleDestroy(const Ptr<Object>& object, float delay) {
    m_pendingDestroys.push_back({object, m_time.TimeSinceStart() + static_cast<double>(delay)});
}

void Application::DestroyWorldObjectNow(WorldObject& object) {
    if (object.IsDestroyed() || object.m_destroying) {
        return;
    }
    // Shared pointers keep the members and behaviours alive while callbacks run.
    std::vector<std::shared_ptr<WorldObject>> subtree;
    object.CollectSubtree(subtree);
    std::vector<std::shared_ptr<Behaviour>> behaviours;
    for (const auto& member : subtree) {
        // The whole subtree is marked before any callback, so a nested request to destroy one of
        // these objects or behaviours returns early instead of delivering OnDestroy twice.
        member->m_destroying = true;
        for (const auto& component : member->m_components) {
            if (auto b = std::dynamic_pointer_cast<Behaviour>(component); b && !b->IsDestroyed()) {
                b->m_destroying = true;
                behaviours.push_back(std::move(b));
            }
        }
    }
    for (const auto& b : behaviours) {
        b->Sync();
    }
    for (const auto& b : behaviours) {
        if (!b->IsDestroyed() && b->Woken()) {
            b->Deliver(&Behaviour::OnDestroy);
        }
    }
    // Again, since the callbacks may have added components or children.
    subtree.clear();
    object.CollectSubtree(subtree);
    for (const auto& member : subtree) {
        for (const auto& component : member->m_components) {
            if (auto* b = dynamic_cast<Behaviour*>(component.get())) {
                m_routines.StopAll(b);
                Unregister(*b);
            }
            component->MarkDestroyed();
        }
    }
    // Only the top object needs unlinking, since its parent survives and would otherwise keep a
    // pointer to it; links inside the subtree go together.
    Transform& transform = *object.m_transform;
    if (transform.m_parent) {
        std::erase(transform.m_parent->m_children, &transform);
        transform.m_parent = nullptr;
    }
    for (const auto& member : subtree) {
        member->MarkDestroyed();
        m_objects.erase(member->GetInstanceID());
        m_graveyard.push_back(member);
    }
}

void Application::DestroyComponentNow(Component& component) {
    WorldObject& owner = *component.m_worldObject;
    const auto it = std::find_if(owner.m_components.begin(), owner.m_components.end(),
                                 [&component](const auto& c) { return c.get() == &component; });
    if (component.IsDestroyed() || it == owner.m_components.end()) {
        return;
    }
    // OnDestroy may change the component list and invalidate the iterator, so this copy keeps the
    // component alive and the erase below searches by value.
    std::shared_ptr<Component> keep = *it;
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        if (b->m_destroying) {
            return;
        }
        b->m_destroying = true;
        b->Sync();
        if (!b->IsDestroyed() && b->Woken()) {
            b->Deliver(&Behaviour::OnDestroy);
        }
        if (b->IsDestroyed()) {
            return;  // its world object went first
        }
        m_routines.StopAll(b);
        Unregister(*b);
    }
    component.MarkDestroyed();
    std::erase(owner.m_components, keep);
    m_graveyard.push_back(std::move(keep));
}

void Application::Register(Behaviour& behaviour) {
    behaviour.m_registryIndex = m_behaviours.size();
    m_behaviours.push_back(&behaviour);
}

// The slot is cleared, not erased, because a pass may be walking the registry by index. The
// comparison makes a repeated call harmless.
void Application::Unregister(Behaviour& behaviour) {
    if (behaviour.m_registryIndex < m_behaviours.size() &&
        m_behaviours[behaviour.m_registryIndex] == &behaviour) {
        m_behaviours[behaviour.m_registryIndex] = nullptr;
    }
}

void Application::QueueStart(Behaviour& behaviour) {
    m_startQueue.emplace_back(&behaviour);
}

void Application::RunStarts() {
    // Behaviours enabled during a Start are started in the same pass.
    for (size_t i = 0; i < m_startQueue.size(); ++i) {
        Behaviour* b = m_startQueue[i].Get();
        if (b && b->m_enableDelivered && !b->m_started) {
            // Set before the call, so a behaviour queued twice gets Start once.
            b->m_started = true;
            b->Deliver(&Behaviour::Start);
        }
    }
    m_startQueue.clear();
}

template <class Callback>
void Application::ForEachUpdatable(Callback&& callback) {
    // Behaviours added during the pass wait for their Start in a later pass.
    const size_t count = m_behaviours.size();
    // Indexing survives a reallocation when a callback registers a behaviour, which iterators
    // would not.
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = m_behaviours[i];
        if (b && b->Updatable()) {
            callback(*b);
        }
    }
}

void Application::RunDueDestroys() {
    // One time serves all rounds, so what is due does not shift while destructions run.
    const double now = m_time.TimeSinceStart();
    bool destroyedAny = true;
    while (destroyedAny) {
        destroyedAny = false;
        // Taking the list leaves an empty one for destructions scheduled by callbacks. Those
        // already due are handled in the next round, and the loop ends after a round that destroys
        // nothing.
        auto pending = std::exchange(m_pendingDestroys, {});
        for (auto& entry : pending) {
            if (entry.dueTime > now) {
                m_pendingDestroys.push_back(std::move(entry));
            } else if (Object* object = entry.object.Get()) {
                object->DestroyNow();
                destroyedAny = true;
            }
        }
    }
}

void Application::CompactRegistry() {
    // Keeps registration order, then renumbers, since Unregister finds slots by index: in A, null,
    // C, the index of C goes from 2 to 1.
    std::erase(m_behaviours, nullptr);
    for (size_t i = 0; i < m_behaviours.size(); ++i) {
        m_behaviours[i]->m_registryIndex = i;
    }
}

}  // namespace Engine
