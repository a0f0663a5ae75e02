#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/foundation/WaitFor.h"

// An HTTPS server on 127.0.0.1 for the HTTP client's tests, on its own thread, with one of the test
// certificates (made by make-test-certs.sh in the build folder). Stop, or the end of the scope,
// releases every handler still waiting and joins the server.
namespace StartupTesting {

inline std::string CertPath(const std::string& file) {
    return std::string(TAVRIX_TEST_CERTS) + "/" + file;
}

// What a request to the server carried, as the server saw it.
struct SeenRequest {
    std::string method;
    std::string path;
    std::string range;
    std::string contentType;
    std::string expect;
    std::string body;
};

class TestHttpsServer {
public:
    // 100 bytes, each position's own digit, so a misplaced write shows.
    static std::string Body() {
        std::string body;
        for (int i = 0; i < 100; ++i) {
            body += static_cast<char>('0' + i % 10);
        }
        return body;
    }

    explicit TestHttpsServer(const std::string& certificate = "good")
        : m_server(CertPath(certificate + ".pem").c_str(), CertPath(certificate + ".key").c_str()) {
        if (!m_server.is_valid()) {
            throw std::runtime_error("no test certificate " + CertPath(certificate + ".pem") +
                                     " (ctest makes them with its fixture)");
        }
        m_server.set_keep_alive_timeout(1);
        m_server.Get("/text", [this](const httplib::Request& req, httplib::Response& res) {
            Seen(req);
            res.set_content("hello, world", "text/plain");
        });
        m_server.Get("/empty", [this](const httplib::Request& req, httplib::Response& res) {
            Seen(req);
            res.set_content("", "text/plain");
        });
        m_server.Get("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            Seen(req);
            res.set_content(req.method, "text/plain");
        });
        m_server.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            Seen(req);
            res.set_content(req.method + " " + req.body, "text/plain");
        });
        // Serves ranges as 206 (the server library slices the body).
        m_server.Get("/bytes", [this](const httplib::Request& req, httplib::Response& res) {
            Seen(req);
            res.set_content(Body(), "application/octet-stream");
        });
        // The whole body with 200, whatever range was asked for.
        m_server.Get("/full", [this](const httplib::Request& req, httplib::Response& res) {
            Seen(req);
            res.status = 200;
            res.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
                const std::string body = Body();
                sink.write(body.data(), body.size());
                sink.done();
                return true;
            });
        });
        // Ten bytes every 20 ms.
        m_server.Get("/slow", [this](const httplib::Request& req, httplib::Response& res) {
            Seen(req);
            res.set_content_provider(100, "application/octet-stream",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                         const std::string body = Body();
                                         sink.write(body.data() + offset, 10);
                                         return true;
                                     });
        });
        // Ten bytes of a hundred, then silence until the server stops.
        m_server.Get("/stall", [this](const httplib::Request& req, httplib::Response& res) {
            Seen(req);
            res.set_content_provider(100, "application/octet-stream",
                                     [this](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset > 0) {
                                             WaitForRelease();
                                             return false;
                                         }
                                         sink.write(Body().data(), 10);
                                         return true;
                                     });
        });
        // Ten bytes of a hundred, then the connection closes.
        m_server.Get("/drop", [this](const httplib::Request& req, httplib::Response& res) {
            Seen(req);
            res.set_content_provider(100, "application/octet-stream",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset > 0) {
                                             return false;
                                         }
                                         sink.write(Body().data(), 10);
                                         return true;
                                     });
        });
        // What SetFile put there, ranges as 206; 404 for anything else.
        m_server.Get(R"(/files/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            Seen(req);
            std::lock_guard lock(m_lock);
            const auto found = m_files.find(req.matches[1]);
            if (found == m_files.end()) {
                res.status = 404;
                return;
            }
            if (m_throttleChunk == 0) {
                res.set_content(found->second, "application/octet-stream");
                m_served += found->second.size();
                return;
            }
            // In small pieces with a pause between them, so a client can be stopped part way.
            const std::string content = found->second;
            const size_t chunk = m_throttleChunk;
            res.set_content_provider(
                content.size(), "application/octet-stream",
                [this, content, chunk](size_t offset, size_t length, httplib::DataSink& sink) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    const size_t n = std::min(chunk, length);
                    m_served += n;
                    return sink.write(content.data() + offset, n);
                });
        });
        // A 206 with the body from the given byte whatever range was asked for; "none" names no
        // range.
        m_server.Get(R"(/range/(\d+|none))", [this](const httplib::Request& req, httplib::Response& res) {
            Seen(req);
            res.status = 206;
            const std::string from = req.matches[1];
            const size_t start = from == "none" ? 0 : std::min<size_t>(std::stoul(from), Body().size());
            if (from != "none") {
                res.set_header("Content-Range", "bytes " + from + "-99/100");
            }
            res.set_chunked_content_provider("application/octet-stream",
                                             [start](size_t, httplib::DataSink& sink) {
                                                 const std::string body = Body().substr(start);
                                                 sink.write(body.data(), body.size());
                                                 sink.done();
                                                 return true;
                                             });
        });
        m_server.Get(R"(/status/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            Seen(req);
            res.status = std::stoi(req.matches[1]);
        });
        // Accepted and read, never answered.
        m_server.Get("/silent", [this](const httplib::Request& req, httplib::Response&) {
            Seen(req);
            WaitForRelease();
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        if (m_port <= 0) {
            throw std::runtime_error("no free port on 127.0.0.1");
        }
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        if (!Testing::WaitFor([this] { return m_server.is_running(); })) {
            throw std::runtime_error("the test server did not start");
        }
    }

    ~TestHttpsServer() { Stop(); }
    TestHttpsServer(const TestHttpsServer&) = delete;
    TestHttpsServer& operator=(const TestHttpsServer&) = delete;

    std::string Url(const std::string& path, const std::string& host = "127.0.0.1") const {
        return "https://" + host + ":" + std::to_string(m_port) + path;
    }

    void Stop() {
        {
            std::lock_guard lock(m_lock);
            m_released = true;
        }
        m_release.notify_all();
        if (m_thread.joinable()) {
            m_server.stop();
            m_thread.join();
        }
    }

    std::vector<SeenRequest> Requests() const {
        std::lock_guard lock(m_lock);
        return m_requests;
    }

    // Served under "/files/<name>".
    void SetFile(const std::string& name, std::string content) {
        std::lock_guard lock(m_lock);
        m_files[name] = std::move(content);
    }

    // Files are sent `chunk` bytes at a time, 2 ms apart; 0 sends them whole.
    void SetThrottle(size_t chunk) {
        std::lock_guard lock(m_lock);
        m_throttleChunk = chunk;
    }
    // Bytes of files sent so far.
    size_t Served() const { return m_served; }

    // The last request, or an empty one and a failed check when none came.
    SeenRequest LastRequest() const {
        std::lock_guard lock(m_lock);
        if (m_requests.empty()) {
            ADD_FAILURE() << "the server saw no request";
            return {};
        }
        return m_requests.back();
    }

    size_t RequestCount() const {
        std::lock_guard lock(m_lock);
        return m_requests.size();
    }

private:
    void Seen(const httplib::Request& req) {
        std::lock_guard lock(m_lock);
        m_requests.push_back({req.method, req.path, req.get_header_value("Range"),
                              req.get_header_value("Content-Type"), req.get_header_value("Expect"),
                              req.body});
    }

    void WaitForRelease() {
        std::unique_lock lock(m_lock);
        m_release.wait(lock, [this] { return m_released; });
    }

    httplib::SSLServer m_server;
    int m_port = 0;
    mutable std::mutex m_lock;
    std::condition_variable m_release;
    bool m_released = false;
    std::vector<SeenRequest> m_requests;
    std::map<std::string, std::string> m_files;
    size_t m_throttleChunk = 0;
    std::atomic<size_t> m_served{0};
    std::thread m_thread;
};

}  // namespace StartupTesting
