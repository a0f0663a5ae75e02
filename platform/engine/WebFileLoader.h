#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/engine/NextFrameOperation.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

class AssetBundle;

enum class ThreadPriority : int32_t { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };

// Reads one file of the application package, named by a URL ("file:///" + absolute path, an
// absolute path, or an Android "jar:file:/" form), and reports done from the next frame. Only files
// below the application's data or streaming-assets folders are read; anything else (another
// scheme, a path leaving those folders) finishes with an error and nothing. A file that is a bundle
// yields it as a bundle, any other its bytes and text. Main thread only.
class WebFileLoader final : public NextFrameOperation {
public:
    // Null for an empty URL.
    static std::shared_ptr<WebFileLoader> Open(std::string_view url);
    // The cache-or-download form: a package file is read as it is, whatever the version.
    static std::shared_ptr<WebFileLoader> LoadFromCacheOrDownload(std::string_view url, int32_t version);

    const std::string& Url() const { return m_url; }
    // Empty until done, and for a read that failed.
    std::span<const uint8_t> Bytes() const;
    std::string_view Text() const;
    const std::string& Error() const { return m_error; }
    // Made on first request; null for a file that is not a bundle.
    std::shared_ptr<AssetBundle> GetAssetBundle();

    ThreadPriority GetThreadPriority() const { return m_threadPriority; }
    void SetThreadPriority(ThreadPriority value) { m_threadPriority = value; }
    // Drops what was read.
    void Dispose();

    explicit WebFileLoader(std::string url);

private:
    std::string m_url;
    std::string m_bytes;
    std::string m_error;
    std::shared_ptr<AssetBundle> m_bundle;
    ThreadPriority m_threadPriority = ThreadPriority::Normal;
    bool m_disposed = false;
};

TAVRIX_NATIVE_TYPE(ThreadPriority, "Engine.ThreadPriority");
TAVRIX_NATIVE_CLASS(WebFileLoader, "Engine.WebFileLoader", NextFrameOperation);

}  // namespace Engine
