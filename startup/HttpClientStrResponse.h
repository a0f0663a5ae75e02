/*
 * Declares a listener that collects the body in memory and publishes it as one string at the end,
 * under a lock separate from the base class's.
 */
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "startup/HttpClientResponse.h"

namespace NsHttpClient {

// Keeps the body as UTF-8 text: version files, file lists, documents.
class HttpClientStrResponse : public HttpClientResponse {
public:
    explicit HttpClientStrResponse(int bufSize);

    std::string Txt() const;

protected:
    void DoClose() override;
    void End() override;
    void Flush(int n) override;

private:
    TAVRIX_HOOKABLE(HttpClientStrResponse, "NsHttpClient.HttpClientStrResponse", HttpClientResponse);
    TAVRIX_HOTFIX_CTOR(int);
    TAVRIX_HOTFIX_GET(Txt);

    std::string m_Txt;
    mutable std::mutex m_TxtLock;
    // Has no value until the first chunk and again after closing; m_Txt is kept when it goes.
    std::optional<std::vector<uint8_t>> m_Stream;
};

}  // namespace NsHttpClient
