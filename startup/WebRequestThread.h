#pragma once

#include <curl/curl.h>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace NsHttpClient {

class WebRequest;

// The process's one HTTP I/O thread: a libcurl multi handle driven by one loop. Every transfer and
// every request, answer and read callback runs on it; other threads hand it work through Post.
class WebRequestThread {
public:
    static WebRequestThread& Instance();

    ~WebRequestThread();
    WebRequestThread(const WebRequestThread&) = delete;
    WebRequestThread& operator=(const WebRequestThread&) = delete;

    // Any thread; the task runs on the I/O thread in posting order.
    void Post(std::function<void()> task);
    // Runs the task on the I/O thread and waits for it. Not from the I/O thread itself.
    void Run(const std::function<void()>& task);
    bool IsCurrent() const;

    // I/O thread only, never from inside a transfer's callback.
    void Add(std::shared_ptr<WebRequest> request, long maxHostConnections);
    void Remove(WebRequest& request);

private:
    WebRequestThread();
    void Loop();
    void FinishTransfers();

    CURLM* m_multi;
    std::mutex m_lock;
    std::vector<std::function<void()>> m_tasks;
    bool m_stop = false;
    // I/O thread only: the requests whose transfers run, kept alive until they end.
    std::vector<std::shared_ptr<WebRequest>> m_running;
    std::vector<std::shared_ptr<WebRequest>> m_checked;
    std::thread m_thread;
};

}  // namespace NsHttpClient
