/*
 * Delivers named events to registered listeners over two independent sides, in and out. Fire
 * either queues one entry per listener or, on an unpaused out side set to immediate delivery,
 * calls the listeners at once on the firing thread. Drain later moves the queued entries to the
 * consumer's own list and calls them in order. Registrations and fired entries are shared between
 * threads under the side's lock, which is released before a handler is called.
 */
#include "net/Event.h"

#include <algorithm>
#include <exception>

#include "net/Dbg.h"

namespace GameNet {

Event::Side& Event::In() {
    // Built on first use, which the language makes thread-safe, so events can be used during
    // static initialisation too.
    static Side side("Event::processInEvents: event=");
    return side;
}

Event::Side& Event::Out() {
    static Side side("Event::processOutEvents: event=");
    return side;
}

bool Event::Register(Side& side, const std::string& eventname, ListenerRef listener,
                     const std::string& funcname) {
    // Registering the same listener and method again replaces the old entry instead of causing
    // double delivery, and moves it to the end of the calling order.
    RemoveRegistration(side, eventname, listener.id, funcname);
    const Runtime::NativeType* type = listener.obj.Type();
    const std::vector<const Runtime::NativeMethod*> found =
        type ? type->FindMethodInfo(funcname) : std::vector<const Runtime::NativeMethod*>{};
    if (found.empty()) {
        Dbg::ERROR_MSG("Event::register: " + listener.obj.ToString() + "not found method[" + funcname + "]");
        return false;
    }
    const std::lock_guard lock(side.lock);
    // The first method found under the name is kept, whatever the number of overloads.
    side.events[eventname].push_back(Pair{std::move(listener.obj), listener.id, funcname, found.front()});
    return true;
}

bool Event::RemoveRegistration(Side& side, const std::string& eventname, const void* id,
                               const std::string& funcname) {
    const std::lock_guard lock(side.lock);
    const auto list = side.events.find(eventname);
    if (list == side.events.end()) {
        return false;
    }
    auto& pairs = list->second;
    const auto it = std::find_if(pairs.begin(), pairs.end(),
                                 [&](const Pair& p) { return p.id == id && p.funcname == funcname; });
    if (it == pairs.end()) {
        return false;
    }
    pairs.erase(it);
    return true;
}

bool Event::DeregisterAll(Side& side, const void* id) {
    // Two empty names select every queued entry of this listener.
    RemoveFired(side, id, "", "");
    const std::lock_guard lock(side.lock);
    for (auto& [name, pairs] : side.events) {
        std::erase_if(pairs, [id](const Pair& p) { return p.id == id; });
    }
    return true;
}

void Event::RemoveFired(Side& side, const void* id, const std::string& eventname,
                        const std::string& funcname) {
    const std::lock_guard lock(side.lock);
    const bool all = eventname.empty() && funcname.empty();
    std::erase_if(side.fired, [&](const EventObj& e) {
        return e.info.id == id && (all || (e.eventname == eventname && e.info.funcname == funcname));
    });
}

void Event::Call(const Pair& info, const std::vector<Runtime::Value>& args, const char* where) {
    try {
        // The argument list is shared by all listeners of the firing, so each call works on its
        // own copy of it.
        std::vector<Runtime::Value> copy = args;
        info.method->Invoke(info.obj, copy);
    } catch (const std::exception& error) {
        // A handler's standard exception ends here as a log line, so the remaining listeners still
        // get their event.
        const Runtime::NativeType* type = info.obj.Type();
        Dbg::ERROR_MSG(std::string(where) + (type ? type->FullName() : std::string()) + "::" + info.funcname +
                       "\n" + error.what());
    }
}

void Event::Fire(Side& side, const std::string& eventname, std::vector<Runtime::Value> args,
                 bool immediately) {
    auto shared = std::make_shared<const std::vector<Runtime::Value>>(std::move(args));
    std::vector<Pair> snapshot;
    {
        const std::lock_guard lock(side.lock);
        const auto list = side.events.find(eventname);
        if (list == side.events.end()) {
            // Without a list under this name the event is dropped, not kept for listeners that
            // register later.
            return;
        }
        if (!immediately || _isPauseOut) {
            // Listeners are fixed at the time of firing: three of them give three entries that
            // share one argument list.
            for (const Pair& p : list->second) {
                side.fired.push_back(EventObj{p, eventname, shared});
            }
            return;
        }
        snapshot = list->second;
    }
    // Immediate delivery runs outside the lock, to the listeners present at the firing that are
    // still registered when their turn comes.
    for (const Pair& p : snapshot) {
        bool present = false;
        {
            const std::lock_guard lock(side.lock);
            // If an earlier handler cleared the registrations, this yields an empty list and the
            // remaining listeners are skipped.
            const auto& now = side.events[eventname];
            present = std::any_of(now.begin(), now.end(),
                                  [&](const Pair& q) { return q.id == p.id && q.funcname == p.funcname; });
        }
        if (present) {
            Call(p, *shared, "Event::fire_: event=");
        }
    }
}

void Event::Drain(Side& side, bool pausable) {
    {
        const std::lock_guard lock(side.lock);
        // Appended, so entries left over from a pause are delivered before newer ones. What
        // handlers queue during the loop below waits for the next drain, so the loop cannot feed
        // itself.
        side.doing.insert(side.doing.end(), std::make_move_iterator(side.fired.begin()),
                          std::make_move_iterator(side.fired.end()));
        side.fired.clear();
    }
    // The pause is tested before each entry, so a handler that pauses the out side holds back the
    // rest.
    while (!side.doing.empty() && !(pausable && _isPauseOut)) {
        // A copy, since the handler may empty the doing list.
        const EventObj entry = side.doing.front();
        Call(entry.info, *entry.args, side.drainName);
        // The handler may have emptied the list through clearFiredEvents, and popping an empty
        // deque is undefined.
        if (!side.doing.empty()) {
            side.doing.pop_front();
        }
    }
}

void Event::fireIn(const std::string& eventname, std::vector<Runtime::Value> args) {
    Fire(In(), eventname, std::move(args), false);
}

void Event::fireOut(const std::string& eventname, std::vector<Runtime::Value> args) {
    Fire(Out(), eventname, std::move(args), outEventsImmediately);
}

void Event::fireAll(const std::string& eventname, std::vector<Runtime::Value> args) {
    // The arguments are copied for the first side and moved into the second. Both sides queue,
    // even when outEventsImmediately is set.
    Fire(In(), eventname, args, false);
    Fire(Out(), eventname, std::move(args), false);
}

void Event::processInEvents() {
    if (hotfix_processInEvents) {
        return hotfix_processInEvents.Invoke<void>();
    }
    Drain(In(), false);
}

void Event::processOutEvents() {
    if (hotfix_processOutEvents) {
        return hotfix_processOutEvents.Invoke<void>();
    }
    Drain(Out(), true);
}

void Event::pause() {
    if (hotfix_pause) {
        return hotfix_pause.Invoke<void>();
    }
    _isPauseOut = true;
}

void Event::resume() {
    if (hotfix_resume) {
        return hotfix_resume.Invoke<void>();
    }
    // Cleared first, since the drain would otherwise stop before its first entry. The held events
    // run on the thread that calls resume.
    _isPauseOut = false;
    processOutEvents();
}

bool Event::isPause() {
    if (hotfix_isPause) {
        return hotfix_isPause.Invoke<bool>();
    }
    return _isPauseOut;
}

bool Event::hasRegisterIn(const std::string& eventname) {
    if (hotfix_hasRegisterIn) {
        return hotfix_hasRegisterIn.Invoke<bool>(eventname);
    }
    const std::lock_guard lock(In().lock);
    return In().events.contains(eventname);
}

bool Event::hasRegisterOut(const std::string& eventname) {
    if (hotfix_hasRegisterOut) {
        return hotfix_hasRegisterOut.Invoke<bool>(eventname);
    }
    const std::lock_guard lock(Out().lock);
    return Out().events.contains(eventname);
}

void Event::clear() {
    if (hotfix_clear) {
        return hotfix_clear.Invoke<void>();
    }
    for (Side* side : {&Out(), &In()}) {
        const std::lock_guard lock(side->lock);
        side->events.clear();
    }
    // Also drops queued deliveries and lifts a pause.
    clearFiredEvents();
}

void Event::clearFiredEvents() {
    if (hotfix_clearFiredEvents) {
        return hotfix_clearFiredEvents.Invoke<void>();
    }
    for (Side* side : {&Out(), &In()}) {
        {
            const std::lock_guard lock(side->lock);
            side->fired.clear();
        }
        // Needs no lock because it belongs to the consumer's thread, which is therefore the one
        // that must call this.
        side->doing.clear();
    }
    _isPauseOut = false;
}

}  // namespace GameNet
