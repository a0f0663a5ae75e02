#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "hotupdate/hook/DelegateBridge.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/NativeMethod.h"
#include "platform/runtime/NativeType.h"

namespace IL {

// The static replacement slot of one method of a hookable class. Declared with the macros below, it
// files the method in the native type registry and itself under its slot name ("__Hotfix_Add_1",
// "_c__Hotfix_ctor") when the program starts. An empty slot costs the hooked method one load and one
// branch; installing and calling through a bridge happen on the main thread.
class HookSlot {
public:
    using TypeSource = const Runtime::NativeType& (*)();
    using MethodSource = Runtime::NativeMethod (*)();

    // `declaredIndex` is the overload number the declaration claims, -1 for none; the registry
    // derives the real one, and a disagreement is an assertion at lookup.
    HookSlot(TypeSource type, MethodSource method, int declaredIndex);
    HookSlot(const HookSlot&) = delete;
    HookSlot& operator=(const HookSlot&) = delete;

    explicit operator bool() const noexcept { return m_active.load(std::memory_order_acquire) != nullptr; }

    // Forwards a hooked call to the installed bridge; only after a check that the slot is filled.
    // A slot emptied since the check raises the null-reference error, as a null delegate would.
    template <class R, class... A>
    R Invoke(A&&... args) const {
        // Keeps the bridge alive if the replacement empties or refills the slot meanwhile.
        const std::shared_ptr<DelegateBridge> bridge = Bridge();
        if (!bridge) {
            ThrowEmptied();
        }
        return bridge->Call<R>(std::forward<A>(args)...);
    }

    std::shared_ptr<DelegateBridge> Bridge() const {
        const std::lock_guard lock(m_bridgeLock);
        return m_bridge;
    }
    // Null empties the slot. The bridge is stored before the slot reads as filled, so a thread
    // that sees it filled finds the bridge.
    void SetBridge(std::shared_ptr<DelegateBridge> bridge);

    const Runtime::NativeType& DeclaringType() const { return *m_type; }
    const Runtime::NativeMethod& Method() const { return *m_method; }
    // "__Hotfix_" and the method's name, or "_c__Hotfix_ctor", with "_N" when the name is
    // overloaded, N being the position in overload order.
    std::string Name() const;

    // The slot of that class (by full name) with exactly that slot name, or null.
    static HookSlot* Find(std::string_view typeFullName, std::string_view slotName);
    // Every slot of the program, class by class in the order they were filed.
    static std::vector<HookSlot*> All();

private:
    [[noreturn]] static void ThrowEmptied();

    const Runtime::NativeType* m_type;
    const Runtime::NativeMethod* m_method;
    [[maybe_unused]] int m_declaredIndex;  // checked by an assertion only
    // Taken only by a filled slot's calls and by installing.
    mutable std::mutex m_bridgeLock;
    std::shared_ptr<DelegateBridge> m_bridge;
    // The bridge's address: the empty check is one load.
    std::atomic<DelegateBridge*> m_active{nullptr};
};

// A slot travels as the field a native-call handle empties and refills.
TAVRIX_NATIVE_CLASS(HookSlot, "IL.HookSlot");

}  // namespace IL

// Inside the body of a hookable class, before its hook declarations:
//     TAVRIX_HOOKABLE(TimerMgr, "Utils.TimerMgr");            bases follow the name, base class first
#define TAVRIX_HOOKABLE(Type, fullName, ...)                                              \
    TAVRIX_DETAIL_NATIVE_CLASS(friend, Type, fullName __VA_OPT__(, ) __VA_ARGS__);        \
    using TavrixHookSelf = Type;                                                          \
    static const ::Runtime::NativeType& TavrixHookType() {                                \
        return ::Runtime::TypeOf<Type>();                                                 \
    }                                                                                     \
    template <class... TavrixArgs>                                                        \
    static std::shared_ptr<Type> TavrixHookNew(TavrixArgs&&... args) {                    \
        /* Dependent on the arguments, so the discarded branch is never checked. */       \
        using TavrixT = std::conditional_t<sizeof...(TavrixArgs) >= 0, Type, void>;       \
        if constexpr (std::is_abstract_v<TavrixT>) {                                      \
            throw ::Runtime::NotSupportedException("Cannot create an abstract class.");   \
        } else {                                                                          \
            return std::shared_ptr<Type>(new TavrixT(std::forward<TavrixArgs>(args)...)); \
        }                                                                                 \
    }                                                                                     \
    static_assert(true)

