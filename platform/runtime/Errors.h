#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The error kinds the managed runtime raised, so callers can catch exactly what the system raises.
namespace Runtime {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    // Full name as the managed runtime prints it, for log lines and interpreted catch clauses.
    virtual const char* TypeName() const noexcept { return "System.Exception"; }

    // Context that callers add while the error passes through them (the managed Exception.Data), so a
    // report can say where it happened while the message stays as raised. Shared by copies.
    using DataEntry = std::pair<std::string, std::string>;
    void AddData(std::string key, std::string value) {
        if (!m_data) {
            m_data = std::make_shared<std::vector<DataEntry>>();
        }
        m_data->emplace_back(std::move(key), std::move(value));
    }
    // The value of the first entry with the key, or null.
    const std::string* FindData(std::string_view key) const noexcept {
        if (m_data) {
            for (const auto& [name, value] : *m_data) {
                if (name == key) {
                    return &value;
                }
            }
        }
        return nullptr;
    }

private:
    std::shared_ptr<std::vector<DataEntry>> m_data;
};

#define TAVRIX_RUNTIME_ERROR(Name, Base, FullName)                          \
    class Name : public Base {                                              \
    public:                                                                 \
        explicit Name(const std::string& message) : Base(message) {}        \
        const char* TypeName() const noexcept override { return FullName; } \
    };

TAVRIX_RUNTIME_ERROR(KeyNotFoundException, Exception, "System.Collections.Generic.KeyNotFoundException")
TAVRIX_RUNTIME_ERROR(NullReferenceException, Exception, "System.NullReferenceException")
TAVRIX_RUNTIME_ERROR(InvalidCastException, Exception, "System.InvalidCastException")
TAVRIX_RUNTIME_ERROR(IndexOutOfRangeException, Exception, "System.IndexOutOfRangeException")
TAVRIX_RUNTIME_ERROR(ArgumentException, Exception, "System.ArgumentException")
TAVRIX_RUNTIME_ERROR(ArgumentNullException, ArgumentException, "System.ArgumentNullException")
TAVRIX_RUNTIME_ERROR(ArgumentOutOfRangeException, ArgumentException, "System.ArgumentOutOfRangeException")
TAVRIX_RUNTIME_ERROR(InvalidOperationException, Exception, "System.InvalidOperationException")
TAVRIX_RUNTIME_ERROR(NotSupportedException, Exception, "System.NotSupportedException")
TAVRIX_RUNTIME_ERROR(NotImplementedException, Exception, "System.NotImplementedException")
TAVRIX_RUNTIME_ERROR(FormatException, Exception, "System.FormatException")
TAVRIX_RUNTIME_ERROR(OverflowException, Exception, "System.OverflowException")
TAVRIX_RUNTIME_ERROR(FileNotFoundException, Exception, "System.IO.FileNotFoundException")

#undef TAVRIX_RUNTIME_ERROR

}  // namespace Runtime
