/*
 * Both kinds of call end in Record, which logs the call and finds its answer by method name alone.
 * One mutex guards the log and the results, so calls may come from several threads. SendMessage
 * goes the other way, into the current application's objects, and uses neither the log nor the
 * lock.
 */
#include "platform/android/StandInPhone.h"

#include "platform/android/IMessageReceiver.h"
#include "platform/engine/Application.h"
#include "platform/engine/WorldObject.h"

namespace Android {

Runtime::Value StandInPhone::CallActivity(const std::string& method, const Arguments& args) {
    return Record({std::string(), method, args});
}

Runtime::Value StandInPhone::CallStatic(const std::string& className, const std::string& method,
                                        const Arguments& args) {
    return Record({className, method, args});
}

Runtime::Value StandInPhone::Record(Call call) {
    const std::lock_guard lock(m_lock);
    // Looked up before the move below empties the call's method name.
    const auto result = m_results.find(call.method);
    m_calls.push_back(std::move(call));
    // The answer is a copy and its entry stays, so repeated calls get the same result.
    return result == m_results.end() ? Runtime::Value() : result->second;
}

void StandInPhone::SetResult(const std::string& method, Runtime::Value result) {
    const std::lock_guard lock(m_lock);
    m_results[method] = std::move(result);
}

std::vector<StandInPhone::Call> StandInPhone::Calls() const {
    const std::lock_guard lock(m_lock);
    return m_calls;
}

void StandInPhone::ClearCalls() {
    const std::lock_guard lock(m_lock);
    // Results set earlier stay in force.
    m_calls.clear();
}

bool StandInPhone::SendMessage(const std::string& objectName, const std::string& message,
                               const std::string& text) {
    Engine::Application* application = Engine::Application::Current();
    const Engine::Ptr<Engine::WorldObject> object = application ? application->Find(objectName) : nullptr;
    if (!object) {
        return false;
    }
    bool taken = false;
    // A copy: a receiver may add components while it handles the message.
    const auto components = object->Components();
    for (const auto& component : components) {
        if (auto* receiver = dynamic_cast<IMessageReceiver*>(component.get())) {
            // The call stands left of || so that later receivers still get the message once one
            // has taken it.
            taken = receiver->ReceiveMessage(message, text) || taken;
        }
    }
    return taken;
}

}  // namespace Android
