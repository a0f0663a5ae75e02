/*
 * Declares the event channels and the names used on them. The public templates reduce a typed
 * listener pointer to a boxed value and an identity address, then pass these to untyped helpers
 * that work on one Side. A registration is copied into each queued delivery, so delivery needs
 * only the entry itself. Firing fills the fired list, and draining moves it to doing before
 * calling the handlers; immediate out events skip both lists.
 */
#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "platform/runtime/NativeMethod.h"
#include "platform/runtime/Value.h"

namespace GameNet {

// The process-wide named-event channels: the in channel into the client logic and the out channel to
// the user interface. Any thread fires; the consumer registers, drains and clears on its own thread.
// Handlers are found by name among the methods the runtime knows of the listener's class.
class Event {
public:
    // One registration. `id` is the listener's identity (its most derived address).
    struct Pair {
        Runtime::Value obj;
        // Together with funcname this identifies a registration within one event name; the boxed
        // value is not compared.
        const void* id = nullptr;
        std::string funcname;
        // Resolved once at registration, so a firing does no search by name.
        const Runtime::NativeMethod* method = nullptr;
    };
    // One queued delivery; the arguments are shared by every entry of one firing.
    struct EventObj {
        // A copy taken at the firing, so the entry stays complete if the registration list changes
        // before delivery.
        Pair info;
        std::string eventname;
        // Constant because several entries point to the same list; a call copies it before passing
        // it on.
        std::shared_ptr<const std::vector<Runtime::Value>> args;
    };

    static constexpr int FIND_FLAGS = 60;
    // When true, fireOut runs the handlers on the firing thread before it returns, unless the out
    // side is paused. When false, they wait for processOutEvents.
    static inline std::atomic<bool> outEventsImmediately{true};

    // Returns false, with an error logged, when the listener's class has no known method called
    // funcname.
    template <class T>
    static bool registerIn(const std::string& eventname, T* obj, const std::string& funcname) {
        return Register(In(), eventname, Listener(obj), funcname);
    }
    template <class T>
    static bool registerOut(const std::string& eventname, T* obj, const std::string& funcname) {
        return Register(Out(), eventname, Listener(obj), funcname);
    }
    // Also discards deliveries still in the fired list; the result tells only whether a
    // registration was found.
    template <class T>
    static bool deregisterIn(const std::string& eventname, T* obj, const std::string& funcname) {
        return Deregister(In(), eventname, obj, funcname);
    }
    template <class T>
    static bool deregisterOut(const std::string& eventname, T* obj, const std::string& funcname) {
        return Deregister(Out(), eventname, obj, funcname);
    }
    // Covers every event name the listener is registered under, and returns true even when there
    // was none.
    template <class T>
    static bool deregisterIn(T* obj) {
        return DeregisterAll(In(), Identity(obj));
    }
    template <class T>
    static bool deregisterOut(T* obj) {
        return DeregisterAll(Out(), Identity(obj));
    }
    // Drops matching entries from the fired list but keeps the registration, so later firings
    // still reach the listener. Passing both names empty matches every event and method.
    template <class T>
    static void removeFiredEventIn(T* obj, const std::string& eventname, const std::string& funcname) {
        RemoveFired(In(), Identity(obj), eventname, funcname);
    }
    template <class T>
    static void removeFiredEventOut(T* obj, const std::string& eventname, const std::string& funcname) {
        RemoveFired(Out(), Identity(obj), eventname, funcname);
    }
    template <class T>
    static void removeAllFiredEventIn(T* obj) {
        RemoveFired(In(), Identity(obj), "", "");
    }
    template <class T>
    static void removeAllFiredEventOut(T* obj) {
        RemoveFired(Out(), Identity(obj), "", "");
    }

    // Only queues: the handlers run when processInEvents is called.
    static void fireIn(const std::string& eventname, std::vector<Runtime::Value> args = {});
    static void fireOut(const std::string& eventname, std::vector<Runtime::Value> args = {});
    static void fireAll(const std::string& eventname, std::vector<Runtime::Value> args = {});
    static void processInEvents();
    // Stops early while the out side is paused and leaves the rest in order for a later call.
    static void processOutEvents();
    static void pause();
    static void resume();
    static bool isPause();
    static bool hasRegisterIn(const std::string& eventname);
    static bool hasRegisterOut(const std::string& eventname);
    static void clear();
    static void clearFiredEvents();

private:
    struct Side {
        explicit Side(const char* name) : drainName(name) {}
        // Only the pointer is stored, so the text must outlive the side; In and Out pass string
        // literals.
        const char* drainName;
        // Guards events and fired, the two members that firing threads touch.
        std::recursive_mutex lock;
        // Each list is in registration order, which is also the order in which its listeners are
        // called.
        std::map<std::string, std::vector<Pair>> events;
        // Deliveries not yet picked up by a drain, in firing order.
        std::vector<EventObj> fired;
        // Touched by the consumer's thread only.
        std::deque<EventObj> doing;
    };
    struct ListenerRef {
        Runtime::Value obj;
        const void* id;
    };

