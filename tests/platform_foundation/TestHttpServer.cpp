/*
 * Serves canned HTTP replies over loopback from a background thread, so that client code can be
 * tested against real sockets. The constructor opens the listener and starts the thread, which
 * accepts one connection at a time, records the request, waits as configured and sends the raw
 * reply. The request list is shared with the test's thread under a mutex, and an atomic flag ends
 * the waiting loops. Requests can be read while the server is still running.
 */
#include "TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace foundationtest {

namespace {

int listenOnLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("no socket");
    // The port stays zero, which asks the system for a free one; getsockname then reports which it
    // chose, so parallel runs don't collide.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Waits for `fd` to be readable, checking `stopping` every few milliseconds.
bool readable(int fd, const std::atomic<bool>& stopping) {
    while (!stopping) {
        pollfd p{fd, POLLIN, 0};
        // The 10 ms timeout bounds how long a stop request can go unnoticed while no data arrives.
        if (::poll(&p, 1, 10) > 0) return true;
    }
    return false;
}

// Reads one request: the head, then as many body bytes as Content-Length says.
std::string readRequest(int fd, const std::atomic<bool>& stopping) {
    std::string data;
    // The total size is unknown until the blank line ending the head has arrived, so npos keeps
    // the loop reading.
    std::size_t wanted = std::string::npos;
    char buffer[4096];
    while (data.size() < wanted && readable(fd, stopping)) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // The peer closed or the read failed; whatever has arrived so far is returned and
        // recorded.
        if (n <= 0) break;
        data.append(buffer, static_cast<std::size_t>(n));
        if (wanted == std::string::npos) {
            const auto headEnd = data.find("\r\n\r\n");
            if (headEnd == std::string::npos) continue;
            std::size_t bodyLength = 0;
            // The position check keeps the same words inside a body from being taken for the
            // header. The 16 skips the header name, colon and space, and stoul stops at the line's
            // end.
            if (const auto at = data.find("Content-Length: "); at != std::string::npos && at < headEnd)
                bodyLength = std::stoul(data.substr(at + 16));
            // With the blank line at offset 60 and a 5-byte body, 60 + 4 + 5 = 69 bytes are
            // expected.
            wanted = headEnd + 4 + bodyLength;
        }
    }
    return data;
}

} // namespace

TestHttpServer::TestHttpServer(Reply reply) : reply_(std::move(reply)) {
    listener_ = listenOnLoopback(port_);
    // Started last, since the thread uses the listener at once.
    thread_ = std::thread([this] { serve(); });
}

TestHttpServer::~TestHttpServer() {
    // The flag must come before the join, or the thread would keep waiting for connections; the
    // listener is closed only after the join because the thread polls it until then.
    stopping_ = true;
    thread_.join();
    ::close(listener_);
}

std::string TestHttpServer::url(const std::string& pathAndQuery) const {
    return "http://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
}

std::vector<std::string> TestHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::string TestHttpServer::response(int status, const std::string& reason, const std::string& body,
                                     const std::string& extraHeaders) {
    // `extraHeaders` is inserted as it is, so each header in it has to end with its own "\r\n".
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n" + extraHeaders + "Connection: close\r\n\r\n" + body;
}

int TestHttpServer::closedPort() {
    // The listener is closed again straight away, so connecting to its port is refused unless
    // something else takes it in the meantime.
    int port = 0;
    ::close(listenOnLoopback(port));
    return port;
}

void TestHttpServer::serve() {
    while (readable(listener_, stopping_)) {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        std::string request = readRequest(client, stopping_);
        {
            // Recorded before the pause, so a test can see the request even when no answer ever
            // comes. The lock is held only for the push, so requests() doesn't wait out the pause.
            std::lock_guard lock(mutex_);
            requests_.push_back(std::move(request));
        }
        const auto until = std::chrono::steady_clock::now() + reply_.pause;
        // Without an answer this loop lasts until the server is destroyed, keeping the connection
        // open and silent. Short sleeps let a long pause be cut off by stopping.
        while (!stopping_ && (!reply_.answer || std::chrono::steady_clock::now() < until))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (reply_.answer && !stopping_) {
            const std::string& raw = reply_.raw;
            for (std::size_t sent = 0; sent < raw.size();) {
                // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client
                // that hung up into an error return, where SIGPIPE would end the test process.
                const ssize_t n = ::send(client, raw.data() + sent, raw.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
        }
        ::close(client);
    }
}

} // namespace foundationtest
