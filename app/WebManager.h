#pragma once
#include "platform/foundation/HttpConnection.h"
#include "platform/ui/AlertView.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The push device token as the push service describes it: the bytes in lower-case hex, four
// bytes to a group, the groups separated by blanks, all in angle brackets ("<0a1b2c3d 4e5f>").
std::string deviceTokenDescription(const std::vector<std::uint8_t>& token);
// The description without its brackets and blanks: the token as plain hex ("0a1b2c3d4e5f").
std::string deviceTokenText(const std::string& description);

// The SOAP request that registers a device token with the device-registration service.
std::string deviceRegistrationBody(const std::string& token);

// Posts the device token to the device-registration service, once per installation: success
// is recorded under `IsDeviceTokenSent`; a failure offers "Retry" in a "No Connection" alert.
// One instance per process; it is the delegate of its connections and of that alert.
class WebManager final : public platform::HttpConnectionDelegate,
                         public platform::AlertViewDelegate,
                         public std::enable_shared_from_this<WebManager> {
public:
    static WebManager& WebManagerSharedInstance();
    // Stops the running exchanges and forgets the instance (tests that build a fresh world).
    static void resetSharedInstanceForTesting();

    // Builds the body for `token`, keeps it for a retry and sends it.
    void SendDeviceToken(const std::string& token);
    void Check_Network_Status_And_Move_On();
    void CreateConnectionAndStartDownloading();
    void connection_didReceiveResponse(platform::HttpConnection& connection, const platform::HttpResponse& response);
    void connection_didReceiveData(platform::HttpConnection& connection, const std::string& data);
    void connectionDidFinishLoading(platform::HttpConnection& connection);
    void connection_didFailWithError(platform::HttpConnection& connection, const std::string& error);
    // "Retry" of the "No Connection" alert sends the kept body again; "Cancel" does nothing.
    void alertView_didDismissWithButtonIndex(platform::AlertView& alertView, int buttonIndex) override;
    void Reset();

    const std::string& requestBody() const { return requestBody_; }
    const std::optional<platform::HttpRequest>& theRequest() const { return theRequest_; }
    const std::shared_ptr<platform::HttpConnection>& theConnection() const { return theConnection_; }
    const std::string& receivedData() const { return receivedData_; }

    static constexpr int kNoConnectionAlertTag = 1111;
    static constexpr const char* kServicePath = "/ws/server.php?wsdl";
    static constexpr double kDefaultTimeoutSeconds = 60;

private:
    // What is known of one running exchange.
    struct Exchange {
        std::shared_ptr<platform::HttpConnection> connection;
        int status = 0;              // of the reply, once it came
        bool startedByRetry = false; // its end takes the waiting alert and the indicator down
    };

    void didReceiveResponse(platform::HttpConnection& c, const platform::HttpResponse& r) override {
        connection_didReceiveResponse(c, r);
    }
    void didReceiveData(platform::HttpConnection& c, const std::string& bytes) override {
        connection_didReceiveData(c, bytes);
    }
    void didFinishLoading(platform::HttpConnection& c) override { connectionDidFinishLoading(c); }
    void didFailWithError(platform::HttpConnection& c, const std::string& message) override {
        connection_didFailWithError(c, message);
    }

    // Ends the bookkeeping of `connection`'s exchange and returns what it was.
    Exchange finishExchange(platform::HttpConnection& connection);
    void endWaiting();
    void showNoConnectionAlert();
    void cancelAll();

    std::string requestBody_;
    std::optional<platform::HttpRequest> theRequest_;
    std::shared_ptr<platform::HttpConnection> theConnection_;
    std::string receivedData_;
    std::map<const platform::HttpConnection*, Exchange> exchanges_;
    bool nextStartIsRetry_ = false;
};
