#include "hotupdate/reflection/RefMethodInfo.h"

#include <exception>

#include "hotupdate/hook/L.h"
#include "hotupdate/reflection/Help.h"

namespace qorm {

Runtime::Value RefMethodInfo::InvokeMethod(const IL::MethodInfo& method, const Runtime::Value& target,
                                           std::span<Runtime::Value> args) {
    try {
        return method.Invoke(target, args);
    } catch (const std::exception& error) {
        const std::string targetName =
            target.IsNull() ? "null" : IL::Help::GetInstanceType(target).FullName();
        L::LogError("InvokeMethod instance :" + targetName + " name:" + method.Name());
        L::LogException(error);
        return {};
    }
}

}  // namespace qorm
