/*
 * Runs a small scripted HTTP server on a background thread. The constructor opens the listener and
 * starts serve, which accepts one client at a time and passes it to handle; that reads a whole
 * request, records it, picks the reply by the request's position and acts on it. The mutex guards
 * the recorded requests, which tests read from their own thread. The stopping flag is polled in
 * each waiting loop, so the destructor can join the thread without help from a client.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <thread>

namespace testsupport {

namespace {

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A listening socket on an ephemeral loopback port.
int openListener(int& port) {
    // Close-on-exec keeps the socket out of programs the tests start, which could otherwise hold
    // the port open.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The port in the address is still 0, so bind lets the system choose a free one and
    // getsockname reads it back. The chain stops at the first failure.
    const bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                    ::listen(fd, 8) == 0 && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0;
    if (!ok) {
        if (fd >= 0) ::close(fd);
        throw std::runtime_error("the test server cannot listen on 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Waits until `fd` has something to read or the server stops.
bool waitReadable(int fd, const std::atomic<bool>& stopping) {
    // The 10 ms poll limit bounds how long a stop request can go unnoticed. A hang-up also counts
    // as readable, and the read that follows then reports the end.
    while (!stopping) {
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, 10) > 0) return true;
    }
    return false;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    // For " 12 " first is 1 and the last kept index is 2, so two characters from index 1 are
    // taken.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Splits the head (request line and headers) into `request`; returns the declared body size.
std::size_t parseHead(const std::string& head, ReceivedRequest& request) {
    // Stays 0 without a Content-Length header, so the request is complete as soon as its head is.
    std::size_t bodySize = 0;
    std::size_t start = 0;
    bool first = true;
    while (start < head.size()) {
        // The head is cut before its closing blank line, so its last line has no CRLF; find then
        // gives npos and min turns that into the end of the text.
        const auto end = std::min(head.find("\r\n", start), head.size());
        const std::string line = head.substr(start, end - start);
        start = end + 2;
        if (first) {
            first = false;
            const auto space = line.find(' ');
            request.method = line.substr(0, space);
            const auto next = line.find(' ', space + 1);
            // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is the two characters
            // from index 4.
            request.target = line.substr(space + 1, next - space - 1);
            continue;
        }
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        request.headers.emplace_back(line.substr(0, colon), trimmed(line.substr(colon + 1)));
        if (lowered(request.headers.back().first) == "content-length")
            bodySize = std::stoul(request.headers.back().second);
    }
    return bodySize;
}

void sendAll(int fd, const std::string& data) {
    for (std::size_t sent = 0; sent < data.size();) {
        // A send may take only part of the data, hence the loop. MSG_NOSIGNAL makes a client that
        // hung up an error return instead of a SIGPIPE that would end the test.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

} // namespace

std::optional<std::string> ReceivedRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (lowered(key) == lowered(name)) return value;
    return std::nullopt;
}

LoopbackServer::LoopbackServer() : LoopbackServer(std::vector<Reply>{Reply{}}) {}

LoopbackServer::LoopbackServer(std::vector<Reply> replies) : replies_(std::move(replies)) {
    // handle indexes the list with its size minus one, so it must hold at least one reply.
    if (replies_.empty()) replies_.push_back(Reply{});
    listener_ = openListener(port_);
    // Started last, because serve uses the listener and the replies at once.
    thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
    // The order matters: the flag lets the thread leave its loops, the join waits for it, and only
    // then can the listener it polls be closed.
    stopping_ = true;
    thread_.join();
    ::close(listener_);
}

std::string LoopbackServer::baseURL() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<ReceivedRequest> LoopbackServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::string LoopbackServer::response(int status, const std::string& reason, const std::string& body,
                                     const std::string& extraHeaders) {
    // Each line in extraHeaders must end with its own CRLF, or it would run into the Connection
    // header.
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n" + extraHeaders + "Connection: close\r\n\r\n" + body;
}

std::string LoopbackServer::refusingBaseURL() {
    // Opening and closing a listener yields a port number that was free a moment ago, so
    // connections to it are refused unless something else takes it.
    int port = 0;
    ::close(openListener(port));
    return "http://127.0.0.1:" + std::to_string(port);
}

void LoopbackServer::serve() {
    while (waitReadable(listener_, stopping_)) {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        handle(client);
        ::close(client);
    }
}

void LoopbackServer::handle(int client) {
    std::string data;
    ReceivedRequest request;
    // With wanted at npos the loop below reads on until the head is complete. A head ending at 40
    // with a 5-byte body then sets it to 49.
    std::size_t headEnd = std::string::npos, wanted = std::string::npos;
    char buffer[4096];
    while (data.size() < wanted && waitReadable(client, stopping_)) {
        const ssize_t n = ::read(client, buffer, sizeof buffer);
        if (n <= 0) return;
        data.append(buffer, static_cast<std::size_t>(n));
        if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos)
            wanted = headEnd + 4 + parseHead(data.substr(0, headEnd), request);
    }
    if (wanted == std::string::npos || data.size() < wanted) return;
    request.body = data.substr(headEnd + 4, wanted - headEnd - 4);
    request.raw = data.substr(0, wanted);

    Reply reply;
    {
        std::lock_guard lock(mutex_);
        // Recorded before any answer goes out, so a client that has its reply can already find its
        // request in requests(). With two replies the third request uses index min(3, 2) - 1 = 1,
        // the last one again.
        requests_.push_back(std::move(request));
        reply = replies_[std::min(requests_.size(), replies_.size()) - 1];
    }
    const auto until = std::chrono::steady_clock::now() + reply.pause;
    // Sleeps in short steps so that a long pause does not hold up the destructor.
    while (!stopping_ && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (stopping_) return;
    switch (reply.behaviour) {
    case Behaviour::Answer:
        sendAll(client, reply.raw.empty()
                            ? response(reply.status, "Reply", reply.body, "Content-Type: text/xml\r\n")
                            : reply.raw);
        break;
    case Behaviour::Drop: break;
    case Behaviour::Stall:
        // Until the client hangs up (its timeout) or the server stops.
        while (waitReadable(client, stopping_) && ::read(client, buffer, sizeof buffer) > 0) {}
        break;
    }
}

} // namespace testsupport
