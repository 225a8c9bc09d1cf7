#pragma once
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

// One request as it reached the server.
struct ReceivedRequest {
    std::string raw; // the exact bytes, head and body
    std::string method, target;
    std::vector<std::pair<std::string, std::string>> headers; // in the order sent
    std::string body;
    // The first header of that name, compared without regard to case.
    std::optional<std::string> header(const std::string& name) const;
};

// An HTTP server on 127.0.0.1, one connection at a time, that answers the requests in turn
// with the scripted replies (the last one repeats) and keeps what it received.
class LoopbackServer {
public:
    enum class Behaviour {
        Answer, // the status and body, or the raw response
        Drop,   // close the connection without a word
        Stall,  // say nothing until the client gives up
    };
    struct Reply {
        int status = 200;
        std::string body = "<ok/>";
        Behaviour behaviour = Behaviour::Answer;
        std::string raw{};                  // when not empty, sent in place of status and body
        std::chrono::milliseconds pause{0}; // before answering
    };

    // Every request answered 200.
    LoopbackServer();
    explicit LoopbackServer(std::vector<Reply> replies);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // "http://127.0.0.1:PORT"
    std::string baseURL() const;
    // The base address followed by `pathAndQuery`.
    std::string url(const std::string& pathAndQuery) const { return baseURL() + pathAndQuery; }
    std::vector<ReceivedRequest> requests() const;
    // The base address of a port on which nothing listens.
    static std::string refusingBaseURL();
    // A whole response, for a raw reply.
    static std::string response(int status, const std::string& reason, const std::string& body,
                                const std::string& extraHeaders = "");

private:
    void serve();
    void handle(int client);

    std::vector<Reply> replies_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<ReceivedRequest> requests_;
    std::thread thread_;
};

} // namespace testsupport
