/*
 * Registers the push token with the web service. SendDeviceToken builds and keeps a SOAP body, a
 * connection is started with this object as its delegate, and the callbacks collect the status
 * until the exchange ends. A 2xx status records success in the preferences; other endings raise an
 * alert whose Retry posts the kept body again. Exchanges are tracked per connection, so a late
 * callback finds its own status and retry mark.
 */
#include "app/WebManager.h"

#include "app/AppManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Preferences.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Application.h"

#include <mutex>

namespace {

// AppDelegate tests the same key by its literal text, so the two must be changed together.
constexpr const char* kSentKey = "IsDeviceTokenSent";

std::mutex instanceLock;

std::shared_ptr<WebManager>& instanceSlot() {
    static std::shared_ptr<WebManager> instance;
    return instance;
}

// The token goes into element text; whatever it holds must stay text.
std::string escapedXmlText(const std::string& text) {
    // Each input character is looked at once, so the ampersands written here are not escaped
    // again. Plain hex passes through unchanged.
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string trimmed(const std::string& text, const std::string& characters) {
    const auto first = text.find_first_not_of(characters);
    // Text made up wholly of the given characters, or empty, ends here; substr with npos as its
    // start would throw.
    if (first == std::string::npos) return "";
    // Trimming blanks from "  ab " finds first = 2 and last = 3, so the length is 3 - 2 + 1 = 2.
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

std::string serviceURL() {
    std::string base = platform::Settings::shared().string("deviceRegistrationBaseURL");
    if (base.empty()) platform::log("settings: deviceRegistrationBaseURL is not set");
    while (!base.empty() && base.back() == '/') base.pop_back();
    // The path begins with its own slash, which is why the trailing ones were taken off the base.
    return base + WebManager::kServicePath;
}

double timeoutSeconds() {
    const auto& value = platform::Settings::shared().value("deviceRegistrationTimeoutSeconds");
    if (value.is_null()) return WebManager::kDefaultTimeoutSeconds;
    // A setting of 15 is used as it is; 0, a negative number or the string "15" falls through to
    // the logged default, while an absent setting takes the default silently.
    if (value.is_number() && value.get<double>() > 0) return value.get<double>();
    // Without a limit a stalled exchange would keep the waiting alert up for good.
    platform::log("settings: deviceRegistrationTimeoutSeconds must be a positive number of seconds; using 60");
    return WebManager::kDefaultTimeoutSeconds;
}

// 200 and 299 pass, 300 does not. Nor does 0, the status of an exchange that ended without a
// response.
bool isSuccess(int status) { return status >= 200 && status < 300; }

} // namespace

std::string deviceTokenDescription(const std::vector<std::uint8_t>& token) {
    static const char digits[] = "0123456789abcdef";
    std::string out = "<";
    for (std::size_t i = 0; i < token.size(); ++i) {
        // A blank goes before the bytes at index 4, 8 and so on, so a token of exactly four bytes
        // has none and one of five has one.
        if (i > 0 && i % 4 == 0) out += ' ';
        // High half first: the byte 0xa7 gives digits[10] and digits[7], "a7".
        out += digits[token[i] >> 4];
        out += digits[token[i] & 0xf];
    }
    return out + ">";
}

std::string deviceTokenText(const std::string& description) {
    std::string text = trimmed(description, "<>");
    // Trimming works only at the ends, so the blanks between the groups are taken out separately.
    std::erase(text, ' ');
    return text;
}

std::string deviceRegistrationBody(const std::string& token) {
    std::string body;
    body += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    body += "<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
            "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">\n";
    body += "<soap:Body>\n";
    body += "<registerDevice><device_token>" + escapedXmlText(token) + "</device_token></registerDevice>";
    body += "</soap:Body>\n";
    body += "</soap:Envelope>\n";
    // Drops the final newline; the ones between the elements stay. Content-Length is taken from
    // this trimmed text.
    return trimmed(body, " \t\r\n");
}

WebManager& WebManager::WebManagerSharedInstance() {
    std::lock_guard lock(instanceLock);
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_shared<WebManager>();
    return *slot;
}

void WebManager::resetSharedInstanceForTesting() {
    // The instance is moved out under the lock but cancelled after it is released: a callback
    // during cancel that asked for the shared instance would otherwise block on the mutex. This
    // pointer also keeps the object alive until cancelAll returns.
    std::shared_ptr<WebManager> instance;
    {
        std::lock_guard lock(instanceLock);
        instance = std::move(instanceSlot());
    }
    if (instance) instance->cancelAll();
}

void WebManager::SendDeviceToken(const std::string& token) {
    requestBody_ = deviceRegistrationBody(token);
    Check_Network_Status_And_Move_On();
}

// No test of the network is made here; a lost connection shows up as a failed start or in
// connection_didFailWithError.
void WebManager::Check_Network_Status_And_Move_On() { CreateConnectionAndStartDownloading(); }

void WebManager::CreateConnectionAndStartDownloading() {
    // Read and cleared in one step, so the mark applies to this start alone, even when it fails
    // below.
    const bool retry = std::exchange(nextStartIsRetry_, false);
    platform::HttpRequest request;
    request.url = serviceURL();
    request.method = "POST";
    request.headers = {
        {"Content-Type", "text/xml; charset=utf-8"},
        {"Content-Length", std::to_string(requestBody_.size())},
    };
    request.body = requestBody_;
    request.timeoutSeconds = timeoutSeconds();
    // Copied before the request is moved into the connection.
    theRequest_ = request;

    receivedData_.clear();
    auto connection = platform::HttpConnection::start(std::move(request), shared_from_this());
    if (!connection) {
        // Nothing is recorded: the token goes again at its next delivery.
        platform::log("Connection Failed");
        // No exchange is recorded for a failed start, so no later callback would take the waiting
        // alert down.
        if (retry) endWaiting();
        return;
    }
    theConnection_ = connection;
    // The address is a sound key because the entry holds the connection: while it exists, no other
    // connection can have that address.
    exchanges_[connection.get()] = Exchange{connection, 0, retry};
}

void WebManager::connection_didReceiveResponse(platform::HttpConnection& connection,
                                               const platform::HttpResponse& response) {
    if (auto it = exchanges_.find(&connection); it != exchanges_.end()) it->second.status = response.statusCode;
    receivedData_.clear();
}

void WebManager::connection_didReceiveData(platform::HttpConnection&, const std::string& data) {
    receivedData_ += data;
}

void WebManager::connectionDidFinishLoading(platform::HttpConnection& connection) {
    // The entry is taken out before any alert is touched, and the returned copy still carries the
    // status and the retry mark.
    const Exchange exchange = finishExchange(connection);
    // Taken down before the status is judged, so the waiting alert is gone when a No Connection
    // alert comes up.
    if (exchange.startedByRetry) endWaiting();
    if (!isSuccess(exchange.status)) {
        // An error page is no registration: the token is still to be sent.
        platform::log("device registration: the service answered with status " + std::to_string(exchange.status));
        showNoConnectionAlert();
        return;
    }
    platform::Application::shared().setApplicationIconBadgeNumber(0);
    platform::Preferences::standard().setString(kSentKey, "YES");
}

void WebManager::connection_didFailWithError(platform::HttpConnection& connection, const std::string& error) {
    const Exchange exchange = finishExchange(connection);
    if (exchange.startedByRetry) endWaiting();
    platform::log("device registration failed: " + error);
    showNoConnectionAlert();
}

void WebManager::alertView_didDismissWithButtonIndex(platform::AlertView& alertView, int buttonIndex) {
    // The tag singles out the No Connection alert, and button 0 is its Retry; other dismissals end
    // here.
    if (alertView.tag() != kNoConnectionAlertTag || buttonIndex != 0) return;
    auto& ui = AppManager::AppManagerSharedInstance();
    ui.Show_Network_Indicator();
    ui.Show_Waiting_Alert();
    // Set directly before the start that consumes it, so that the end of this exchange also ends
    // the waiting state shown above.
    nextStartIsRetry_ = true;
    Check_Network_Status_And_Move_On();
}

// Running exchanges go on, as they were started with their own copy of the body. A Retry needs the
// body, so call this only when none can follow.
void WebManager::Reset() {
    theRequest_.reset();
    requestBody_.clear();
}

WebManager::Exchange WebManager::finishExchange(platform::HttpConnection& connection) {
    // For a connection that is not tracked this default is returned: status 0, which counts as a
    // failure, and no retry mark.
    Exchange exchange;
    if (auto it = exchanges_.find(&connection); it != exchanges_.end()) {
        exchange = std::move(it->second);
        exchanges_.erase(it);
    }
    // A later exchange may have become the tracked one; only this one is forgotten.
    if (theConnection_.get() == &connection) {
        theConnection_.reset();
        receivedData_.clear();
    }
    return exchange;
}

void WebManager::endWaiting() {
    auto& ui = AppManager::AppManagerSharedInstance();
    ui.Hide_Waiting_Alert();
    ui.Hide_Network_Indicator();
}

void WebManager::showNoConnectionAlert() {
    auto alert = std::make_shared<platform::AlertView>(
        "No Connection", "The internet connection appears to be offline.\n or slow connectivity signals.",
        shared_from_this(), "Retry", std::vector<std::string>{"Cancel"});
    alert->setTag(kNoConnectionAlertTag);
    alert->show();
}

void WebManager::cancelAll() {
    // Moved out first, so that a callback arriving during cancel finds no entry to erase and
    // cannot disturb the loop.
    const auto running = std::move(exchanges_);
    // A moved-from map is valid but its contents are unspecified; clearing makes it certainly
    // empty.
    exchanges_.clear();
    for (const auto& [key, exchange] : running) exchange.connection->cancel();
    theConnection_.reset();
}
