/*
 * Moves work both ways between threads: RunAsync hands actions to pooled workers, while
 * QueueOnMainThread stores them until DrainQueues, called from Update, runs them. Plain and
 * delayed actions sit in separate lists, each with its own lock.
 */
#include "foundation/Loom.h"

#include <chrono>
#include <thread>
#include <utility>

#include "foundation/ThreadPool.h"
#include "platform/engine/Application.h"
#include "platform/engine/WorldObject.h"

Engine::Ptr<Loom> Loom::Current() {
    if (hotfix_get_Current) {
        return hotfix_get_Current.Invoke<Engine::Ptr<Loom>>();
    }
    Initialize();
    return _current;
}

void Loom::Initialize() {
    if (hotfix_Initialize) {
        return hotfix_Initialize.Invoke<void>();
    }
    if (initialized) {
        return;
    }
    Engine::Application* application = Engine::Application::Current();
    if (application == nullptr) {
        return;
    }
    initialized = true;
    auto carrier = application->CreateWorldObject("Loom");
    _current = carrier->AddComponent<Loom>();
}

void Loom::QueueOnMainThread(Action action) {
    if (hotfix_QueueOnMainThread_0) {
        return hotfix_QueueOnMainThread_0.Invoke<void>(action);
    }
    QueueOnMainThread(std::move(action), 0.0f);
}

void Loom::QueueOnMainThread(Action action, float time) {
    if (hotfix_QueueOnMainThread_1) {
        return hotfix_QueueOnMainThread_1.Invoke<void>(action, time);
    }
    if (time != 0) {
        std::lock_guard lock(s_delayedLock);
        // The due time counts from the last frame step: after a step at 12.0, a delay of 0.5 is
        // due at 12.5.
        _delayed.push_back({s_time.load() + time, std::move(action)});
    } else {
        std::lock_guard lock(s_actionsLock);
        _actions.push_back(std::move(action));
    }
}

void Loom::RunAsync(Action action) {
    if (hotfix_RunAsync) {
        return hotfix_RunAsync.Invoke<void>(action);
    }
    Initialize();
    // The check and the increment below are separate steps, so the limit holds only while one
    // thread at a time calls this.
    while (numThreads.load() >= maxThreads) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Counted before the hand-over, so queued actions take up a place too and a quick worker
    // cannot lower the count first.
    ++numThreads;
    Utils::ThreadPool::QueueUserWorkItem(
        Utils::ThreadPoolThread::ThreadProcess(
            [action = std::move(action)](const Runtime::Value&) { RunAction(action); }),
        Runtime::Value());
}

void Loom::RunAction(const Action& action) {
    if (hotfix_RunAction) {
        return hotfix_RunAction.Invoke<void>(action);
    }
    try {
        action();
    } catch (...) {
        // Errors of background actions are swallowed: nobody waits for them.
    }
    // Placed after the catch, so an action that throws still gives its place back.
    --numThreads;
}

void Loom::DrainQueues(double gameTime) {
    // Stored first, so a delay queued by an action of this step counts from this step's time.
    s_time.store(gameTime);
    {
        std::lock_guard lock(s_actionsLock);
        _currentActions.clear();
        _currentActions.swap(_actions);
    }
    // The batch runs with the lock released, so an action may queue another without deadlock; a
    // plain one queued here waits for the next step.
    for (const Action& action : std::exchange(_currentActions, {})) {
        action();
    }
    {
        std::lock_guard lock(s_delayedLock);
        _currentDelayed.clear();
        std::erase_if(_delayed, [&](DelayedQueueItem& item) {
            // An item due exactly at gameTime runs in this step; later ones stay listed.
            if (item.time > gameTime) {
                return false;
            }
            _currentDelayed.push_back(std::move(item));
            return true;
        });
    }
    for (const DelayedQueueItem& item : std::exchange(_currentDelayed, {})) {
        item.action();
    }
}

void Loom::ResetQueues() {
    _current = Engine::Ptr<Loom>();
    initialized = false;
    s_time.store(0.0);
    {
        std::lock_guard lock(s_actionsLock);
        _actions.clear();
    }
    std::lock_guard lock(s_delayedLock);
    _delayed.clear();
}

void Loom::Awake() {
    if (hotfix_Awake) {
        return hotfix_Awake.Invoke<void>(this);
    }
    _current = Engine::Ptr<Loom>(this);
    initialized = true;
}

void Loom::OnDisable() {
    if (hotfix_OnDisable) {
        return hotfix_OnDisable.Invoke<void>(this);
    }
    // Another instance being disabled must not clear the pointer to the current carrier.
    if (_current.Get() == this) {
        _current = Engine::Ptr<Loom>();
    }
}

void Loom::Update() {
    if (hotfix_Update) {
        return hotfix_Update.Invoke<void>(this);
    }
    DrainQueues(GetApplication().GetTime().TimeSinceStart());
}
