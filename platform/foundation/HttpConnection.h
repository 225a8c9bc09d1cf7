#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string url;                 // http:// or https:// only
    std::string method = "GET";
    HttpHeaders headers;             // sent in this order, after the client's own
    std::string body;
    double timeoutSeconds = 60;      // the whole transfer; 0: no limit
};

struct HttpResponse {
    int statusCode = 0;
    HttpHeaders headers;             // as received, in order
    // The first header of that name, compared without regard to case.
    std::optional<std::string> header(const std::string& name) const;
};

class HttpConnection;

// Receives a connection's events, each as its own run-loop turn, in this order: the response
// (status and headers, whatever the status), the body in one or more pieces, then exactly one
// of finish or failure. A failure may come without any response (no connection, timeout).
class HttpConnectionDelegate {
public:
    virtual ~HttpConnectionDelegate() = default;
    virtual void didReceiveResponse(HttpConnection& connection, const HttpResponse& response) = 0;
    virtual void didReceiveData(HttpConnection& connection, const std::string& bytes) = 0;
    virtual void didFinishLoading(HttpConnection& connection) = 0;
    virtual void didFailWithError(HttpConnection& connection, const std::string& message) = 0;
};

// One asynchronous HTTP transfer driven by the main run loop; nothing blocks the loop. While it
// runs, the connection keeps itself and its delegate alive (the caller need not hold it); the
// delegate is released once the last event was delivered or the connection was cancelled.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    // Starts the transfer. Returns nothing when it cannot even begin (a URL that is not http or
    // https, a client that cannot be set up); no event is delivered then.
    static std::shared_ptr<HttpConnection> start(HttpRequest request,
                                                 std::shared_ptr<HttpConnectionDelegate> delegate);
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    // Stops the transfer; no further event is delivered.
    void cancel();
    // True once the last event was delivered or the connection was cancelled.
    bool ended() const { return ended_; }
    const HttpRequest& request() const { return request_; }

    struct Transfer; // the libcurl side, private to the implementation

private:
    HttpConnection(HttpRequest request, std::shared_ptr<HttpConnectionDelegate> delegate);
    bool setUp();
    // Queues one event as its own turn; `last` ends the connection when it is delivered.
    void post(std::function<void(HttpConnectionDelegate&)> event, bool last = false);
    void collect();             // after curl work: the response and body received so far
    void complete(int result);  // the transfer ended with this curl result
    friend class HttpDriver;

    HttpRequest request_;
    std::shared_ptr<HttpConnectionDelegate> delegate_;
    std::unique_ptr<Transfer> transfer_;
    std::optional<HttpResponse> response_; // once received
    bool ended_ = false;
};

} // namespace platform
