/*
 * Turns game-service calls into named messages for the Java host and routes the sign-in answers
 * back to the caller. Scores, achievements and leaderboards are sent and forgotten. The three
 * sign-ins share one path: requestSignIn registers a handler, stores the callback and sends; the
 * handler later passes the answer to handleAnswer with the id and callback fields of its own kind.
 * Those fields live on the singleton, so each kind of sign-in has room for one callback at a time.
 */
#include "platform/KvGameServices.h"

#include "engine/services/SettingsStore.h"
#include "platform/KvAdsValues.h"
#include "platform/Kvlog.h"
#include "platform/NDKHelper.h"

namespace {

// Each name is registered by requestSignIn and removed by handleAnswer; both must use the same
// constant, or the handler would outlive its answer.
const char* const kGoogleAnswer = "loginGooglePlusCallback";
const char* const kGameCenterAnswer = "loginGameCenterCallback";
const char* const kAppleAnswer = "loginAppleCallback";

} // namespace

KvGameServices* KvGameServices::m_sIntance = nullptr;

void KvGameServices::resetForTests() {
    // Must come before the delete: the registered lambdas capture the instance and would be left
    // pointing at freed memory.
    NDKHelper::removeSelectorsInGroup(GROUP);
    delete m_sIntance;
    m_sIntance = nullptr;
}

KvGameServices* KvGameServices::getInstance() {
    if (!m_sIntance) m_sIntance = new KvGameServices();
    return m_sIntance;
}

KvGameServices::KvGameServices() = default;
KvGameServices::~KvGameServices() = default;

void KvGameServices::connect() { sendMessageWithParams("connect", engine::Value()); }

void KvGameServices::submitScore(const char* leaderBoardName, int score) {
    if (score < 1) return;
    engine::ValueMap params;
    params["leaderBoardName"] = engine::Value(leaderBoardName);
    params["score"] = engine::Value(score);
    sendMessageWithParams("submitScore", engine::Value(std::move(params)));
}

void KvGameServices::unlockAchievement(const char* achievementName) {
    engine::ValueMap params;
    params["achievementName"] = engine::Value(achievementName);
    sendMessageWithParams("unlockAchievement", engine::Value(std::move(params)));
}

void KvGameServices::showLeaderBoardIntent(const char* leaderBoardName) {
    engine::ValueMap params;
    params["leaderBoardName"] = engine::Value(leaderBoardName);
    sendMessageWithParams("showLeaderBoard", engine::Value(std::move(params)));
}

void KvGameServices::showAchievementIntent() { sendMessageWithParams("showAchievement", engine::Value()); }

// The handler is a member pointer, so a lambda binds it to this instance for the bridge. The field
// is a reference to one of the callback members: a second request of the same kind overwrites it,
// and an answer then runs the newer callback.
void KvGameServices::requestSignIn(const char* answer, Handler handler, SignInCallback& field,
                                   SignInCallback callback, const char* request) {
    NDKHelper::addSelector(GROUP, answer,
                           [this, handler](engine::Node* node, const engine::Value& value) { (this->*handler)(node, value); },
                           nullptr);
    // Stored before the message goes out, so an answer that arrives during the send finds this
    // callback and not the previous one.
    field = std::move(callback);
    sendMessageWithParams(request, engine::Value());
}

void KvGameServices::loginGooglePlus(SignInCallback callback) {
    requestSignIn(kGoogleAnswer, &KvGameServices::loginGooglePlusCallback, googleLoginCallback, std::move(callback),
                  "loginGooglePlus");
}

void KvGameServices::loginGameCenter(SignInCallback callback) {
    requestSignIn(kGameCenterAnswer, &KvGameServices::loginGameCenterCallback, gameCenterLoginCallback,
                  std::move(callback), "loginGameCenter");
}

void KvGameServices::loginApple(SignInCallback callback) {
    // A kept id lives in plain text in the settings store; only the host can confirm a
    // sign-in, so the request goes out whether or not an id is kept.
    requestSignIn(kAppleAnswer, &KvGameServices::loginAppleCallback, appleLoginCallback, std::move(callback),
                  "loginApple");
}

// Writes the settings store only and leaves the appleId field alone; in turn, a completed Apple
// sign-in sets that field without writing the store.
void KvGameServices::setAppleAccountId(const std::string& id) {
    engine::SettingsStore::getInstance()->setStringForKey(APPLE_ID_KEY, id);
}

void KvGameServices::handleAnswer(const char* answer, const engine::Value& value, std::string& idField,
                                  const SignInCallback& callback) {
    // Unregistered first, so the callback may start the next sign-in of its kind.
    NDKHelper::removeSelectorInGroup(GROUP, answer);
    // An answer that is not a map ends here: the handler is already unregistered and the callback
    // does not run.
    if (value.getType() != engine::Value::Type::MAP) return;
    const engine::ValueMap& params = value.asValueMap();
    const bool completed = kvads::readBool(params, "isComplete");
    const std::string id = kvads::readString(params, "id");
    // A completed answer replaces the id even when the new one is empty. After a success with
    // "a1", a failure carrying "b2" keeps "a1" and reports (false, "a1").
    if (completed) idField = id;
    // A failed sign-in reports the id kept from an earlier success, or "".
    if (callback) {
        // Both arguments refer to members of the singleton. The callback may start another sign-in
        // and so replace its own field while it runs; the local copies keep the function and the
        // id alive until it returns.
        SignInCallback run = callback;
        const std::string reported = idField;
        run(completed, reported);
    }
}

void KvGameServices::loginGooglePlusCallback(engine::Node* /*node*/, const engine::Value& value) {
    if (value.getType() == engine::Value::Type::MAP) Kvlog::i("%s", "loginGooglePlusCallback");
    handleAnswer(kGoogleAnswer, value, googleId, googleLoginCallback);
}

void KvGameServices::loginGameCenterCallback(engine::Node* /*node*/, const engine::Value& value) {
    handleAnswer(kGameCenterAnswer, value, gameCenterId, gameCenterLoginCallback);
}

void KvGameServices::loginAppleCallback(engine::Node* /*node*/, const engine::Value& value) {
    handleAnswer(kAppleAnswer, value, appleId, appleLoginCallback);
}
