// The cross-promotion document: applied switches, the cached copy, HTTP completions.
#include "PlatformTestSupport.h"

#include "engine/services/HttpClient.h"
#include "engine/services/SettingsStore.h"
#include "platform/KvAdsManager.h"
#include "platform/KvGame.h"
#include "platform/KvUtils.h"

#include <gmock/gmock.h>

using engine::Value;
using engine::ValueMap;
using engine::network::HttpRequest;
using engine::network::HttpResponse;
using platform_test::PlatformTest;

namespace {

// Checks how KvGame applies a JSON document of switches and caches it in compressed form in
// SettingsStore. Documents go in directly through handleData or as HTTP completions, where the
// tag, the success flag and the cached copy decide what is applied. The Fields snapshot lets tests
// show that a refused or empty document changes nothing.
class PlatformGame : public PlatformTest {
protected:
    std::string cached() { return engine::SettingsStore::getInstance()->getStringForKey("bwsfcopyhbi", "<none>"); }
};

// Copy of the KvGame fields that a document can change, taken before and after to compare.
struct Fields {
    bool review, appflyer, moreGame, admob, moreGameNative;
    int inters;
    std::string custom;
};

// Filled by position: the bools must follow the order declared in Fields, since swapping two of
// them would still compile.
Fields fields(const KvGame* game) {
    return {game->isRewardReview, game->isAppflyer, game->isRewardMoreGame, game->isUseAdmob,
            game->isRewardMoreGameNative, game->numberShowInters, game->customJson};
}

// A field added to Fields must be added here as well, or a change to it goes unnoticed.
bool operator==(const Fields& a, const Fields& b) {
    return a.review == b.review && a.appflyer == b.appflyer && a.moreGame == b.moreGame && a.admob == b.admob &&
           a.moreGameNative == b.moreGameNative && a.inters == b.inters && a.custom == b.custom;
}

} // namespace

TEST_F(PlatformGame, CreationTellsTheHostTheLogSwitch) {
    KvGame* game = KvGame::getInstance();
    EXPECT_EQ(messages().at(0).name, "setUp");
    EXPECT_EQ(messages().at(0).params, Value(ValueMap{{"isEnabled", Value(true)}}));
    EXPECT_EQ(game->responseCode, 0);
    EXPECT_EQ(game->numberShowInters, -1);
    // Sends no request through the HttpClient, so a download has to be started from elsewhere, as
    // the last test does.
    game->requestData();
    EXPECT_TRUE(engine::network::HttpClient::getInstance()->sent().empty());
}

TEST_F(PlatformGame, DocumentsThatAreNotObjectsChangeNothing) {
    KvGame* game = KvGame::getInstance();
    const Fields before = fields(game);
    // Covers empty text, an array, a string, an object that is cut off, a second object after a
    // complete one, and an incomplete literal. Only a single whole object is accepted.
    for (const char* text : {"", "[1,2]", "\"text\"", "{\"a\":", "{} {}", "nul"}) {
        EXPECT_FALSE(game->handleData(text)) << text;
    }
    EXPECT_EQ(cached(), "<none>");
    EXPECT_TRUE(fields(game) == before);
}

TEST_F(PlatformGame, EmptyObjectIsCachedAndChangesNoField) {
    KvGame* game = KvGame::getInstance();
    const Fields before = fields(game);
    EXPECT_TRUE(game->handleData("{}"));
    EXPECT_EQ(cached(), KvUtils::getInstance()->compress("{}"));
    EXPECT_TRUE(fields(game) == before);
    // A customjson that is not an object does not make the document invalid: it is cached and true
    // is returned, but no switch changes.
    for (const char* text : {"{\"customjson\":\"text\"}", "{\"customjson\":[true]}"}) {
        EXPECT_TRUE(game->handleData(text));
        EXPECT_EQ(KvUtils::getInstance()->deCompress(cached()), text);
        EXPECT_TRUE(fields(game) == before) << text;
    }
}

TEST_F(PlatformGame, SwitchesApplyOneByOneByType) {
    KvGame* game = KvGame::getInstance();
    KvAdsManager* ads = KvAdsManager::getInstance();
    // Makes sure the switch starts as true, so that the false found below comes from the document.
    ASSERT_TRUE(ads->useAdmob);
    const std::string text =
        "{\"customjson\": {\"isRewardReview\": true, \"isAppflyer\": 1, \"isRewardMoreGame\": true,"
        " \"isUseAdmob\": false, \"isRewardMoreGameNative\": \"yes\", \"numberShowInters\": 3, \"extra\": [1, 2]},"
        " \"other\": 5}";
    EXPECT_TRUE(game->handleData(text));
    EXPECT_TRUE(game->isRewardReview);
    // The value 1 is a number and not a bool, so it is ignored and not read as true. The string
    // "yes" below is ignored in the same way, without stopping the other switches.
    EXPECT_FALSE(game->isAppflyer);
    EXPECT_TRUE(game->isRewardMoreGame);
    EXPECT_FALSE(game->isUseAdmob);
    EXPECT_FALSE(ads->useAdmob);  // the ads manager follows the document
    EXPECT_FALSE(game->isRewardMoreGameNative);
    EXPECT_EQ(game->numberShowInters, 3);
    // customJson holds only the inner object, written again without spaces and with unknown keys
    // such as "extra". The cache keeps the whole text exactly as received, with its spaces and
    // "other".
    EXPECT_EQ(game->customJson,
              "{\"isRewardReview\":true,\"isAppflyer\":1,\"isRewardMoreGame\":true,\"isUseAdmob\":false,"
              "\"isRewardMoreGameNative\":\"yes\",\"numberShowInters\":3,\"extra\":[1,2]}");
    EXPECT_EQ(KvUtils::getInstance()->deCompress(cached()), text);

    ads->setBannerVisible(true);
    EXPECT_EQ(messageNames().back(), "myLog");  // no MoPub banner id: nothing but the log line

    struct Case {
        const char* number;
        int expected;
    };
    // Only integers that fit an int are applied. 2.5, 3.0 and 4e0 are not written as integers and
    // 4294967296 is 2^32, so the 3 from the document above stays. The case of -2 must come last,
    // because it replaces the 3 that the others expect.
    for (const Case& c : {Case{"2.5", 3}, Case{"3.0", 3}, Case{"4e0", 3}, Case{"4294967296", 3}, Case{"-2", -2}}) {
        game->handleData(std::string("{\"customjson\":{\"numberShowInters\":") + c.number + "}}");
        EXPECT_EQ(game->numberShowInters, c.expected) << c.number;
    }
    game->handleData("{\"customjson\":{\"isUseAdmob\":true}}");
    EXPECT_TRUE(ads->useAdmob);
}

