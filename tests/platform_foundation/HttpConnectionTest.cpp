/*
 * Tests platform::HttpConnection against a small server on this machine. A request starts on the
 * main run loop, pump turns that loop until the connection finishes or fails, and a recording
 * delegate writes what it was told into a journal that the test then reads. The fixture's tests
 * run once with a manual clock and once with the system's, since delivery has to work under both.
 * Besides the replies, they check what was sent and that the delegate is released at the end.
 */
#include "tests/support/LoopbackServer.h"
#include "platform/foundation/HttpConnection.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace platform {
namespace {

using testsupport::LoopbackServer;
using namespace std::chrono_literals;

// What a delegate saw, kept apart from the delegate so it can be read after the delegate is gone.
struct Journal {
    std::vector<std::string> events;   // "response 200", "data", "finish", "fail"
    std::string body;
    HttpResponse response;
    std::string error;
};

class RecordingDelegate final : public HttpConnectionDelegate {
public:
    explicit RecordingDelegate(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}
    void didReceiveResponse(HttpConnection&, const HttpResponse& response) override {
        journal_->events.push_back("response " + std::to_string(response.statusCode));
        journal_->response = response;
    }
    void didReceiveData(HttpConnection&, const std::string& bytes) override {
        // A body may arrive in several pieces, and how many is up to the network. Pieces in a row
        // are noted as one "data", so the expected events stay the same, while the body still
        // collects all the bytes.
        if (journal_->events.empty() || journal_->events.back() != "data") journal_->events.push_back("data");
        journal_->body += bytes;
    }
    void didFinishLoading(HttpConnection&) override { journal_->events.push_back("finish"); }
    void didFailWithError(HttpConnection&, const std::string& message) override {
        journal_->events.push_back("fail");
        journal_->error = message;
    }

private:
    std::shared_ptr<Journal> journal_;
};

HttpRequest get(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

enum class ClockKind { Manual, System };

class HttpConnectionTest : public ::testing::TestWithParam<ClockKind> {
protected:
    void SetUp() override {
        // The main loop is shared by all tests in the process, so anything queued earlier is
        // cleared before the clock is chosen.
        loop.reset();
        if (GetParam() == ClockKind::Manual) {
            clock = std::make_shared<ManualClock>();
            loop.setClock(clock);
        } else {
            loop.setClock(nullptr);
        }
    }
    void TearDown() override {
        loop.reset();
        loop.setClock(nullptr);
    }

    // Starts a request whose delegate only the connection holds; `watch` sees it go.
    std::shared_ptr<HttpConnection> start(HttpRequest request) {
        auto delegate = std::make_shared<RecordingDelegate>(journal);
        // A weak pointer doesn't keep the delegate alive. With the shared one moved into the
        // connection below, watch expires as soon as the connection lets go.
        watch = delegate;
        return HttpConnection::start(std::move(request), std::move(delegate));
    }

    // Runs the loop as the host would, until the journal ends or `limit` of real time passed.
    void pump(std::chrono::milliseconds limit = 5s) {
        // The limit is in real time even with a manual clock, because the sockets and the server
        // don't follow that clock.
        const auto until = std::chrono::steady_clock::now() + limit;
        auto ended = [&] {
            return !journal->events.empty() && (journal->events.back() == "finish" || journal->events.back() == "fail");
        };
        while (!ended() && std::chrono::steady_clock::now() < until) {
            if (clock) {
                // Moves on in steps of 10 ms on the manual clock, so that what is due by then can
                // run.
                loop.runUntil(clock->now() + 10);
            } else {
                loop.runDue();
                // Keeps the wait for the network from becoming a busy loop.
                std::this_thread::sleep_for(1ms);
            }
        }
        // Whatever the last event left queued (the delegate's release) runs too.
        if (clock) loop.runUntil(clock->now() + 10);
        else loop.runDue();
    }

    RunLoop& loop = RunLoop::main();
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::weak_ptr<RecordingDelegate> watch;
};

TEST_P(HttpConnectionTest, SendsTheRequestAsGivenAndDeliversTheReplyInOrder) {
    const std::string body(20000, 'b');
    LoopbackServer server({{.raw = LoopbackServer::response(200, "OK", body, "X-Reply: yes\r\n")}});
    HttpRequest request;
    request.url = server.url("/register?device=a1b2&lang=fr");
    request.method = "POST";
    request.headers = {{"Content-Type", "application/json"}, {"X-Token", "t-1"}, {"X-Empty", ""}};
    request.body = R"({"token":"abc"})";
    // The returned pointer is dropped at once, so the request must carry on without its caller
    // holding it.
    ASSERT_TRUE(start(request));

    pump();
    EXPECT_EQ(journal->events, (std::vector<std::string>{"response 200", "data", "finish"}));
    EXPECT_EQ(journal->body, body);
    // Header names are matched without regard to case: the server sent "X-Reply".
    EXPECT_EQ(journal->response.header("x-reply"), "yes");
    EXPECT_TRUE(watch.expired()); // the delegate was held until the end, then let go

    ASSERT_EQ(server.requests().size(), 1u);
    const std::string sent = server.requests()[0].raw;
    EXPECT_TRUE(sent.starts_with("POST /register?device=a1b2&lang=fr HTTP/1.1\r\n")) << sent;
    // Searching with the line breaks on both sides matches a whole header line and not part of
    // another. The positions are compared below to show that the headers go out in the order
    // given.
    const auto type = sent.find("\r\nContent-Type: application/json\r\n");
    const auto token = sent.find("\r\nX-Token: t-1\r\n");
    // A header with an empty value must still be sent, not left out.
    const auto empty = sent.find("\r\nX-Empty:\r\n");
    ASSERT_NE(type, std::string::npos) << sent;
    ASSERT_NE(token, std::string::npos) << sent;
    ASSERT_NE(empty, std::string::npos) << sent;
    EXPECT_LT(type, token);
    EXPECT_LT(token, empty);
    // The body {"token":"abc"} is 15 bytes long: 7 for the quoted key, 5 for the quoted value, and
    // the colon and two braces.
    EXPECT_NE(sent.find("\r\nContent-Length: 15\r\n"), std::string::npos) << sent;
    // With an Expect header the client could hold the body back until the server agreed to take
    // it.
    EXPECT_EQ(sent.find("Expect:"), std::string::npos) << sent;
    EXPECT_TRUE(sent.ends_with("\r\n\r\n{\"token\":\"abc\"}")) << sent;
}

TEST_P(HttpConnectionTest, ServerErrorIsAResponseForTheCallerToJudge) {
    LoopbackServer server({{.raw = LoopbackServer::response(500, "Internal Server Error", "oops")}});
    ASSERT_TRUE(start(get(server.url("/status?x=1"))));
    pump();
    // A status of 500 is still a complete reply, so it ends in "finish"; "fail" is for a request
    // that got no full answer.
    EXPECT_EQ(journal->events, (std::vector<std::string>{"response 500", "data", "finish"}));
    EXPECT_EQ(journal->body, "oops");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(server.requests()[0].raw.starts_with("GET /status?x=1 HTTP/1.1\r\n"));
    EXPECT_TRUE(server.requests()[0].raw.ends_with("\r\n\r\n"));
}

TEST_P(HttpConnectionTest, EmptyBodyStillGivesResponseThenFinish) {
    LoopbackServer server({{.raw = LoopbackServer::response(204, "No Content", "")}});
    ASSERT_TRUE(start(get(server.url("/"))));
    pump();
    // No "data" event is expected for a reply without a body.
    EXPECT_EQ(journal->events, (std::vector<std::string>{"response 204", "finish"}));
}

TEST_P(HttpConnectionTest, RefusedConnectionFailsWithoutAResponse) {
    // Starting succeeds even though nothing listens at the address; the failure comes later,
    // through the delegate.
    ASSERT_TRUE(start(get(LoopbackServer::refusingBaseURL() + "/")));
    pump();
    EXPECT_EQ(journal->events, std::vector<std::string>{"fail"});
    EXPECT_FALSE(journal->error.empty());
    EXPECT_TRUE(watch.expired());
}

TEST_P(HttpConnectionTest, SilentServerTimesOut) {
    LoopbackServer server({{.behaviour = LoopbackServer::Behaviour::Stall}});
    HttpRequest request = get(server.url("/slow"));
    // Short enough to run out well within the five seconds pump allows.
    request.timeoutSeconds = 0.3;
    ASSERT_TRUE(start(request));
    pump();
    EXPECT_EQ(journal->events, std::vector<std::string>{"fail"});
    EXPECT_NE(journal->error.find("timed out"), std::string::npos) << journal->error;
}

TEST_P(HttpConnectionTest, CancelledConnectionDeliversNothingAndLetsGo) {
    LoopbackServer server({{.raw = LoopbackServer::response(200, "OK", "late"), .pause = 200ms}});
    auto connection = start(get(server.url("/")));
    ASSERT_TRUE(connection);
    // The server waits 200 ms before it replies, so the cancel after about 50 ms comes while the
    // request is still under way.
    pump(50ms);
    connection->cancel();
    EXPECT_TRUE(connection->ended());
    // Runs past the moment the reply would have come, to show that a late one is not delivered.
    pump(400ms);
    EXPECT_TRUE(journal->events.empty());
    // The test still holds the connection here, so it is the cancelling that must release the
    // delegate, not the connection's end of life.
    EXPECT_TRUE(watch.expired());
}

INSTANTIATE_TEST_SUITE_P(Clocks, HttpConnectionTest, ::testing::Values(ClockKind::Manual, ClockKind::System),
                         [](const auto& info) { return info.param == ClockKind::Manual ? "Manual" : "System"; });

TEST(HttpConnectionStart, RefusesWhatItCannotFetch) {
    // Other schemes, text that is no URL, an empty string and an address without a host are turned
    // down at once with a null result, before any event.
    for (const char* url : {"ftp://127.0.0.1/file", "file:///etc/passwd", "not a url", "", "http://"}) {
        auto delegate = std::make_shared<RecordingDelegate>(std::make_shared<Journal>());
        EXPECT_FALSE(HttpConnection::start(get(url), delegate)) << url;
        // A count of one means that the refused start kept no share of the delegate.
        EXPECT_EQ(delegate.use_count(), 1) << url;
    }
}

} // namespace
} // namespace platform
