#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/android/PhoneLayer.h"

namespace Android {

// The phone layer of a machine without a phone: it records every call, answers each method with the
// result set for it (null otherwise) and sends messages to components as the activity would.
class StandInPhone final : public IPhoneLayer {
public:
    struct Call {
        // The class name of a static call, empty for the activity.
        std::string className;
        std::string method;
        Arguments args;
    };

    Runtime::Value CallActivity(const std::string& method, const Arguments& args) override;
    Runtime::Value CallStatic(const std::string& className, const std::string& method,
                              const Arguments& args) override;

    // What a method of that name answers from now on, on the activity and on every class.
    void SetResult(const std::string& method, Runtime::Value result);
    std::vector<Call> Calls() const;
    void ClearCalls();

    // Delivers the message to every component of the current application's first object of that
    // name that receives messages; false when none took it.
    static bool SendMessage(const std::string& objectName, const std::string& message,
                            const std::string& text);

private:
    Runtime::Value Record(Call call);

    mutable std::mutex m_lock;
    std::map<std::string, Runtime::Value> m_results;
    std::vector<Call> m_calls;
};

}  // namespace Android
