#include "app/TableBootstrap.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "tables/ConfigInitializer.h"
#include "tables/RoleInfoConfigWrapper.h"

namespace TableBootstrap {

namespace {

// Keeps the error in its place among the counts when both streams go to one pipe.
void ReportError(const std::string& what, const std::string& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", what.c_str(), error.c_str());
}

}  // namespace

bool Run() {
    const auto tables = StaticConfig::ConfigInitializer::Tables();
    const auto actions = StaticConfig::ConfigInitializer::GetInitializeAction();
    if (actions.size() != tables.size()) {
        ReportError("tables", std::to_string(actions.size()) + " loading actions for " +
                                  std::to_string(tables.size()) + " tables");
        return false;
    }
    bool loaded = true;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const std::string name = std::filesystem::path(tables[i].path).stem().string();
        try {
            actions[i]();
            std::printf("table %s: %zu %s\n", name.c_str(), tables[i].rowCount(),
                        tables[i].rowCount() == 1 ? "row" : "rows");
        } catch (const std::exception& error) {
            ReportError("table " + name, error.what());
            loaded = false;
        }
    }
    if (!loaded) {
        return false;
    }
    try {
        Config::RoleInfoConfigWrapper::Initialize();
    } catch (const std::exception& error) {
        ReportError("role records", error.what());
        return false;
    }
    std::printf("role records: %zu heroes, %zu monsters\n",
                Config::RoleInfoConfigWrapper::AllHeroInfo().size(),
                Config::RoleInfoConfigWrapper::AllMonsterInfo().size());
    return true;
}

}  // namespace TableBootstrap
