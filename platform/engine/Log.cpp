/*
 * Sends each log line to the installed sink, or to stderr when there is none. The Debug methods
 * all end in Write, which shares one mutex with SetSink, so a sink is not swapped in the middle of
 * a line. CapturingLogSink guards its entries with a mutex of its own, so they can be read while
 * other threads log. LogCapture installs such a sink for its lifetime and then puts the previous
 * one back.
 */
#include "platform/engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/runtime/Errors.h"

namespace Engine {
namespace {

std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<ILogSink>& Sink() {
    static std::shared_ptr<ILogSink> sink;
    return sink;
}

const char* Prefix(LogType type) {
    switch (type) {
        case LogType::Log:
            return "";
        case LogType::Warning:
            return "Warning: ";
        case LogType::Error:
            return "Error: ";
        case LogType::Exception:
            return "Exception: ";
    }
    return "";
}

}  // namespace

void Debug::Log(std::string_view message) {
    Write(LogType::Log, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogType::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogType::Error, message);
}

void Debug::LogException(const std::exception& error) {
    // Runtime exceptions carry their own type name; others are logged under "std::exception".
    const auto* managed = dynamic_cast<const Runtime::Exception*>(&error);
    std::string line = managed ? managed->TypeName() : "std::exception";
    line += ": ";
    line += error.what();
    Write(LogType::Exception, line);
}

std::shared_ptr<ILogSink> Debug::SetSink(std::shared_ptr<ILogSink> sink) {
    std::lock_guard lock(LogMutex());
    // The old sink is handed to the caller, so if this was its last reference it is destroyed
    // after the lock is released.
    return std::exchange(Sink(), std::move(sink));
}

void Debug::Write(LogType type, std::string_view line) {
    std::lock_guard lock(LogMutex());
    if (Sink()) {
        // Runs under the lock, which is not recursive: a sink must not log through Debug or call
        // SetSink from here. It gets the type separately, without the text prefix.
        Sink()->Write(type, line);
        return;
    }
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "%s%.*s\n", Prefix(type), static_cast<int>(line.size()), line.data());
}

void CapturingLogSink::Write(LogType type, std::string_view line) {
    std::lock_guard lock(m_mutex);
    m_entries.push_back({type, std::string(line)});
}

std::vector<LogEntry> CapturingLogSink::Entries() const {
    std::lock_guard lock(m_mutex);
    // Copied under the lock, so the caller's list stays unchanged as logging goes on.
    return m_entries;
}

size_t CapturingLogSink::Count(LogType type) const {
    std::lock_guard lock(m_mutex);
    return static_cast<size_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                             [type](const LogEntry& e) { return e.type == type; }));
}

bool CapturingLogSink::Contains(std::string_view text) const {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [text](const LogEntry& e) { return e.line.find(text) != std::string::npos; });
}

void CapturingLogSink::Clear() {
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

LogCapture::LogCapture() : m_sink(std::make_shared<CapturingLogSink>()) {
    m_previous = Debug::SetSink(m_sink);
}

LogCapture::~LogCapture() {
    // Captures may nest but must end in reverse order, as each restores the sink it found.
    Debug::SetSink(std::move(m_previous));
}

}  // namespace Engine