    static Side& In();
    static Side& Out();
    // Gives one object the same address whichever base pointer it is reached through. If an object
    // at 0x1000 has a second polymorphic base at 0x1010, both pointers yield 0x1000, so a listener
    // registered through one can be removed through the other.
    template <class T>
    static const void* Identity(T* obj) {
        // Decided at compile time, because dynamic_cast to void is allowed only for polymorphic
        // types.
        if constexpr (std::is_polymorphic_v<T>) {
            return dynamic_cast<const void*>(obj);
        } else {
            // Without virtual functions the pointer itself is the identity, so registration and
            // removal must use the same address.
            return obj;
        }
    }
    template <class T>
    static ListenerRef Listener(T* obj) {
        return {Runtime::Value::Box(obj), Identity(obj)};
    }
    // Queued deliveries go first and the registration second; the result reports the registration
    // alone.
    template <class T>
    static bool Deregister(Side& side, const std::string& eventname, T* obj, const std::string& funcname) {
        RemoveFired(side, Identity(obj), eventname, funcname);
        return RemoveRegistration(side, eventname, Identity(obj), funcname);
    }
    static bool Register(Side& side, const std::string& eventname, ListenerRef listener,
                         const std::string& funcname);
    static bool RemoveRegistration(Side& side, const std::string& eventname, const void* id,
                                   const std::string& funcname);
    static bool DeregisterAll(Side& side, const void* id);
    static void RemoveFired(Side& side, const void* id, const std::string& eventname,
                            const std::string& funcname);
    static void Fire(Side& side, const std::string& eventname, std::vector<Runtime::Value> args,
                     bool immediately);
    static void Drain(Side& side, bool pausable);
    static void Call(const Pair& info, const std::vector<Runtime::Value>& args, const char* where);

    // Affects the out side only: while set, Fire queues even immediate events, and a pausable
    // drain stops.
    static inline std::atomic<bool> _isPauseOut{false};

    // Slots exist for draining, pausing, queries and clearing; registering and firing have none.
    TAVRIX_HOOKABLE(Event, "GameNet.Event");
    TAVRIX_HOTFIX(processInEvents);
    TAVRIX_HOTFIX(processOutEvents);
    TAVRIX_HOTFIX(pause);
    TAVRIX_HOTFIX(resume);
    TAVRIX_HOTFIX(isPause);
    TAVRIX_HOTFIX(hasRegisterIn);
    TAVRIX_HOTFIX(hasRegisterOut);
    TAVRIX_HOTFIX(clear);
    TAVRIX_HOTFIX(clearFiredEvents);
};

// The names of the events the client logic fires into the transport side.
struct EventInTypes {
    // Names are matched as exact, case-sensitive text. Using these constants on both ends matters
    // because firing a name without listeners reports no error.
    static constexpr const char* createAccount = "createAccount";
    static constexpr const char* login = "login";
    static constexpr const char* logout = "logout";
    static constexpr const char* reloginBasehost = "reloginBasehost";
    static constexpr const char* resetPassword = "resetPassword";
    static constexpr const char* newPassword = "newPassword";
    static constexpr const char* bindAccountEmail = "bindAccountEmail";
};

// The names of the events that flow out to the user interface.
struct EventOutTypes {
    // A listener passes one of these to registerOut, along with a method name that need not be the
    // same.
    static constexpr const char* onKicked = "onKicked";
    static constexpr const char* onDisconnected = "onDisconnected";
    static constexpr const char* onConnectionState = "onConnectionState";
    static constexpr const char* onCreateAccountResult = "onCreateAccountResult";
    static constexpr const char* onVersionNotMatch = "onVersionNotMatch";
    static constexpr const char* onScriptVersionNotMatch = "onScriptVersionNotMatch";
    static constexpr const char* onLoginFailed = "onLoginFailed";
    static constexpr const char* onLoginBasehost = "onLoginBasehost";
    static constexpr const char* onLoginBasehostFailed = "onLoginBasehostFailed";
    static constexpr const char* onReloginBasehost = "onReloginBasehost";
    static constexpr const char* onReloginBasehostSuccessfully = "onReloginBasehostSuccessfully";
    static constexpr const char* onReloginBasehostFailed = "onReloginBasehostFailed";
    static constexpr const char* onEnterWorld = "onEnterWorld";
    static constexpr const char* onLeaveWorld = "onLeaveWorld";
    static constexpr const char* onEnterSpace = "onEnterSpace";
    static constexpr const char* onLeaveSpace = "onLeaveSpace";
    static constexpr const char* set_position = "set_position";
    static constexpr const char* set_direction = "set_direction";
    static constexpr const char* updatePosition = "updatePosition";
    static constexpr const char* addSpaceGeometryMapping = "addSpaceGeometryMapping";
    static constexpr const char* onSetSpaceData = "onSetSpaceData";
    static constexpr const char* onDelSpaceData = "onDelSpaceData";
    static constexpr const char* onControlled = "onControlled";
    static constexpr const char* onLoseControlledEntity = "onLoseControlledEntity";
    static constexpr const char* onStreamDataStarted = "onStreamDataStarted";
    static constexpr const char* onStreamDataRecv = "onStreamDataRecv";
    static constexpr const char* onStreamDataCompleted = "onStreamDataCompleted";
};

}  // namespace GameNet
