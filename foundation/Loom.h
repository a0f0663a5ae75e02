#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ptr.h"
#include "platform/runtime/Delegate.h"

// The bridge between worker threads and the main thread. The queues are process-wide: the carrier
// component (on the world object "Loom") drains them every frame, and whatever else runs the frame
// may drain them with DrainQueues.
class Loom : public Engine::Behaviour {
public:
    using Action = Runtime::Delegate<void()>;

    struct DelayedQueueItem {
        double time = 0.0;  // game time at which it is due
        Action action;
    };

    static constexpr int maxThreads = 16;

    // Makes the carrier on first use while an application runs.
    static Engine::Ptr<Loom> Current();
    static void Initialize();

    // Any thread. With a delay the action is due that many seconds of game time after the last
    // frame step.
    static void QueueOnMainThread(Action action);
    static void QueueOnMainThread(Action action, float time);
    // Runs the action on a pooled worker, at most maxThreads at once: the caller waits while that
    // many are in flight. Call it on the main thread: workers are started and recycled there.
    static void RunAsync(Action action);
    // Actions running or queued on workers.
    static int NumThreads() { return numThreads.load(); }

    // One frame step at the given game time (scaled seconds since start). Main thread.
    static void DrainQueues(double gameTime);

protected:
    // For test fixtures only: forgets the carrier, the queues and the game time; workers still
    // running keep their count.
    static void ResetQueues();

    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    static void RunAction(const Action& action);

    // A script component's constructor has no slot. NumThreads and DrainQueues stand in for the
    // counter field and the frame step of Update.
    TAVRIX_HOOKABLE(Loom, "Loom");
    TAVRIX_HOTFIX_GET(Current);
    TAVRIX_HOTFIX(Initialize);
    TAVRIX_HOTFIX_OVERLOAD(QueueOnMainThread, 0, void(Action));
    TAVRIX_HOTFIX_OVERLOAD(QueueOnMainThread, 1, void(Action, float));
    TAVRIX_HOTFIX(RunAsync);
    TAVRIX_HOTFIX(RunAction);
    TAVRIX_HOTFIX(Awake);
    TAVRIX_HOTFIX(OnDisable);
    TAVRIX_HOTFIX(Update);

    static inline std::atomic<int> numThreads{0};
    static inline Engine::Ptr<Loom> _current;
    static inline bool initialized = false;

    static inline std::mutex s_actionsLock;
    static inline std::vector<Action> _actions;
    static inline std::mutex s_delayedLock;
    static inline std::vector<DelayedQueueItem> _delayed;
    // The game time of the last frame step, which delays count from.
    static inline std::atomic<double> s_time{0.0};
    static inline std::vector<Action> _currentActions;
    static inline std::vector<DelayedQueueItem> _currentDelayed;
};
