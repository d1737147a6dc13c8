/*
 * Takes the answer of an HTTP request, applies the JSON document in it to the game's and the ads
 * manager's options, and stores it for later. onHttpRequestCompleted picks the text, either the
 * fresh body or, after a failed request, the last stored document, and handleData applies it.
 * handleData stores a document only once it has parsed as an object, so a broken answer cannot
 * replace a good stored one.
 */
#include "platform/KvGame.h"

#include "engine/services/HttpClient.h"
#include "engine/services/SettingsStore.h"
#include "platform/Config.h"
#include "platform/KvAdsManager.h"
#include "platform/KvUtils.h"
#include "platform/Kvlog.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

KvGame* KvGame::m_sIntance = nullptr;

void KvGame::resetForTests() {
    delete m_sIntance;
    m_sIntance = nullptr;
}

KvGame* KvGame::getInstance() {
    if (!m_sIntance) m_sIntance = new KvGame();
    return m_sIntance;
}

// Logging is switched when the instance is first built; lines logged before that follow Kvlog's
// earlier setting.
KvGame::KvGame() { Kvlog::setEnabled(Config::SHOW_LOG); }

KvGame::~KvGame() = default;

void KvGame::requestData() {}

void KvGame::onHttpRequestCompleted(engine::network::HttpClient* /*client*/, engine::network::HttpResponse* response) {
    if (!response) {
        // No stored document is replayed in this case; only the code is set.
        responseCode = NO_RESPONSE;
        return;
    }
    engine::network::HttpRequest* request = response->getHttpRequest();
    const std::string tag = request ? request->getTag() : std::string();
    if (!tag.empty()) Kvlog::i("%s completed", tag.c_str());

    // Set before the success check, so a failed request leaves its code here too.
    responseCode = static_cast<int>(response->getResponseCode());
    Kvlog::i("response code: %ld", response->getResponseCode());

    if (!response->isSucceed()) {
        Kvlog::e("response failed error buffer: %s", response->getErrorBuffer().c_str());
        // Replay the last document that arrived.
        const std::string cached = engine::SettingsStore::getInstance()->getStringForKey(CACHE_KEY, "");
        // Runs whatever the request's tag was. If the unpacked text is not a JSON object,
        // handleData returns false and the options stay as they are.
        handleData(KvUtils::getInstance()->deCompress(cached));
        return;
    }

    const std::string body = response->getResponseDataString();
    // Bodies of other requests are logged as completed but not applied.
    if (tag == REQUEST_TAG) handleData(body);
    if (request && request->referenceCount() != 2) {
        Kvlog::i("request ref count not 2, is %d", static_cast<int>(request->referenceCount()));
    }
}

bool KvGame::handleData(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError() || !document.IsObject()) return false;

    Kvlog::i("Http Test, dump data: %s", text.c_str());
    // Gets the whole text, and before the options below, so isUseAdmob from customjson has the
    // last word on useAdmob.
    KvAdsManager::getInstance()->handleAppData(text);

    auto custom = document.FindMember("customjson");
    if (custom != document.MemberEnd() && custom->value.IsObject()) {
        const rapidjson::Value& options = custom->value;
        // Each key applies only with the right type; the others still apply.
        auto readBool = [&options](const char* key, bool& field) {
            auto it = options.FindMember(key);
            if (it != options.MemberEnd() && it->value.IsBool()) {
                field = it->value.GetBool();
                return true;
            }
            return false;
        };
        readBool("isRewardReview", isRewardReview);
        readBool("isAppflyer", isAppflyer);
        readBool("isRewardMoreGame", isRewardMoreGame);
        // The return value tells a key that was read from one that was missing or of the wrong
        // type; without it, an absent key would overwrite the manager's setting with the old
        // field.
        if (readBool("isUseAdmob", isUseAdmob)) KvAdsManager::getInstance()->useAdmob = isUseAdmob;
        readBool("isRewardMoreGameNative", isRewardMoreGameNative);
        auto count = options.FindMember("numberShowInters");
        // IsInt accepts 3 but not 3.0 or "3"; those leave the count unchanged.
        if (count != options.MemberEnd() && count->value.IsInt()) numberShowInters = count->value.GetInt();

        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        // Writes the object back as compact JSON, so customJson may differ from the received text
        // in its spacing. Without a customjson object it keeps its earlier value.
        options.Accept(writer);
        customJson.assign(buffer.GetString(), buffer.GetSize());
    }

    // The full text is stored, so a replay takes the same path as a fresh answer. compress must
    // stay the counterpart of the deCompress call above.
    engine::SettingsStore::getInstance()->setStringForKey(CACHE_KEY, KvUtils::getInstance()->compress(text));
    return true;
}