// One declaration per hooked method, after the methods in the class body; each defines the static
// slot `hotfix_<Member>` under its slot name:
//     TAVRIX_HOTFIX(ScaleTick);                       hotfix_ScaleTick   "__Hotfix_ScaleTick"
//     TAVRIX_HOTFIX_OVERLOAD(Add, 1, int(int, int));  hotfix_Add_1       "__Hotfix_Add_1"
//     TAVRIX_HOTFIX_OVERLOAD_OF(Get, 0, &Mgr::Get<IManager>);   hotfix_Get_0  "__Hotfix_Get_0"
//         (an overload named by its pointer: a set holding a template cannot be picked by signature)
//     TAVRIX_HOTFIX_GET(Count);    Count()            hotfix_get_Count   "__Hotfix_get_Count"
//     TAVRIX_HOTFIX_SET(Count);    SetCount(v)        hotfix_set_Count   "__Hotfix_set_Count"
//     TAVRIX_HOTFIX_NAMED(IManager_Update, "Manager.IManager.Update", &GameMgr::Update);
//     TAVRIX_HOTFIX_CTOR(int, const std::string&);    hotfix_ctor        "_c__Hotfix_ctor"
//     TAVRIX_HOTFIX_CTOR_OVERLOAD(0);                 hotfix_ctor_0      "_c__Hotfix_ctor_0"
#define TAVRIX_HOTFIX(Name) \
    TAVRIX_DETAIL_HOTFIX(Name, -1, ::Runtime::NativeMethod::Of<&TavrixHookSelf::Name>(#Name))
#define TAVRIX_HOTFIX_OVERLOAD(Name, N, ...) \
    TAVRIX_DETAIL_HOTFIX(                    \
        Name##_##N, N,                       \
        ::Runtime::NativeMethod::Of<::Runtime::Overload<__VA_ARGS__>(&TavrixHookSelf::Name)>(#Name))
#define TAVRIX_HOTFIX_OVERLOAD_OF(Name, N, ...) \
    TAVRIX_DETAIL_HOTFIX(Name##_##N, N, ::Runtime::NativeMethod::Of<__VA_ARGS__>(#Name))
#define TAVRIX_HOTFIX_GET(Property)          \
    TAVRIX_DETAIL_HOTFIX(get_##Property, -1, \
                         ::Runtime::NativeMethod::Of<&TavrixHookSelf::Property>("get_" #Property))
#define TAVRIX_HOTFIX_SET(Property)          \
    TAVRIX_DETAIL_HOTFIX(set_##Property, -1, \
                         ::Runtime::NativeMethod::Of<&TavrixHookSelf::Set##Property>("set_" #Property))
#define TAVRIX_HOTFIX_NAMED(Member, runtimeName, ...) \
    TAVRIX_DETAIL_HOTFIX(Member, -1, ::Runtime::NativeMethod::Of<__VA_ARGS__>(runtimeName))
#define TAVRIX_HOTFIX_CTOR(...) \
    TAVRIX_DETAIL_HOTFIX(ctor, -1, ::Runtime::NativeMethod::Constructor<&TavrixHookNew<__VA_ARGS__>>())
#define TAVRIX_HOTFIX_CTOR_OVERLOAD(N, ...) \
    TAVRIX_DETAIL_HOTFIX(ctor_##N, N, ::Runtime::NativeMethod::Constructor<&TavrixHookNew<__VA_ARGS__>>())

// The description is a function so that it is compiled where the class is complete.
#define TAVRIX_DETAIL_HOTFIX(Member, index, ...)                 \
    static ::Runtime::NativeMethod TavrixHookMethod_##Member() { \
        return __VA_ARGS__;                                      \
    }                                                            \
    static inline ::IL::HookSlot hotfix_##Member {               \
        &TavrixHookType, &TavrixHookMethod_##Member, index       \
    }
