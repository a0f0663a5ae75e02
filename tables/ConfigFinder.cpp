/*
 * Does the checks and the error raising that ConfigFinder needs for any row class. Its Initialize
 * calls CheckRoot once, CheckRow before a row's Init, and AddRowContext when a row fails.
 */
#include "tables/ConfigFinder.h"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/runtime/Errors.h"
#include "platform/runtime/Format.h"

namespace StaticConfig {

// An empty array or object passes and gives a table without rows.
void ConfigFinderBase::CheckRoot(const JsonValue& root) {
    if (!root.is_array() && !root.is_object()) {
        throw Runtime::InvalidCastException("The root of a table file is not a list of rows.");
    }
}

void ConfigFinderBase::CheckRow(const JsonValue& row) {
    if (!row.is_object()) {
        throw Runtime::InvalidCastException("A row of a table file is not an object.");
    }
}

void ConfigFinderBase::ThrowDuplicate(int32_t id) {
    throw Runtime::ArgumentException(
        Runtime::Format("An item with the same key has already been added. Key: {0}", id));
}

void ConfigFinderBase::ThrowNotFound(int32_t id) {
    throw Runtime::KeyNotFoundException(Runtime::Format("表中不存在key: {0}", id));
}

// Initialize passes the number of rows already accepted, so the index counts from 0: a failure in
// the third row reports 2.
void ConfigFinderBase::AddRowContext(Runtime::Exception& error, std::size_t index, const JsonValue& row) {
    error.AddData("row", std::to_string(index));
    if (!row.is_object()) {
        return;
    }
    const auto id = row.find("i_id");
    if (id == row.end()) {
        return;
    }
    try {
        error.AddData("id", std::to_string(ToInt(*id)));
    } catch (const Runtime::Exception&) {
        // An unreadable id is the error being reported; the row index alone places it.
    }
}

}  // namespace StaticConfig
