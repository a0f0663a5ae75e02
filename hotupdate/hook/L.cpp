/*
 * Carries log lines from the static facade to the active sink, and implements the default sink on
 * the engine's debug log. The default sink turns boxed values into text first: plain messages
 * directly, format arguments by their kind.
 */
#include "hotupdate/hook/L.h"

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/runtime/Format.h"

namespace qorm {
namespace {

// The engine prints a null message as "Null".
std::string MessageText(const Runtime::Value& message) {
    // Tested first, so ToString is not called on a null message.
    return message.IsNull() ? "Null" : message.ToString();
}

// Numbers keep their type so that format items like "{0:0.00}" apply to them.
std::string FormatValues(std::string_view format, std::span<const Runtime::Value> args) {
    using Runtime::ValueKind;
    // Owns the text of arguments that are not plain numbers or booleans. Room for one text per
    // argument is reserved, so adding one never moves the earlier ones, and the references passed
    // to the list stay valid until the formatting is done.
    std::vector<std::string> texts;
    texts.reserve(args.size());
    std::vector<Runtime::FormatArg> list;
    list.reserve(args.size());
    for (const Runtime::Value& arg : args) {
        // With the format "{0}: {1:0.00}" and the arguments "hp" and 1.5f, the first takes the
        // default case as text and the second the Single case as a float, giving "hp: 1.50".
        switch (arg.Kind()) {
            case ValueKind::Boolean:
                list.emplace_back(arg.Cast<bool>());
                break;
            case ValueKind::SByte:
                list.emplace_back(arg.Cast<std::int8_t>());
                break;
            case ValueKind::Byte:
                list.emplace_back(arg.Cast<std::uint8_t>());
                break;
            case ValueKind::Int16:
                list.emplace_back(arg.Cast<std::int16_t>());
                break;
            case ValueKind::UInt16:
                list.emplace_back(arg.Cast<std::uint16_t>());
                break;
            case ValueKind::Int32:
                list.emplace_back(arg.Cast<std::int32_t>());
                break;
            case ValueKind::UInt32:
                list.emplace_back(arg.Cast<std::uint32_t>());
                break;
            case ValueKind::Int64:
                list.emplace_back(arg.Cast<std::int64_t>());
                break;
            case ValueKind::UInt64:
                list.emplace_back(arg.Cast<std::uint64_t>());
                break;
            case ValueKind::Single:
                list.emplace_back(arg.Cast<float>());
                break;
            case ValueKind::Double:
                list.emplace_back(arg.Cast<double>());
                break;
            // Every kind without a case of its own is formatted as its ToString text, so number
            // formats do not apply to it. The "Null" wording of MessageText is not used here.
            default:
                list.emplace_back(texts.emplace_back(arg.ToString()));
                break;
        }
    }
    return Runtime::FormatArgs(format, list);
}

}  // namespace

// The message is not treated as a format, so braces in it are not read as placeholders here.
void L::EngineLog::Log(const Runtime::Value& message) {
    Engine::Debug::Log(MessageText(message));
}

void L::EngineLog::LogFormat(std::string_view format, std::span<const Runtime::Value> args) {
    Engine::Debug::Log(FormatValues(format, args));
}

void L::EngineLog::LogWarningFormat(std::string_view format, std::span<const Runtime::Value> args) {
    Engine::Debug::LogWarning(FormatValues(format, args));
}

void L::EngineLog::LogError(const Runtime::Value& message) {
    Engine::Debug::LogError(MessageText(message));
}

void L::EngineLog::LogErrorFormat(std::string_view format, std::span<const Runtime::Value> args) {
    Engine::Debug::LogError(FormatValues(format, args));
}

void L::EngineLog::LogException(const std::exception& exception) {
    Engine::Debug::LogException(exception);
}

// Returns the holder itself, not a copy, so that Set can replace the sink in place. The engine
// sink is made on first use, which lets code log before any sink has been set.
std::shared_ptr<L::I>& L::Active() {
    static std::shared_ptr<I> active = std::make_shared<EngineLog>();
    return active;
}

void L::Set(std::shared_ptr<I> sink) {
    Active() = std::move(sink);
}

void L::Log(const Runtime::Value& message) {
    // The line goes through a local copy of the pointer: if the sink calls Set while logging, it
    // stays alive until this call returns, and the new sink gets the next line.
    if (const std::shared_ptr<I> sink = Active()) {
        sink->Log(message);
    }
}

void L::LogError(const Runtime::Value& message) {
    if (const std::shared_ptr<I> sink = Active()) {
        sink->LogError(message);
    }
}

void L::LogException(const std::exception& exception) {
    if (const std::shared_ptr<I> sink = Active()) {
        sink->LogException(exception);
    }
}

}  // namespace qorm
