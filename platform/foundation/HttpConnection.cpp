/*
 * Runs HTTP transfers through libcurl from the main run loop and turns their progress into
 * delegate events. A started connection sets up its own easy handle and joins the driver, whose
 * repeating task lets curl work on all transfers at once. During that work the callbacks only
 * store headers and bytes; afterwards the driver has each connection queue what arrived, and then
 * queues the end of those that finished. There is no locking, so connections must be started and
 * cancelled on the main loop's thread.
 */
#include "HttpConnection.h"

#include "RunLoop.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>

#include <curl/curl.h>

namespace platform {

namespace {

// How often running transfers are looked at. With the manual clock each look also waits up to
// this long in real time for the network, so that letting manual time pass lets replies arrive.
constexpr Millis kPollIntervalMs = 5;

// Returns a view into the caller's text, which must outlive it. The casts matter because isspace()
// is undefined for negative char values.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Lets curl's own parser judge the URL, so that it is read here just as the transfer will read it.
// A URL without a scheme fails, as no default is asked for.
bool isWebUrl(const std::string& url) {
    CURLU* parsed = curl_url();
    if (!parsed) return false;
    bool ok = false;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
            const std::string_view s(scheme);
            ok = (s == "http" || s == "https") && *host != '\0';
        }
        // Strings from curl_url_get() belong to the caller; either may still be null here, which
        // curl_free() accepts.
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(parsed);
    return ok;
}

} // namespace

std::optional<std::string> HttpResponse::header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (sameName(key, name)) return value;
    return std::nullopt;
}

// Curl keeps raw pointers to this object and its error buffer, so it must stay at one address
// while the easy handle lives; the connection therefore holds it through a unique_ptr.
struct HttpConnection::Transfer {
    CURL* easy = nullptr;
    curl_slist* requestHeaders = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    HttpHeaders headers;     // of the response being received
    std::string body;        // received since the last collect
    bool bodyStarted = false;

    // The easy handle goes first because it still refers to the header list, which curl does not
    // copy.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(requestHeaders);
    }

    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        const std::string_view line = trimmed(std::string_view(data, size * count));
        if (line.starts_with("HTTP/")) {
            // A new response begins (after a redirect or an interim 100): its headers alone count.
            transfer.headers.clear();
        } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
            transfer.headers.emplace_back(std::string(trimmed(line.substr(0, colon))),
                                          std::string(trimmed(line.substr(colon + 1))));
        }
        // Any other count than the one received would make curl abort the transfer.
        return size * count;
    }

    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        transfer.body.append(data, size * count);
        transfer.bodyStarted = true;
        return size * count;
    }
};

// The one libcurl multi handle and the transfers it runs, looked at from a repeating run-loop task
// while any is active.
class HttpDriver {
public:
    static HttpDriver& shared() {
        static HttpDriver driver;
        return driver;
    }

    // The map's reference is what keeps a running connection alive when the caller drops it. One
    // poll task serves all transfers and is scheduled again only when none is pending.
    bool add(const std::shared_ptr<HttpConnection>& connection) {
        if (!multi_) return false;
        CURL* easy = connection->transfer_->easy;
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) return false;
        active_.emplace(easy, connection);
        RunLoop& loop = RunLoop::main();
        if (pollTask_ == 0 || !loop.isPending(pollTask_)) pollTask_ = loop.schedule(kPollIntervalMs, [this] { poll(); });
        return true;
    }

    void remove(HttpConnection& connection) {
        if (!connection.transfer_) return;
        CURL* easy = connection.transfer_->easy;
        // Erasing drops the driver's reference, so the caller must hold another one; otherwise the
        // easy handle would be gone before curl is told to let go of it.
        if (active_.erase(easy) > 0) curl_multi_remove_handle(multi_, easy);
    }

    ~HttpDriver() {
        // Handles leave the multi handle first, then the connections go, and the multi handle is
        // cleaned up last.
        for (auto& [easy, connection] : active_) curl_multi_remove_handle(multi_, easy);
        active_.clear();
        if (multi_) curl_multi_cleanup(multi_);
    }

