#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "foundation/StaticSingleton.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/runtime/Delegate.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/Multicast.h"

// Event bus of the main thread keyed by name. Every handler under one name has the same type:
// zero to four typed arguments.
class EventDispatch : public StaticSingleton<EventDispatch> {
public:
    template <class... Args>
    using Handler = Runtime::Delegate<void(Args...)>;

    class IChain {
    public:
        virtual ~IChain() = default;
    };
    using EventMap = std::unordered_map<std::string, std::shared_ptr<IChain>>;

    EventDispatch();

    EventMap& Events() {
        if (!mEventMap) {
            mEventMap = std::make_unique<EventMap>();
        }
        return *mEventMap;
    }

    template <class... Args>
    void AddEvent(const std::string& name, const Handler<Args...>& handler) {
        static_assert(sizeof...(Args) <= 4, "handlers take at most four arguments");
        // Only the parameterless form is a plain method to the runtime.
        if constexpr (sizeof...(Args) == 0) {
            if (hotfix_AddEvent) {
                return hotfix_AddEvent.Invoke<void>(this, name, handler);
            }
        }
        // An empty handler would leave the name with an unusable chain.
        if (!handler) {
            return;
        }
        EventMap& events = Events();
        const auto found = events.find(name);
        if (found == events.end()) {
            auto chain = std::make_shared<Chain<Args...>>();
            chain->handlers.Add(handler);
            events.emplace(name, std::move(chain));
            return;
        }
        ChainOf<Args...>(*found->second).handlers.Add(handler);
    }

    template <class... Args>
    void RemoveEvent(const std::string& name, const Handler<Args...>& handler) {
        if constexpr (sizeof...(Args) == 0) {
            if (hotfix_RemoveEvent) {
                return hotfix_RemoveEvent.Invoke<void>(this, name, handler);
            }
        }
        if (!handler || !mEventMap) {
            return;
        }
        const auto found = mEventMap->find(name);
        if (found == mEventMap->end()) {
            return;
        }
        Chain<Args...>& chain = ChainOf<Args...>(*found->second);
        chain.handlers.Remove(handler);
        if (chain.handlers.IsEmpty()) {
            mEventMap->erase(found);
        }
    }

    // Calls the name's handlers when they take exactly these argument types; a handler added or
    // removed during the call does not change who is called by it.
    template <class... Args>
    void TriggerEvent(const std::string& name, Args... values) {
        static_assert(sizeof...(Args) <= 4, "handlers take at most four arguments");
        if constexpr (sizeof...(Args) == 0) {
            if (hotfix_TriggerEvent) {
                return hotfix_TriggerEvent.Invoke<void>(this, name);
            }
        }
        if (!mEventMap) {
            return;
        }
        const auto found = mEventMap->find(name);
        if (found == mEventMap->end()) {
            return;
        }
        const std::shared_ptr<IChain> keep = found->second;
        if (const auto* chain = dynamic_cast<const Chain<Args...>*>(keep.get())) {
            chain->handlers.Invoke(values...);
        }
    }

private:
    template <class... Args>
    struct Chain : IChain {
        Runtime::Multicast<void(Args...)> handlers;
    };

    template <class... Args>
    static Chain<Args...>& ChainOf(IChain& stored) {
        auto* chain = dynamic_cast<Chain<Args...>*>(&stored);
        if (!chain) {
            throw Runtime::Exception("EventDispatch evt type is null");
        }
        return *chain;
    }

    // The handler map has no runtime type, so Events has no slot; the forms with arguments are
    // generic methods to the runtime and have none either.
    TAVRIX_HOOKABLE(EventDispatch, "EventDispatch");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX_NAMED(AddEvent, "AddEvent", &EventDispatch::AddEvent<>);
    TAVRIX_HOTFIX_NAMED(RemoveEvent, "RemoveEvent", &EventDispatch::RemoveEvent<>);
    TAVRIX_HOTFIX_NAMED(TriggerEvent, "TriggerEvent", &EventDispatch::TriggerEvent<>);

    std::unique_ptr<EventMap> mEventMap;
};
