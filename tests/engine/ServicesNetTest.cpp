// The HTTP client's headless completion model, the URL opener and the app delegate.

#include "engine/services/AppDelegate.h"
#include "engine/services/HttpClient.h"
#include "engine/services/ServicesReset.h"
#include "engine/services/UrlOpener.h"

#include <gtest/gtest.h>

using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;

namespace {

// Each test runs between two resets because the HTTP client, the URL opener and its handler are
// reached through static access. Without them a request left pending, a recorded URL or an
// installed handler would carry over into the next test.
class NetTest : public ::testing::Test {
protected:
    void SetUp() override { engine::resetServicesForTests(); }
    void TearDown() override { engine::resetServicesForTests(); }
};

// Returns a request that still holds the reference from its creation, so the caller owes exactly
// one release(), before or after completion. Sending adds a reference of the client's own.
HttpRequest* makeRequest(const std::string& tag, const std::string& url, HttpRequest::Callback callback) {
    auto* request = new HttpRequest();
    request->setTag(tag);
    request->setUrl(url);
    request->setResponseCallback(std::move(callback));
    return request;
}

// Nothing goes over the network: send() only queues, and complete() builds the response and runs
// the callback before it returns. That is why the callback may capture locals by reference and why
// the flag can be checked on the next line.
TEST_F(NetTest, ATestCompletesAPendingRequestWithAResponse) {
    HttpClient* client = HttpClient::getInstance();
    bool called = false;
    HttpRequest* request = makeRequest("kv_moregame_data", "https://example.test/data.json",
                                       [&](HttpClient* c, HttpResponse* response) {
                                           called = true;
                                           EXPECT_EQ(c, client);
                                           ASSERT_NE(response, nullptr);
                                           EXPECT_TRUE(response->isSucceed());
                                           EXPECT_EQ(response->getResponseCode(), 200L);
                                           EXPECT_EQ(response->getResponseDataString(), "{\"a\":1}");
                                           EXPECT_EQ(response->getHttpRequest()->getTag(), "kv_moregame_data");
                                           // Held by its creator, the client and the response.
                                           EXPECT_EQ(response->getHttpRequest()->referenceCount(), 3u);
                                       });
    client->send(request);
    ASSERT_EQ(client->pendingRequests().size(), 1u);
    EXPECT_EQ(client->sent()[0].url, "https://example.test/data.json");
    // A tag that matches no queued request returns false and leaves the queue as it was, so the
    // real tag still finds its request afterwards.
    EXPECT_FALSE(client->complete("other_tag", true, 200, "{}"));
    EXPECT_TRUE(client->complete("kv_moregame_data", true, 200, "{\"a\":1}"));
    EXPECT_TRUE(called);
    EXPECT_TRUE(client->pendingRequests().empty());
    // The count was 3 inside the callback. The client and the response have both let go by now,
    // which leaves the creator's reference for the release below.
    EXPECT_EQ(request->referenceCount(), 1u);
    request->release();
}

TEST_F(NetTest, FailuresCarryCodeAndErrorTextOrNoResponseAtAll) {
    HttpClient* client = HttpClient::getInstance();
    std::vector<std::string> seen;
    // Both requests share this recorder, so the vector shows the order of completion. A null
    // response has to be handled first, since it is a legal outcome and has no fields to read.
    auto record = [&](HttpClient*, HttpResponse* response) {
        if (!response) {
            seen.push_back("none");
            return;
        }
        // std::to_string turns the bool into 0 or 1, so a failed 404 is recorded as "0/404/Not
        // Found".
        seen.push_back(std::to_string(response->isSucceed()) + "/" + std::to_string(response->getResponseCode()) +
                       "/" + response->getErrorBuffer());
    };
    HttpRequest* first = makeRequest("a", "u1", record);
    HttpRequest* second = makeRequest("b", "u2", record);
    client->send(first);
    client->send(second);
    first->release();  // the client keeps them alive until completed
    second->release();
    EXPECT_TRUE(client->complete("", false, 404, "", "Not Found"));
    EXPECT_TRUE(client->completeWithoutResponse(""));
    // Each successful call uses up one pending request. Two were sent and two are finished, so a
    // third call has nothing to complete and must say so.
    EXPECT_FALSE(client->completeWithoutResponse(""));
    EXPECT_EQ(seen, (std::vector<std::string>{"0/404/Not Found", "none"}));
}

TEST_F(NetTest, ResetDropsPendingRequestsWithoutCallingThem) {
    bool called = false;
    // The callback would flip the flag if the reset completed the request instead of just dropping
    // it.
    HttpClient::getInstance()->send(makeRequest("t", "u", [&](HttpClient*, HttpResponse*) { called = true; }));
    HttpClient::getInstance()->pendingRequests().front()->release();  // creator's reference
    HttpClient::getInstance()->reset();
    EXPECT_TRUE(HttpClient::getInstance()->pendingRequests().empty());
    EXPECT_FALSE(called);
}

// Without a handler openURL answers true. With one, the handler's result is passed back, yet the
// URL is recorded either way, so a refused address still appears in the list in call order.
TEST_F(NetTest, UrlsAreRecordedAndAHandlerDecidesTheAnswer) {
    EXPECT_TRUE(engine::openURL("market://details?id=com.example"));
    engine::UrlOpener::setHandler([](const std::string&) { return false; });
    EXPECT_FALSE(engine::openURL("https://example.test"));
    EXPECT_EQ(engine::UrlOpener::opened(),
              (std::vector<std::string>{"market://details?id=com.example", "https://example.test"}));
}

// Appends a word and a comma for each hook, so one string comparison checks both that the hooks
// ran and in which order.
class RecordingDelegate : public engine::AppDelegate {
public:
    void initGLContextAttrs() override {
        engine::GLContextAttrs attrs;
        attrs.stencilBits = 0;
        setGLContextAttrs(attrs);
    }
    bool applicationDidFinishLaunching() override {
        hooks += "launch,";
        return true;
    }
    void applicationDidEnterBackground() override { hooks += "background,"; }
    void applicationWillEnterForeground() override { hooks += "foreground,"; }
    std::string hooks;
};

// Constructing a delegate is enough to make it the current one. The inner block exists so that its
// destruction can be seen to clear the pointer again.
TEST_F(NetTest, TheNewestDelegateIsTheCurrentOne) {
    EXPECT_EQ(engine::AppDelegate::getGLContextAttrs().depthBits, 24);
    {
        RecordingDelegate app;
        ASSERT_EQ(engine::AppDelegate::getInstance(), &app);
        // The hooks are called through the base pointer, as a platform layer would, so the
        // overrides must be reached by virtual dispatch.
        engine::AppDelegate* current = engine::AppDelegate::getInstance();
        current->initGLContextAttrs();
        EXPECT_TRUE(current->applicationDidFinishLaunching());
        current->applicationDidEnterBackground();
        current->applicationWillEnterForeground();
        EXPECT_EQ(app.hooks, "launch,background,foreground,");
        EXPECT_EQ(engine::AppDelegate::getGLContextAttrs().stencilBits, 0);
    }
    EXPECT_EQ(engine::AppDelegate::getInstance(), nullptr);
    // The context attributes are static and outlive the delegate that set them. Putting the
    // defaults back keeps the changed stencilBits away from later tests.
    engine::AppDelegate::setGLContextAttrs(engine::GLContextAttrs());
}

} // namespace