private:
    HttpDriver() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
    }

    void poll() {
        RunLoop& loop = RunLoop::main();
        // Cancelled connections may have left the map empty since the last turn; the task then
        // stops until add() schedules it again.
        if (active_.empty()) {
            loop.cancel(pollTask_);
            pollTask_ = 0;
            return;
        }
        if (dynamic_cast<const ManualClock*>(&loop.clock()))
            curl_multi_poll(multi_, nullptr, 0, static_cast<int>(kPollIntervalMs), nullptr);
        int running = 0;
        curl_multi_perform(multi_, &running);

        // Finished transfers are copied out first, because removing a handle invalidates its curl
        // message and changes the map.
        std::vector<std::pair<std::shared_ptr<HttpConnection>, CURLcode>> done;
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            if (auto it = active_.find(message->easy_handle); it != active_.end())
                done.emplace_back(it->second, message->data.result);
        }
        // Events are only queued here, never delivered, so no delegate runs inside curl's work.
        for (auto& [easy, connection] : active_) connection->collect();
        // Comes after collect(), since complete() destroys the transfer along with any bytes not
        // yet queued. The copy in `done` keeps the connection alive through remove().
        for (auto& [connection, result] : done) {
            remove(*connection);
            connection->complete(result);
        }
        if (active_.empty()) {
            loop.cancel(pollTask_);
            pollTask_ = 0;
        }
    }

    CURLM* multi_ = nullptr;
    std::map<CURL*, std::shared_ptr<HttpConnection>> active_;
    // 0 means that no poll task is scheduled.
    TaskId pollTask_ = 0;
};

HttpConnection::HttpConnection(HttpRequest request, std::shared_ptr<HttpConnectionDelegate> delegate)
    : request_(std::move(request)), delegate_(std::move(delegate)), transfer_(std::make_unique<Transfer>()) {}

HttpConnection::~HttpConnection() = default;

std::shared_ptr<HttpConnection> HttpConnection::start(HttpRequest request,
                                                      std::shared_ptr<HttpConnectionDelegate> delegate) {
    HttpDriver::shared(); // sets up libcurl before the URL is parsed
    if (!delegate || !isWebUrl(request.url)) return nullptr;
    std::shared_ptr<HttpConnection> connection(new HttpConnection(std::move(request), std::move(delegate)));
    // When either step fails the connection is destroyed on return, and its Transfer frees
    // whatever was set up.
    if (!connection->setUp() || !HttpDriver::shared().add(connection)) return nullptr;
    return connection;
}

