#pragma once

#include <array>
#include <exception>
#include <memory>
#include <span>
#include <string_view>

#include "platform/runtime/Value.h"

namespace qorm {

// The log facade of the hot-update runtime and the serializer: every line goes to one replaceable
// sink, the engine log by default. Main thread only.
class L {
public:
    class I {
    public:
        virtual ~I() = default;
        virtual void Log(const Runtime::Value& message) = 0;
        virtual void LogFormat(std::string_view format, std::span<const Runtime::Value> args) = 0;
        virtual void LogWarningFormat(std::string_view format, std::span<const Runtime::Value> args) = 0;
        virtual void LogError(const Runtime::Value& message) = 0;
        virtual void LogErrorFormat(std::string_view format, std::span<const Runtime::Value> args) = 0;
        virtual void LogException(const std::exception& exception) = 0;
    };

    // Hands every line unchanged to the engine log; formats with "{0}", "{1}", ... placeholders.
    class EngineLog final : public I {
    public:
        void Log(const Runtime::Value& message) override;
        void LogFormat(std::string_view format, std::span<const Runtime::Value> args) override;
        void LogWarningFormat(std::string_view format, std::span<const Runtime::Value> args) override;
        void LogError(const Runtime::Value& message) override;
        void LogErrorFormat(std::string_view format, std::span<const Runtime::Value> args) override;
        void LogException(const std::exception& exception) override;
    };

    // Null silences the facade. An error raised by the sink reaches the caller.
    static void Set(std::shared_ptr<I> sink);

    static void Log(const Runtime::Value& message);
    static void LogError(const Runtime::Value& message);
    static void LogException(const std::exception& exception);
    // The arguments reach the sink boxed, as one argument array.
    template <class... A>
    static void LogFormat(std::string_view format, const A&... args) {
        Forward(&I::LogFormat, format, args...);
    }
    template <class... A>
    static void LogWarningFormat(std::string_view format, const A&... args) {
        Forward(&I::LogWarningFormat, format, args...);
    }
    template <class... A>
    static void LogErrorFormat(std::string_view format, const A&... args) {
        Forward(&I::LogErrorFormat, format, args...);
    }

private:
    using FormatOperation = void (I::*)(std::string_view, std::span<const Runtime::Value>);

    template <class... A>
    static void Forward(FormatOperation operation, std::string_view format, const A&... args) {
        // Kept alive for the call, in case the sink replaces itself.
        if (const std::shared_ptr<I> sink = Active()) {
            const std::array<Runtime::Value, sizeof...(A)> values{Runtime::Value::Box(args)...};
            ((*sink).*operation)(format, values);
        }
    }

    static std::shared_ptr<I>& Active();
};

}  // namespace qorm
