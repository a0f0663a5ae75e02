#pragma once

#include <string>

namespace Manager {

// How an interpreted manager reaches the registry: the adapter forwards the manager operations to
// the interpreted instance and names that instance's script type, which becomes its registry key.
class IManagerAdapter {
public:
    virtual ~IManagerAdapter() = default;
    virtual std::string ScriptTypeName() const = 0;
};

}  // namespace Manager
