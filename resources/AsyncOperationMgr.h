#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "foundation/ObjectPool.h"
#include "foundation/StaticSingleton.h"
#include "foundation/Timer.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/runtime/Delegate.h"
#include "platform/runtime/Multicast.h"
#include "platform/runtime/NativeType.h"
#include "platform/runtime/Value.h"

namespace NsLib::ResMgr {

// The engine operations that resource management waits on, each polled by its own timer on every
// tick of the timer manager until the tick that sees it done. Main thread only.
class AsyncOperationMgr : public StaticSingleton<AsyncOperationMgr> {
public:
    class IAsyncOperationItem {
    public:
        virtual ~IAsyncOperationItem() = default;
        virtual std::shared_ptr<Engine::AsyncOperation> GetOperation() const = 0;
        virtual void Process() = 0;
        virtual bool GetIsDone() const = 0;
        virtual void Release() = 0;
    };

    // One registration: the operation of kind T, its callbacks (operation, done) and user data U.
    template <class T, class U>
    class AsyncOperationItem : public IAsyncOperationItem,
                               public std::enable_shared_from_this<AsyncOperationItem<T, U>> {
    public:
        using OnProcess = Runtime::Delegate<void(const std::shared_ptr<T>&, bool)>;

        static std::shared_ptr<AsyncOperationItem> Create() {
            if (!m_IsUsePool) {
                return std::make_shared<AsyncOperationItem>();
            }
            InitPool();
            auto item = m_Pool.GetObject();
            item->Reset();
            return item;
        }
        static void InPool(const std::shared_ptr<AsyncOperationItem>& item) {
            if (!m_IsUsePool || !item) {
                return;
            }
            InitPool();
            item->Reset();
            m_Pool.Store(item);
        }
        static void InitPool() {
            if (!m_IsInitPool) {
                m_IsInitPool = true;
                m_Pool.Init(0, nullptr, nullptr);
            }
        }
        static int PoolCount() { return m_Pool.Count(); }

        std::shared_ptr<Engine::AsyncOperation> GetOperation() const override { return opt; }
        std::shared_ptr<T> Operation() const { return opt; }
        void Process() override {
            if (opt && !onProcess.IsEmpty()) {
                isDone = opt->IsDone();
                onProcess.Invoke(opt, isDone);
            }
        }
        bool GetIsDone() const override { return isDone; }
        void Release() override { InPool(this->shared_from_this()); }
        void Reset() {
            opt.reset();
            onProcess.Clear();
            isDone = false;
            m_UserData = U{};
        }

        const U& UserData() const { return m_UserData; }
        void SetUserData(U value) { m_UserData = std::move(value); }

    private:
        friend class AsyncOperationMgr;

        std::shared_ptr<T> opt;
        Runtime::Multicast<void(const std::shared_ptr<T>&, bool)> onProcess;
        bool isDone = false;
        U m_UserData{};

        static inline bool m_IsUsePool = true;
        static inline bool m_IsInitPool = false;
        static inline Utils::ObjectPool<AsyncOperationItem> m_Pool;
    };

    AsyncOperationMgr() {
        if (hotfix_ctor) {
            hotfix_ctor.Invoke<void>(this);
        }
    }
    AsyncOperationMgr(const AsyncOperationMgr&) = delete;
    AsyncOperationMgr& operator=(const AsyncOperationMgr&) = delete;

    // The operation's item; an operation registered before gets onProcess appended to its item.
    template <class T, class U>
    std::shared_ptr<AsyncOperationItem<T, U>> AddAsyncOperation(
        const std::shared_ptr<T>& operation, const typename AsyncOperationItem<T, U>::OnProcess& onProcess) {
        if (!operation) {
            return nullptr;
        }
        if (const auto found = mDic.find(operation.get()); found != mDic.end()) {
            auto item = GetAsyncOptionTimerOprItem<T, U>(found->second.timer.get());
            if (item && onProcess) {
                item->onProcess.Add(onProcess);
            }
            return item;
        }
        auto item = AsyncOperationItem<T, U>::Create();
        item->opt = operation;
        item->onProcess.Add(onProcess);
        Register(operation, item);
        return item;
    }

    template <class T, class U>
    std::shared_ptr<AsyncOperationItem<T, U>> FindItem(const Engine::AsyncOperation* operation) const {
        if (!operation) {
            return nullptr;
        }
        const auto found = mDic.find(operation);
        return found == mDic.end() ? nullptr : GetAsyncOptionTimerOprItem<T, U>(found->second.timer.get());
    }

    template <class T, class U>
    static std::shared_ptr<AsyncOperationItem<T, U>> GetAsyncOptionTimerOprItem(const Timer* timer) {
        return std::dynamic_pointer_cast<AsyncOperationItem<T, U>>(ItemOf(timer));
    }
    static std::shared_ptr<Engine::AsyncOperation> GetAsyncOptionTimerOpr(const Timer* timer);

    void OnTimerEvent(Timer& timer, float deltaTime);
    void RemoveAsyncOperation(const std::shared_ptr<IAsyncOperationItem>& item);
    void RemoveAsyncOperation(const Engine::AsyncOperation* operation);
    // Drops every registration without calling back; items go back to their pools.
    void Clear();

    int Count() const { return static_cast<int>(mDic.size()); }

private:
    TAVRIX_HOOKABLE(AsyncOperationMgr, "NsLib.ResMgr.AsyncOperationMgr");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(GetAsyncOptionTimerOpr);
    TAVRIX_HOTFIX(OnTimerEvent);
    TAVRIX_HOTFIX_OVERLOAD(RemoveAsyncOperation, 0, void(const Engine::AsyncOperation*));
    TAVRIX_HOTFIX_OVERLOAD(RemoveAsyncOperation, 1, void(const std::shared_ptr<IAsyncOperationItem>&));
    TAVRIX_HOTFIX(Clear);

    struct Registration {
        std::shared_ptr<Engine::AsyncOperation> operation;
        std::shared_ptr<Timer> timer;
    };

    static std::shared_ptr<IAsyncOperationItem> ItemOf(const Timer* timer);
    void Register(const std::shared_ptr<Engine::AsyncOperation>& operation,
                  const std::shared_ptr<IAsyncOperationItem>& item);

    std::unordered_map<const Engine::AsyncOperation*, Registration> mDic;
};

// A pending sub-asset load of a bundle record: the sub-file name and the requested type.
struct AsyncLoadKey {
    std::string fileName;
    std::type_index type = typeid(void);

    bool Equals(const AsyncLoadKey& other) const { return type == other.type && fileName == other.fileName; }
    bool operator==(const AsyncLoadKey& other) const { return Equals(other); }
    int GetHashCode() const;
};

TAVRIX_NATIVE_CLASS(AsyncOperationMgr::IAsyncOperationItem,
                    "NsLib.ResMgr.AsyncOperationMgr+IAsyncOperationItem");

}  // namespace NsLib::ResMgr
