#pragma once

#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"

// A property a target checks: a failure aborts, which libFuzzer and the replay both report as a fault.
#define TAVRIX_FUZZ_CHECK(condition)                                                                      \
    ((condition) ? static_cast<void>(0)                                                                   \
                 : (std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition), \
                    std::abort()))

namespace Fuzz {

// Readers log a line per refused input, which slows fuzzing tenfold: a target whose reader logs
// calls this first. The engine log stays silent for the rest of the process.
inline void SilenceLog() {
    class Silent final : public Engine::ILogSink {
    public:
        void Write(Engine::LogType, std::string_view) override {}
    };
    static const bool silenced = (Engine::Debug::SetSink(std::make_shared<Silent>()), true);
    (void)silenced;
}

// Splits one fuzz input into the values a target needs; reading past the end gives zeros and empty text.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    template <class T>
    requires std::is_trivially_copyable_v<T> T Take() {
        T value{};
        const std::size_t n = sizeof(T) < Left() ? sizeof(T) : Left();
        if (n > 0) {
            std::memcpy(&value, m_data + m_position, n);
        }
        m_position += n;
        return value;
    }

    // Text up to the next 0 byte (consumed) or the end.
    std::string TakeText() {
        const std::size_t begin = m_position;
        while (m_position < m_size && m_data[m_position] != 0) {
            ++m_position;
        }
        std::string text(reinterpret_cast<const char*>(m_data + begin), m_position - begin);
        if (m_position < m_size) {
            ++m_position;
        }
        return text;
    }

    std::string_view Rest() {
        const std::string_view rest(reinterpret_cast<const char*>(m_data + m_position), Left());
        m_position = m_size;
        return rest;
    }

    std::size_t Left() const { return m_size - m_position; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

// A folder of the process's own for the files a target writes, removed when the process ends.
inline const std::filesystem::path& ScratchFolder() {
    struct Folder {
        Folder() {
            std::filesystem::remove_all(path);
            std::filesystem::create_directories(path);
        }
        ~Folder() {
            std::error_code error;
            std::filesystem::remove_all(path, error);
        }
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("tavrix-fuzz-" + std::to_string(::getpid()));
    };
    static const Folder folder;
    return folder.path;
}

// An application's folders, all inside the scratch folder, with a still clock.
inline Engine::Settings ScratchSettings() {
    Engine::Settings settings = Engine::Settings::Defaults(ScratchFolder() / "data");
    settings.persistentDataPath = ScratchFolder() / "persistent";
    settings.temporaryCachePath = ScratchFolder() / "temp";
    settings.clock = [] { return 0.0; };
    return settings;
}

}  // namespace Fuzz