bool HttpConnection::setUp() {
    Transfer& t = *transfer_;
    t.easy = curl_easy_init();
    if (!t.easy) return false;
    CURL* easy = t.easy;
    bool ok = true;
    // After the first failure the remaining options are skipped and `ok` stays false, so one check
    // at the end is enough.
    auto set = [&](CURLoption option, auto value) { ok = ok && curl_easy_setopt(easy, option, value) == CURLE_OK; };
    set(CURLOPT_URL, request_.url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, 10L);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_ERRORBUFFER, t.error);
    set(CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    set(CURLOPT_HEADERDATA, &t);
    set(CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    set(CURLOPT_WRITEDATA, &t);
    // Seconds become whole milliseconds, rounded: 2.5 gives 2500.
    if (request_.timeoutSeconds > 0) set(CURLOPT_TIMEOUT_MS, static_cast<long>(request_.timeoutSeconds * 1000.0 + 0.5));

    // HEAD sends no body. A body with another method, say PUT, goes through curl's POST path and
    // has the method name replaced. The size is set before the body is copied, so that zero bytes
    // inside it don't cut it short.
    const std::string& method = request_.method;
    if (method == "HEAD") {
        set(CURLOPT_NOBODY, 1L);
    } else if (method == "POST" || !request_.body.empty()) {
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
        set(CURLOPT_COPYPOSTFIELDS, request_.body.c_str());
        if (method != "POST") set(CURLOPT_CUSTOMREQUEST, method.c_str());
    } else if (method != "GET") {
        set(CURLOPT_CUSTOMREQUEST, method.c_str());
    }

    bool hasExpect = false;
    for (const auto& [name, value] : request_.headers) {
        hasExpect = hasExpect || sameName(name, "Expect");
        // "Name;" is how curl is told to send a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        // On failure append returns null and leaves the old list intact, so the old pointer is
        // kept for the destructor to free.
        curl_slist* grown = curl_slist_append(t.requestHeaders, line.c_str());
        if (!grown) return false;
        t.requestHeaders = grown;
    }
    // Bodies go at once rather than after a wait for "100 Continue".
    if (!hasExpect) {
        curl_slist* grown = curl_slist_append(t.requestHeaders, "Expect:");
        if (!grown) return false;
        t.requestHeaders = grown;
    }
    set(CURLOPT_HTTPHEADER, t.requestHeaders);
    return ok;
}

void HttpConnection::post(std::function<void(HttpConnectionDelegate&)> event, bool last) {
    // The captured reference keeps the connection alive until the event has run, which makes the
    // bare `this` inside the events valid.
    RunLoop::main().post([self = shared_from_this(), event = std::move(event), last] {
        // Drops events that were queued before a cancel.
        if (self->ended_) return;
        // Held here so that a delegate that cancels, or drops the connection, outlives its call.
        const auto delegate = self->delegate_;
        if (last) {
            // Set before the call, so the delegate already sees ended() as true in its final
            // event.
            self->ended_ = true;
            self->delegate_.reset();
        }
        if (delegate) event(*delegate);
    });
}

void HttpConnection::collect() {
    Transfer& t = *transfer_;
    // Waits for the first body bytes, because until then a redirect can still replace the headers.
    if (!response_ && t.bodyStarted) {
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        response_ = HttpResponse{static_cast<int>(status), t.headers};
        post([this](HttpConnectionDelegate& d) { d.didReceiveResponse(*this, *response_); });
    }
    if (!t.body.empty()) {
        // Everything received since the last look goes out as one piece; an empty buffer queues
        // nothing.
        post([this, bytes = std::move(t.body)](HttpConnectionDelegate& d) { d.didReceiveData(*this, bytes); });
        t.body.clear();
    }
}

void HttpConnection::complete(int result) {
    const auto code = static_cast<CURLcode>(result);
    Transfer& t = *transfer_;
    if (code == CURLE_OK) {
        if (!response_) {
            // A response without a body.
            long status = 0;
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
            response_ = HttpResponse{static_cast<int>(status), t.headers};
            post([this](HttpConnectionDelegate& d) { d.didReceiveResponse(*this, *response_); });
        }
        // Queued after the response and the data, so the delegate gets it last.
        post([this](HttpConnectionDelegate& d) { d.didFinishLoading(*this); }, true);
    } else {
        // The buffer holds curl's detailed text if it wrote any; otherwise the general text for
        // the code is used.
        std::string message = t.error[0] != '\0' ? t.error : curl_easy_strerror(code);
        post([this, message = std::move(message)](HttpConnectionDelegate& d) { d.didFailWithError(*this, message); },
             true);
    }
    // The driver has already taken the handle out of the multi handle, so it can be destroyed now,
    // while the queued events are still waiting.
    transfer_.reset();
}

void HttpConnection::cancel() {
    if (ended_) return;
    const auto keep = shared_from_this(); // the driver may hold the last reference
    // Also silences a finish or failure that complete() has queued but not yet delivered; in that
    // case the transfer is already gone and remove() does nothing.
    ended_ = true;
    HttpDriver::shared().remove(*this);
    transfer_.reset();
    // The delegate may be the caller; it is let go only after this turn.
    RunLoop::main().post([released = std::move(delegate_)] {});
}

} // namespace platform
