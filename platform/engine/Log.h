#pragma once

#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogType { Log, Warning, Error, Exception };

class ILogSink {
public:
    virtual ~ILogSink() = default;
    // Called under the log's lock: one call is one line, whatever thread logs.
    virtual void Write(LogType type, std::string_view line) = 0;
};

// The engine log. Safe from any thread; writes to standard error until a sink is set.
class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(const std::exception& error);

    // Replaces the sink and returns the previous one; null restores standard error.
    static std::shared_ptr<ILogSink> SetSink(std::shared_ptr<ILogSink> sink);

private:
    static void Write(LogType type, std::string_view line);
};

struct LogEntry {
    LogType type;
    std::string line;
};

// Keeps every line for tests; installs itself for its lifetime and restores the previous sink.
class CapturingLogSink : public ILogSink {
public:
    void Write(LogType type, std::string_view line) override;
    std::vector<LogEntry> Entries() const;
    size_t Count(LogType type) const;
    bool Contains(std::string_view text) const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<LogEntry> m_entries;
};

// RAII capture for tests: `LogCapture log; ...; EXPECT_EQ(log->Count(LogType::Error), 1u);`
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    CapturingLogSink* operator->() const { return m_sink.get(); }

private:
    std::shared_ptr<CapturingLogSink> m_sink;
    std::shared_ptr<ILogSink> m_previous;
};

}  // namespace Engine
