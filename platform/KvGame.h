#pragma once
// The remote cross-promotion document: a JSON object whose "customjson" member
// switches a few promotion and advertising options ("isUseAdmob" also picks the ads
// manager's network). The last document received is kept in the settings store under
// "bwsfcopyhbi" as compressed text and replayed when a download fails.

#include <string>

namespace engine {
namespace network {
class HttpClient;
class HttpResponse;
} // namespace network
} // namespace engine

class KvGame {
public:
    // Tag of a request whose answer is to be applied.
    static constexpr const char* REQUEST_TAG = "kv_moregame_data";
    // Settings-store key of the cached document.
    static constexpr const char* CACHE_KEY = "bwsfcopyhbi";
    // responseCode after a completion that carried no response.
    static constexpr int NO_RESPONSE = -1008;

    static KvGame* getInstance();
    virtual ~KvGame();

    // This library fetches nothing itself; whoever fetches the document uses the tag.
    void requestData();
    void onHttpRequestCompleted(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // True when the text is a JSON object (then applied and cached).
    bool handleData(const std::string& text);

    int responseCode = 0;
    bool isRewardReview = false;
    bool isAppflyer = false;
    bool isRewardMoreGame = false;
    bool isUseAdmob = false;
    bool isRewardMoreGameNative = false;
    int numberShowInters = -1;
    std::string customJson;

    // Drops the instance; the next getInstance builds a fresh one (tests).
    static void resetForTests();

private:
    KvGame();
    static KvGame* m_sIntance;
};
