#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "platform/runtime/Delegate.h"

namespace StaticConfig {

// One static table: its row class, the path its file is loaded from and the finder's entry points.
struct ConfigTableEntry {
    std::string_view name;
    std::string_view path;
    void (*load)(std::string_view text);  // parses the file's text into the table, or raises
    std::size_t (*rowCount)();
};

// The 31 static tables in their loading order. The hot-update assembly runs the loading actions at
// start-up; nothing here decides when the tables load.
class ConfigInitializer {
public:
    ConfigInitializer() = delete;

    static std::span<const ConfigTableEntry> Tables();

    // One action per table, in the order of Tables(): each loads its file through the resource facade
    // (counted, never released) and raises on any failure, a missing file included. Every call gives a
    // new list of the same action objects. Main thread only.
    static std::vector<Runtime::Delegate<void()>> GetInitializeAction();

private:
    TAVRIX_HOOKABLE(ConfigInitializer, "StaticConfig.ConfigInitializer");
    TAVRIX_HOTFIX(GetInitializeAction);
};

}  // namespace StaticConfig
