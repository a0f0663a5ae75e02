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

    // Only the constructor has a slot: the handler map and the handler types have no runtime type,
    // and the generic forms cannot be described to it.
    TAVRIX_HOOKABLE(EventDispatch, "EventDispatch");
    TAVRIX_HOTFIX_CTOR();

    std::unique_ptr<EventMap> mEventMap;
};
