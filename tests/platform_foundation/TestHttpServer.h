#pragma once
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace foundationtest {

// A one-connection-at-a-time HTTP server on 127.0.0.1 for client tests: records each request's
// exact bytes and answers with a fixed reply, optionally after a pause or never.
class TestHttpServer {
public:
    struct Reply {
        std::string raw;                          // the whole response, status line onwards
        std::chrono::milliseconds pause{0};       // before answering
        bool answer = true;                       // false: read the request, then stay silent
    };
    explicit TestHttpServer(Reply reply);
    ~TestHttpServer();

    int port() const { return port_; }
    std::string url(const std::string& pathAndQuery) const;
    std::vector<std::string> requests() const;

    static std::string response(int status, const std::string& reason, const std::string& body,
                                const std::string& extraHeaders = "");
    // A port nothing listens on.
    static int closedPort();

private:
    void serve();

    Reply reply_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

} // namespace foundationtest
