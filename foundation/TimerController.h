#pragma once

#include <array>
#include <vector>

#include "foundation/StaticSingleton.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/runtime/Delegate.h"

enum class ETimerType : int { Game = 0, UI = 1, Network = 2, Count = 3 };

// Delayed callbacks on three channels, each with its own speed. The owner passes the frame time to
// OnUpdate; nothing here keeps a clock. Main thread only.
class TimerController : public StaticSingleton<TimerController> {
public:
    static constexpr int COUNT = 3;
    using Callback = Runtime::Delegate<void()>;

    // One channel.
    class Timer {
    public:
        struct Data {
            int m_id = 0;
            const void* m_notary = nullptr;  // the owner, compared by identity
            Callback m_callback;
            float m_remaining = 0;
        };

        int Add(float time, Callback callback, const void* notary);
        void Remove(int id, bool callback);
        void Remove(const void* notary, bool callback);
        void Clear() { m_list.clear(); }
        void Update(float deltaTime);

    private:
        void RemoveAt(std::size_t index, bool callback);

        int m_finalId = 0;
        std::vector<Data> m_list;
    };

    TimerController();

    int AddTask(int type, float time, Callback callback, const void* notary = nullptr);
    void RemoveTask(int type, int id, bool callback);
    void RemoveTask(int type, const void* notary, bool callback);
    void ClearTask();
    void ClearTask(int type);
    void SetSpeed(float speed);
    void SetSpeed(int type, float speed);
    void ResetSpeed();
    void ResetSpeed(int type);
    void OnUpdate(float deltaTime);

    float Speed(int type) const { return m_speeds[Index(type)]; }

private:
    static std::size_t Index(int type);

    // AddTask and RemoveTask have no slots yet: their callback and untyped owner have no runtime type,
    // and one RemoveTask overload alone would be filed under the wrong slot name.
    TAVRIX_HOOKABLE(TimerController, "TimerController");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX_OVERLOAD(ClearTask, 0, void());
    TAVRIX_HOTFIX_OVERLOAD(ClearTask, 1, void(int));
    TAVRIX_HOTFIX_OVERLOAD(SetSpeed, 0, void(float));
    TAVRIX_HOTFIX_OVERLOAD(SetSpeed, 1, void(int, float));
    TAVRIX_HOTFIX_OVERLOAD(ResetSpeed, 0, void());
    TAVRIX_HOTFIX_OVERLOAD(ResetSpeed, 1, void(int));
    TAVRIX_HOTFIX(OnUpdate);

    std::array<Timer, COUNT> m_timers;
    std::array<float, COUNT> m_speeds;
};
