/*
 * Runs the table loading actions one at a time, keeps a row total and a failure flag, and ends
 * with the role records. RunAction handles a single table, called either from outside or by Run,
 * which tries them all. Finish must come last: it reads the flag and total that the actions left
 * and builds the role records from the loaded tables.
 */
#include "app/TableBootstrap.h"

#include <cstddef>
#include <exception>
#include <filesystem>
#include <string>

#include "app/ClientReport.h"
#include "platform/runtime/Errors.h"
#include "tables/ConfigInitializer.h"
#include "tables/RoleInfoConfigWrapper.h"

namespace {

std::string Rows(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " row" : " rows");
}

// Where in the table file the error arose, as the loading code recorded it, before its own message.
std::string TableFailure(const StaticConfig::ConfigTableEntry& table, const std::exception& error) {
    std::string text = "table " + std::filesystem::path(table.path).filename().string();
    if (const auto* runtime = dynamic_cast<const Runtime::Exception*>(&error)) {
        // The id is added just when a row is known, and the value just when a key is. With row 3,
        // id 7 and key "hp", the text reads: table x.json, row index 3 (id 7), key "hp": and then
        // the message.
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
        // The sentence needs all four entries; if one is missing, the text falls back to "role
        // records" and the error's own message.
        if (role && field && table && reference) {
            text += ": role " + *role + " names " + *field + " " + *reference + ", which table " + *table +
                    " does not hold";
        }
    }
    return text + ": " + error.what();
}

}  // namespace

TableBootstrap::TableBootstrap(ClientReport& report)
    : m_report(report), m_section(report.AddSection("tables")) {}

std::size_t TableBootstrap::ActionCount() const {
    return StaticConfig::ConfigInitializer::GetInitializeAction().size();
}

void TableBootstrap::RunAction(std::size_t index) {
    const auto tables = StaticConfig::ConfigInitializer::Tables();
    // The index is used on both lists, which may differ in length, so it has to lie within each.
    if (index >= ActionCount() || index >= tables.size()) {
        throw Runtime::ArgumentOutOfRangeException("There is no loading action " + std::to_string(index) +
                                                   ".");
    }
    try {
        StaticConfig::ConfigInitializer::GetInitializeAction()[index]();
        // Reached after the action succeeded, so a failed table adds no rows. Running the same
        // index twice adds its rows twice.
        m_rows += tables[index].rowCount();
        m_section.Detail(std::filesystem::path(tables[index].path).stem().string() + ": " +
                         Rows(tables[index].rowCount()));
    } catch (const std::exception& error) {
        m_report.Error(TableFailure(tables[index], error));
        m_failed = true;
        // Thrown on so that the caller decides whether to continue. m_failed stays set, so Finish
        // returns false even if the caller swallows the exception.
        throw;
    }
}

bool TableBootstrap::Finish() {
    const std::size_t tables = StaticConfig::ConfigInitializer::Tables().size();
    // Actions and tables are paired by index, so with unequal counts a row count or an error could
    // be put down to the wrong table.
    if (ActionCount() != tables) {
        m_report.Error("tables: " + std::to_string(ActionCount()) + " loading actions for " +
                       std::to_string(tables) + " tables");
        m_failed = true;
    }
    // Leaves before the role records, which refer to rows in the tables and would add errors that
    // merely follow from the first.
    if (m_failed) {
        m_section.Summary("failed");
        return false;
    }
    m_section.Summary(std::to_string(tables) + " tables, " + Rows(m_rows));

    try {
        Config::RoleInfoConfigWrapper::Initialize();
    } catch (const std::exception& error) {
        m_report.Error(RoleFailure(error));
        // The "tables" summary stays as written, since the tables did load; no "role records"
        // section is added.
        return false;
    }
    m_report.AddSection("role records")
        .Summary(std::to_string(Config::RoleInfoConfigWrapper::AllHeroInfo().size()) + " heroes, " +
                 std::to_string(Config::RoleInfoConfigWrapper::AllMonsterInfo().size()) + " monsters");
    return true;
}

bool TableBootstrap::Run() {
    // With unequal counts no action runs at all, and Finish reports the mismatch.
    if (ActionCount() == StaticConfig::ConfigInitializer::Tables().size()) {
        for (std::size_t i = 0; i < ActionCount(); ++i) {
            try {
                RunAction(i);
            } catch (const std::exception&) {
                // Reported; the other tables are still tried.
            }
        }
    }
    return Finish();
}
