#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/runtime/Errors.h"
#include "tables/ConfigValue.h"

namespace StaticConfig {

// What every finder shares, kept out of the template.
class ConfigFinderBase {
protected:
    // The root must be an array or an object; an object's member values are the rows in file order.
    static void CheckRoot(const JsonValue& root);
    static void CheckRow(const JsonValue& row);
    [[noreturn]] static void ThrowDuplicate(int32_t id);
    [[noreturn]] static void ThrowNotFound(int32_t id);
    // Names the row (its index, and its id when readable) on an error leaving it.
    static void AddRowContext(Runtime::Exception& error, std::size_t index, const JsonValue& row);
};

// The rows of the table of row class R, found by id. Rows are shared and never change once loaded;
// a reload replaces the arrays, so references to All() and Dict() hold until the next load.
template <class R>
class ConfigFinder : private ConfigFinderBase {
public:
    using RowPtr = std::shared_ptr<const R>;

    // Replaces the rows only once the whole root has been read: a failing row leaves the table as it was.
    static void Initialize(const JsonValue& root) {
        CheckRoot(root);
        const std::size_t count = root.size();
        std::vector<RowPtr> arr;
        arr.reserve(count);
        std::unordered_map<int32_t, RowPtr> dict;
        dict.reserve(count);
        for (const JsonValue& element : root) {
            try {
                CheckRow(element);
                auto row = std::make_shared<R>();
                row->Init(element);
                if (!dict.emplace(row->id, row).second) {
                    ThrowDuplicate(row->id);
                }
                arr.push_back(std::move(row));
            } catch (Runtime::Exception& error) {
                AddRowContext(error, arr.size(), element);
                throw;
            }
        }
        s_arr = std::move(arr);
        s_dict = std::move(dict);
    }

    // Parses the table file's text and loads it.
    static void LoadFromText(std::string_view text) { Initialize(ParseJson(text)); }

    // Raises Runtime::KeyNotFoundException "表中不存在key: {id}" when the table has no such row.
    static const RowPtr& Find(int32_t id) {
        const auto it = s_dict.find(id);
        if (it == s_dict.end()) {
            ThrowNotFound(id);
        }
        return it->second;
    }

    static bool Contains(int32_t id) { return s_dict.contains(id); }

    // The rows in file order.
    static const std::vector<RowPtr>& All() { return s_arr; }

    static const std::unordered_map<int32_t, RowPtr>& Dict() { return s_dict; }

protected:
    // Test-only: puts back rows taken from All() before a load replaced them.
    static void Restore(std::vector<RowPtr> rows) {
        std::unordered_map<int32_t, RowPtr> dict;
        for (const RowPtr& row : rows) {
            dict.emplace(row->id, row);
        }
        s_arr = std::move(rows);
        s_dict = std::move(dict);
    }

private:
    inline static std::vector<RowPtr> s_arr;
    inline static std::unordered_map<int32_t, RowPtr> s_dict;
};

}  // namespace StaticConfig
