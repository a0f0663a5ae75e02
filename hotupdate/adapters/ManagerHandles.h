#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hotupdate/adapters/CrossBindingMethodInfo.h"

namespace qorm {

// The manager operations' handles, for the host types of one proxy class in their order.
struct ManagerHandles {
    using Handle = std::shared_ptr<CrossBindingMethodInfo>;
    using Hosts = std::vector<const Runtime::NativeType*>;

    static Handle OnCreate(const Hosts& hosts);
    static Handle OnDestroy(const Hosts& hosts);
    static Handle OnUpdate(const Hosts& hosts);
    static Handle OnBeforeEnterGame(const Hosts& hosts);
    static Handle OnEnterGame(const Hosts& hosts);
    static Handle OnExitGame(const Hosts& hosts);
    static Handle OnResetGame(const Hosts& hosts);
};

}  // namespace qorm
