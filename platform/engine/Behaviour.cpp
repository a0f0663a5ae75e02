/*
 * Turns changes of a component's state into its wake, enable and disable callbacks and forwards
 * its routines to the application. Sync compares the current state with the flags of what was
 * already delivered, so repeating it without a change delivers nothing.
 */
#include "platform/engine/Behaviour.h"

#include <exception>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace Engine {

template <class... Args>
void Behaviour::Deliver(void (Behaviour::*callback)(Args...), Args... args) {
    try {
        (this->*callback)(args...);
    } catch (const std::exception& error) {
        Debug::LogException(error);
    } catch (...) {
        Debug::LogError("A component callback failed with an unknown error.");
    }
}

// The template's body is visible only in this file, so callers elsewhere link against these
// instances; a callback with another signature needs its own line.
template void Behaviour::Deliver<>(void (Behaviour::*)());
template void Behaviour::Deliver<bool>(void (Behaviour::*)(bool), bool);

void Behaviour::SetEnabled(bool enabled) {
    if (m_enabled == enabled) {
        return;
    }
    m_enabled = enabled;
    Sync();
}

void Behaviour::Sync() {
    // A lambda because the answer is needed twice: Awake may itself deactivate or destroy the
    // component.
    const auto active = [this] {
        return !IsDestroyed() && !m_destroying && m_worldObject && m_worldObject->ActiveInHierarchy();
    };
    if (active() && !m_awake) {
        m_awake = true;
        Deliver(&Behaviour::Awake);
    }
    const bool shouldEnable = active() && m_enabled;
    if (shouldEnable && !m_enableDelivered) {
        // Set before the callback, so that an OnEnable which disables its own component gets the
        // matching OnDisable from the nested Sync.
        m_enableDelivered = true;
        Deliver(&Behaviour::OnEnable);
        if (!m_started) {
            GetApplication().QueueStart(*this);
        }
    } else if (!shouldEnable && m_enableDelivered) {
        m_enableDelivered = false;
        Deliver(&Behaviour::OnDisable);
    }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (IsDestroyed() || m_destroying || !m_worldObject) {
        return {};
    }
    return GetApplication().Routines().Start(std::move(routine), this);
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    if (m_worldObject) {
        GetApplication().Routines().Stop(handle, this);
    }
}

void Behaviour::StopAllRoutines() {
    if (m_worldObject) {
        GetApplication().Routines().StopAll(this);
    }
}

}  // namespace Engine