TEST_F(PlatformGame, HttpCompletions) {
    KvGame* game = KvGame::getInstance();
    host->clearRecords();
    game->onHttpRequestCompleted(nullptr, nullptr);
    // A missing response leaves only this code, without even a log line.
    EXPECT_EQ(game->responseCode, -1008);
    EXPECT_TRUE(host->bridgeMessages().empty());

    // The test owns the first reference and the response adds one, which makes the expected count
    // of 2. The same request serves three responses and is released after the last.
    auto* request = new HttpRequest();
    request->setTag("kv_moregame_data");
    {
        HttpResponse response(request);
        response.setSucceed(true);
        response.setResponseCode(200);
        response.setResponseData("{\"customjson\":{\"numberShowInters\":4}}");
        game->onHttpRequestCompleted(nullptr, &response);
    }
    EXPECT_EQ(game->responseCode, 200);
    EXPECT_EQ(game->numberShowInters, 4);
    EXPECT_THAT(logTexts(), ::testing::ElementsAre("i:kv_moregame_data completed", "i:response code: 200",
                                                   "i:Http Test, dump data: {\"customjson\":{\"numberShowInters\":4}}"));

    // Another tag is not applied; a reference count other than 2 is logged.
    host->clearRecords();
    request->setTag("other");
    {
        HttpResponse response(request);
        // A third reference, held by nobody else, brings out the log line "not 2, is 3".
        request->retain();
        response.setSucceed(true);
        response.setResponseCode(201);
        response.setResponseData("{\"customjson\":{\"numberShowInters\":9}}");
        game->onHttpRequestCompleted(nullptr, &response);
        request->release();
    }
    // The code is stored for any tag, but the 9 in the body is not applied and the earlier 4
    // stays.
    EXPECT_EQ(game->responseCode, 201);
    EXPECT_EQ(game->numberShowInters, 4);
    EXPECT_THAT(logTexts(), ::testing::ElementsAre("i:other completed", "i:response code: 201",
                                                   "i:request ref count not 2, is 3"));

    // A failed download replays the cached document.
    host->clearRecords();
    // Reset so that the 4 expected below can only come from the document cached by the first
    // response.
    game->numberShowInters = -1;
    // With an empty tag there is no "completed" line, so the log starts with the response code.
    request->setTag("");
    {
        HttpResponse response(request);
        response.setSucceed(false);
        response.setResponseCode(503);
        response.setErrorBuffer("timeout");
        game->onHttpRequestCompleted(nullptr, &response);
    }
    EXPECT_EQ(game->responseCode, 503);
    EXPECT_EQ(game->numberShowInters, 4);
    EXPECT_THAT(logTexts(), ::testing::ElementsAre("i:response code: 503", "e:response failed error buffer: timeout",
                                                   "i:Http Test, dump data: {\"customjson\":{\"numberShowInters\":4}}"));
    request->release();

    // A damaged cache decodes to "" and changes nothing.
    engine::SettingsStore::getInstance()->setStringForKey("bwsfcopyhbi", "damaged");
    // Reset again, so that any value applied from the cache would show.
    game->numberShowInters = -1;
    auto* failed = new HttpRequest();
    {
        HttpResponse response(failed);
        game->onHttpRequestCompleted(nullptr, &response);
    }
    failed->release();
    EXPECT_EQ(game->numberShowInters, -1);
    // The unreadable copy is left in place and not overwritten.
    EXPECT_EQ(cached(), "damaged");
}

TEST_F(PlatformGame, CompletionThroughTheHttpClient) {
    KvGame* game = KvGame::getInstance();
    auto* request = new HttpRequest();
    // Serves twice: KvGame applies only a body that arrives under its own tag, and complete()
    // below uses it to find the waiting request.
    request->setTag(KvGame::REQUEST_TAG);
    request->setUrl("https://example.invalid/moregame.json");
    request->setResponseCallback([game](engine::network::HttpClient* client, HttpResponse* response) {
        game->onHttpRequestCompleted(client, response);
    });
    engine::network::HttpClient::getInstance()->send(request);
    // The test gives up its reference before the completion, so the client has to hold one of its
    // own until then.
    request->release();
    ASSERT_TRUE(engine::network::HttpClient::getInstance()->complete(KvGame::REQUEST_TAG, true, 200,
                                                                     "{\"customjson\":{\"isAppflyer\":true}}"));
    EXPECT_TRUE(game->isAppflyer);
    EXPECT_EQ(game->responseCode, 200);
}
