#include "startup/WebRequestThread.h"

#include <algorithm>
#include <cassert>
#include <future>
#include <utility>

#include "startup/WebRequest.h"

namespace NsHttpClient {

namespace {

// Bounds the wait for socket activity, so read time-outs are checked this often.
constexpr int cPollMilliseconds = 50;

}  // namespace

WebRequestThread& WebRequestThread::Instance() {
    static WebRequestThread instance;
    return instance;
}

WebRequestThread::WebRequestThread() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m_multi = curl_multi_init();
    m_thread = std::thread([this] { Loop(); });
}

WebRequestThread::~WebRequestThread() {
    {
        std::lock_guard lock(m_lock);
        m_stop = true;
    }
    curl_multi_wakeup(m_multi);
    m_thread.join();
    for (const auto& request : m_running) {
        curl_multi_remove_handle(m_multi, request->Handle());
    }
    m_running.clear();
    curl_multi_cleanup(m_multi);
    curl_global_cleanup();
}

void WebRequestThread::Post(std::function<void()> task) {
    {
        std::lock_guard lock(m_lock);
        m_tasks.push_back(std::move(task));
    }
    curl_multi_wakeup(m_multi);
}

void WebRequestThread::Run(const std::function<void()>& task) {
    assert(!IsCurrent());
    std::promise<void> done;
    Post([&] {
        task();
        done.set_value();
    });
    done.get_future().wait();
}

bool WebRequestThread::IsCurrent() const {
    return std::this_thread::get_id() == m_thread.get_id();
}

void WebRequestThread::Add(std::shared_ptr<WebRequest> request, long maxHostConnections) {
    curl_multi_setopt(m_multi, CURLMOPT_MAX_HOST_CONNECTIONS, maxHostConnections);
    curl_multi_add_handle(m_multi, request->Handle());
    m_running.push_back(std::move(request));
}

void WebRequestThread::Remove(WebRequest& request) {
    const auto found =
        std::find_if(m_running.begin(), m_running.end(),
                     [&](const std::shared_ptr<WebRequest>& running) { return running.get() == &request; });
    if (found == m_running.end()) {
        return;
    }
    curl_multi_remove_handle(m_multi, request.Handle());
    // The request may be the last owner of what is still running this call.
    const std::shared_ptr<WebRequest> keep = std::move(*found);
    m_running.erase(found);
}

void WebRequestThread::Loop() {
    std::vector<std::function<void()>> tasks;
    for (;;) {
        {
            std::lock_guard lock(m_lock);
            if (m_stop) {
                return;
            }
            tasks.swap(m_tasks);
        }
        for (auto& task : tasks) {
            task();
        }
        tasks.clear();
        int running = 0;
        curl_multi_perform(m_multi, &running);
        FinishTransfers();
        m_checked = m_running;
        for (const auto& request : m_checked) {
            request->CheckReadTimeout();
        }
        m_checked.clear();
        curl_multi_poll(m_multi, nullptr, 0, cPollMilliseconds, nullptr);
    }
}

void WebRequestThread::FinishTransfers() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        WebRequest* request = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
        const CURLcode result = message->data.result;
        const auto found = std::find_if(
            m_running.begin(), m_running.end(),
            [&](const std::shared_ptr<WebRequest>& running) { return running.get() == request; });
        if (found == m_running.end()) {
            continue;
        }
        const std::shared_ptr<WebRequest> keep = *found;
        Remove(*request);
        keep->OnDone(result);
    }
}

}  // namespace NsHttpClient
