#include "app/TableBootstrap.h"

#include <cstddef>
#include <exception>
#include <filesystem>
#include <string>

#include "app/ClientReport.h"
#include "platform/runtime/Errors.h"
#include "tables/ConfigInitializer.h"
#include "tables/RoleInfoConfigWrapper.h"

namespace TableBootstrap {

namespace {

std::string Rows(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " row" : " rows");
}

// Where in the table file the error arose, as the loading code recorded it, before its own message.
std::string TableFailure(const StaticConfig::ConfigTableEntry& table, const std::exception& error) {
    std::string text = "table " + std::filesystem::path(table.path).filename().string();
    if (const auto* runtime = dynamic_cast<const Runtime::Exception*>(&error)) {
        if (const std::string* row = runtime->FindData("row")) {
            text += ", row index " + *row;
            if (const std::string* id = runtime->FindData("id")) {
                text += " (id " + *id + ")";
            }
        }
        if (const std::string* key = runtime->FindData("key")) {
            text += ", key \"" + *key + "\"";
            if (const std::string* value = runtime->FindData("value")) {
                text += " = " + *value;
            }
        }
    }
    return text + ": " + error.what();
}

std::string RoleFailure(const std::exception& error) {
    std::string text = "role records";
    if (const auto* runtime = dynamic_cast<const Runtime::Exception*>(&error)) {
        const std::string* role = runtime->FindData("role");
        const std::string* field = runtime->FindData("field");
        const std::string* table = runtime->FindData("table");
        const std::string* reference = runtime->FindData("reference");
        if (role && field && table && reference) {
            text += ": role " + *role + " names " + *field + " " + *reference + ", which table " + *table +
                    " does not hold";
        }
    }
    return text + ": " + error.what();
}

}  // namespace

bool Run(ClientReport& report) {
    ClientReport::Section& section = report.AddSection("tables");
    const auto tables = StaticConfig::ConfigInitializer::Tables();
    const auto actions = StaticConfig::ConfigInitializer::GetInitializeAction();
    if (actions.size() != tables.size()) {
        report.Error("tables: " + std::to_string(actions.size()) + " loading actions for " +
                     std::to_string(tables.size()) + " tables");
        return false;
    }
    bool loaded = true;
    std::size_t rows = 0;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        try {
            actions[i]();
            rows += tables[i].rowCount();
            section.Detail(std::filesystem::path(tables[i].path).stem().string() + ": " +
                           Rows(tables[i].rowCount()));
        } catch (const std::exception& error) {
            report.Error(TableFailure(tables[i], error));
            loaded = false;
        }
    }
    if (!loaded) {
        section.Summary("failed");
        return false;
    }
    section.Summary(std::to_string(tables.size()) + " tables, " + Rows(rows));

    try {
        Config::RoleInfoConfigWrapper::Initialize();
    } catch (const std::exception& error) {
        report.Error(RoleFailure(error));
        return false;
    }
    report.AddSection("role records")
        .Summary(std::to_string(Config::RoleInfoConfigWrapper::AllHeroInfo().size()) + " heroes, " +
                 std::to_string(Config::RoleInfoConfigWrapper::AllMonsterInfo().size()) + " monsters");
    return true;
}

}  // namespace TableBootstrap
