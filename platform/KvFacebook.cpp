/*
 * Sends Facebook requests to the Java host as named messages and takes the answers back through
 * selectors registered with NDKHelper. A request registers its handler, stores the caller's
 * callback in a member and then sends; the handler later removes the registration and runs the
 * callback. There is one callback slot per kind of answer, so a second request of a kind replaces
 * the callback of one still waiting. The login answer also fills the user and friend fields before
 * its callback runs, so the callback can read them. invite and logout send a message and expect no
 * answer here.
 */
#include "platform/KvFacebook.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/JavaCall.h"
#include "platform/JavaClasses.h"
#include "platform/KvAdsValues.h"
#include "platform/Kvlog.h"
#include "platform/NDKHelper.h"

namespace {

// The same constant registers a handler and removes it, so both sides must keep using one name.
// login and loadProfile share this answer, and with it the handler and the callback slots.
const char* const kLoginAnswer = "facebookLoginSuccess";
// Shared by share and shareLink, which also share one callback slot: if both are waiting, the
// later call's callback is the one that is kept.
const char* const kShareAnswer = "facebookShareSuccess";
const char* const kSendRequestAnswer = "facebookSendRequestSuccess";
const char* const kGetAppRequestAnswer = "facebookGetAppRequestSuccess";
const char* const kDeleteRequestAnswer = "facebookDeleteRequestSuccess";

// Null while no scene runs; the requests that use it as target return early in that case.
engine::Node* runningScene() { return engine::Director::getInstance()->getRunningScene(); }

bool isMap(const engine::Value& value) { return value.getType() == engine::Value::Type::MAP; }

} // namespace

KvFacebook* KvFacebook::m_sIntance = nullptr;

void KvFacebook::resetForTests() {
    // The registered lambdas hold a bare pointer to this instance. They must go before the delete,
    // or a late answer would call into freed memory.
    NDKHelper::removeSelectorsInGroup(GROUP);
    delete m_sIntance;
    m_sIntance = nullptr;
}

KvFacebook* KvFacebook::getInstance() {
    if (!m_sIntance) m_sIntance = new KvFacebook();
    return m_sIntance;
}

KvFacebook::KvFacebook() = default;
KvFacebook::~KvFacebook() = default;

void KvFacebook::registerAnswer(const char* answer, Handler handler, engine::Node* target) {
    // The lambda keeps its own copy of the member pointer and calls it on this object, so the
    // instance must outlive the registration. GROUP lets resetForTests remove the registrations of
    // this class together.
    NDKHelper::addSelector(GROUP, answer,
                           [this, handler](engine::Node* node, const engine::Value& value) { (this->*handler)(node, value); },
                           target);
}

// ---- requests ----

void KvFacebook::login(Callback success, Callback failure) {
    // A missing callback is logged but does not stop the request; loginSuccess checks for an empty
    // one before calling.
    if (!success) Kvlog::e("%s", "KvFacebook::login - successFunc is null");
    if (!failure) Kvlog::e("%s", "KvFacebook::login - failFunc is null");
    engine::Node* scene = runningScene();
    // Leaves before anything is registered or stored, so callbacks of an earlier request stay in
    // place and the new ones are dropped without being run.
    if (!scene) return;
    registerAnswer(kLoginAnswer, &KvFacebook::loginSuccess, scene);
    // Registration and callbacks are in place before the message goes out, so an answer that
    // arrives during the send is handled too.
    m_LoginSuccessSelector = std::move(success);
    m_LoginFailSelector = std::move(failure);
    sendMessageWithParams("facebookLogin", engine::Value());
}

// The node is ignored: the answer is registered with the running scene, as in the two-argument
// form.
void KvFacebook::login(engine::Node* /*node*/, Callback success, Callback failure) {
    login(std::move(success), std::move(failure));
}

void KvFacebook::loadProfile(engine::Node* node, Callback success, Callback failure) {
    if (!node) Kvlog::e("%s", "KvFacebook::loadProfile - layer is null");
    if (!success) Kvlog::e("%s", "KvFacebook::loadProfile - successFunc is null");
    if (!failure) Kvlog::e("%s", "KvFacebook::loadProfile - failFunc is null");
    // The answer is registered with the caller's node and not with the running scene, so this form
    // also sends when no scene runs. The host answers it with the login answer, so loginSuccess
    // reads the profile.
    registerAnswer(kLoginAnswer, &KvFacebook::loginSuccess, node);
    m_LoginSuccessSelector = std::move(success);
    m_LoginFailSelector = std::move(failure);
    sendMessageWithParams("facebookLoadProfile", engine::Value());
}

void KvFacebook::loadProfile(Callback success, Callback failure) {
    if (!_node) Kvlog::e("%s", "KvFacebook::loadProfile - _node is null");
    if (!success) Kvlog::e("%s", "KvFacebook::loadProfile - successFunc is null");
    if (!failure) Kvlog::e("%s", "KvFacebook::loadProfile - failFunc is null");
    engine::Node* scene = runningScene();
    if (!scene) return;
    // Same message and answer as the form with a node; what differs is the target, here the
    // running scene.
    registerAnswer(kLoginAnswer, &KvFacebook::loginSuccess, scene);
    m_LoginSuccessSelector = std::move(success);
    m_LoginFailSelector = std::move(failure);
    sendMessageWithParams("facebookLoadProfile", engine::Value());
}

void KvFacebook::share(engine::Node* node, const std::string& imageUrl, Callback callback) {
    if (!node) Kvlog::e("%s", "KvFacebook::share - node is null");
    if (!callback) Kvlog::e("%s", "KvFacebook::share - callback is null");
    // The callback slot is filled between registering and sending, as in login. The target is the
    // caller's node, so no running scene is needed.
    registerAnswer(kShareAnswer, &KvFacebook::shareSuccess, node);
    m_ShareSuccessSelector = std::move(callback);
    engine::ValueMap params;
    params["imageUrl"] = engine::Value(imageUrl);
    sendMessageWithParams("facebookShare", engine::Value(std::move(params)));
}

void KvFacebook::shareLink(engine::Node* node, const std::string& contentUrl, const std::string& contentTitle,
                           const std::string& imageUrl, const std::string& contentDescription, Callback callback) {
    registerAnswer(kShareAnswer, &KvFacebook::shareSuccess, node);
    // Replaces a callback left by share or shareLink that has not been answered yet.
    m_ShareSuccessSelector = std::move(callback);
    engine::ValueMap params;
    params["contentUrl"] = engine::Value(contentUrl);
    params["contentTitle"] = engine::Value(contentTitle);
    params["imageURL"] = engine::Value(imageUrl);
    params["contentDescription"] = engine::Value(contentDescription);
    sendMessageWithParams("facebookShareLink", engine::Value(std::move(params)));
}

void KvFacebook::invite() { sendMessageWithParams("facebookInvite", engine::Value()); }

void KvFacebook::sendRequest(const engine::Value& params, MapCallback callback) {
    // The numbered lines mark progress and do not report errors. A log that stops at 1 means no
    // scene was running; one that stops at 2 means registering did not return.
    Kvlog::e("%s", "KvFacebook - sendRequest 1");
    engine::Node* scene = runningScene();
    if (!scene) return;
    Kvlog::e("%s", "KvFacebook - sendRequest 2");
    registerAnswer(kSendRequestAnswer, &KvFacebook::sendRequestSuccess, scene);
    Kvlog::e("%s", "KvFacebook - sendRequest 3");
    // Stored before sending: a host that answers during the send finds this callback.
    m_SendRequestSelector = std::move(callback);
    sendMessageWithParams("facebookSendRequest", params);
    Kvlog::e("%s", "KvFacebook - sendRequest 4");
}

// The node is ignored and the running scene is the target, so this form also does nothing while no
// scene runs.
void KvFacebook::sendRequest(const engine::Value& params, engine::Node* /*node*/, MapCallback callback) {
    sendRequest(params, std::move(callback));
}

// Unlike the sendRequest and deleteRequest forms that take a node, this one really uses it as the
// target. Its steps 1 to 4 and the handler's 5 to 11 form one numbered sequence in the log; if the
// host answers during the send, 5 to 11 appear between 2 and 3.
void KvFacebook::getAppRequest(engine::Node* layer, MapCallback callback) {
    Kvlog::e("%s", "getAppRequest 1");
    registerAnswer(kGetAppRequestAnswer, &KvFacebook::getAppRequestSuccess, layer);
    Kvlog::e("%s", "getAppRequest 2");
    m_GetAppRequestSelector = std::move(callback);  // before sending, as above
    sendMessageWithParams("facebookGetAppRequest", engine::Value());
    Kvlog::e("%s", "getAppRequest 3");
    Kvlog::e("%s", "getAppRequest 4");
}

// Takes the running scene as target and writes no numbered steps, so with this form the log begins
// at 5, when the answer arrives.
void KvFacebook::getAppRequest(MapCallback callback) {
    engine::Node* scene = runningScene();
    if (!scene) return;
    registerAnswer(kGetAppRequestAnswer, &KvFacebook::getAppRequestSuccess, scene);
    m_GetAppRequestSelector = std::move(callback);
    sendMessageWithParams("facebookGetAppRequest", engine::Value());
}

void KvFacebook::deleteRequest(const std::string& requestId, const std::string& data, MapCallback callback) {
    engine::Node* scene = runningScene();
    if (!scene) return;
    registerAnswer(kDeleteRequestAnswer, &KvFacebook::deleteRequestSuccess, scene);
    // Stored after the scene check, so a call without a scene leaves the callback of an earlier
    // request untouched.
    m_DeleteRequestSelector = std::move(callback);
    engine::ValueMap params;
    params["id"] = engine::Value(requestId);
    params["data"] = engine::Value(data);
    sendMessageWithParams("facebookDeleteRequest", engine::Value(std::move(params)));
}

// The layer is ignored; the running scene receives the answer.
void KvFacebook::deleteRequest(const std::string& requestId, const std::string& data, engine::Node* /*layer*/,
                               MapCallback callback) {
    deleteRequest(requestId, data, std::move(callback));
}

void KvFacebook::logout() { sendMessageWithParams("facebookLogout", engine::Value()); }

bool KvFacebook::isLoggedIn() {
    engine::Value answer;
    // "()Z" is the JNI signature of a method without arguments that returns a boolean, and 'Z'
    // names that same return type. The two must agree.
    if (!engine::JavaCall::call(javaclass::kFacebook, "isLoggedIn", "()Z", engine::ValueVector(), 'Z', answer)) {
        return loggedIn;
    }
    return answer.asBool();
}

// operator[] is what enters an unknown id, so this lookup can change the map and the method cannot
// be const.
std::string KvFacebook::getFriendNameById(const std::string& friendId) { return friendNames[friendId]; }

void KvFacebook::setFbIdAndName(const std::string& /*id*/, const std::string& /*name*/) {}

void KvFacebook::addFbFriendList(const std::string& /*list*/) {}

// ---- answers ----
// Each handler takes its callback out and removes its registration before running
// it, so a callback may at once make the next request of its kind.

void KvFacebook::readLoginAnswer(const engine::ValueMap& params) {
    Kvlog::d("%s", " KvFacebook::loginSuccess - before cast userProfile");
    const engine::Value& profileValue = kvads::member(params, "userProfile");
    // Without a profile the friend list is not read either, and the fields keep the values of an
    // earlier answer. loginSuccess still runs the callback.
    if (profileValue.isNull()) {
        Kvlog::i("%s", " KvFacebook::loginSuccess - valueMap[userProfile].isNull()");
        return;
    }
    const engine::ValueMap& profile = profileValue.asValueMap();
    Kvlog::d("%s", " KvFacebook::loginSuccess - before cast friendList");
    const engine::ValueVector& friends = kvads::member(params, "friendList").asValueVector();
    Kvlog::d("%s", " KvFacebook::loginSuccess - before cast userId");
    userId = kvads::readString(profile, "userId");
    Kvlog::d("%s", " KvFacebook::loginSuccess - before cast fullName");
    fullName = kvads::readString(profile, "fullName");
    // The list is added to what earlier answers left. If two answers both name friend "7",
    // friendIds holds "7" twice, while friendNames has one entry with the later name.
    for (const engine::Value& entry : friends) {
        const engine::ValueMap& friendMap = entry.asValueMap();
        const std::string id = kvads::readString(friendMap, "id");
        friendIds.push_back(id);  // repeated ids are kept
        friendNames[id] = kvads::readString(friendMap, "name");
    }
}

void KvFacebook::loginSuccess(engine::Node* /*node*/, const engine::Value& value) {
    // Read before the callback runs, so the callback finds userId, fullName and the friends
    // already updated. An answer that is not a map skips this step.
    if (isMap(value)) readLoginAnswer(value.asValueMap());
    Callback callback = std::move(m_LoginSuccessSelector);
    // A moved-from std::function is valid but its content is unspecified, so the slot is emptied
    // explicitly. After that, a callback stored by a nested request cannot be wiped out by this
    // handler.
    m_LoginSuccessSelector = nullptr;
    NDKHelper::removeSelectorInGroup(GROUP, kLoginAnswer);
    // Runs whatever the parameters held.
    if (callback) {
        callback();
    } else {
        Kvlog::d("%s", " KvFacebook::loginSuccess - m_LoginSuccessSelector = null");
    }
}

// The answer's value is ignored: its arrival alone counts as success.
void KvFacebook::shareSuccess(engine::Node* /*node*/, const engine::Value& /*value*/) {
    Callback callback = std::move(m_ShareSuccessSelector);
    m_ShareSuccessSelector = nullptr;
    NDKHelper::removeSelectorInGroup(GROUP, kShareAnswer);
    if (callback) {
        Kvlog::d("%s", "KvFacebook::shareSuccess - sucesss");
        callback();
    } else {
        Kvlog::d("%s", "KvFacebook::shareSuccess - m_ShareSuccessSelector = null");
    }
}

void KvFacebook::sendRequestSuccess(engine::Node* /*node*/, const engine::Value& value) {
    // Comes before the type check, so an answer that is not a map uses up the registration as
    // well.
    NDKHelper::removeSelectorInGroup(GROUP, kSendRequestAnswer);
    if (!isMap(value)) return;  // the callback stays for a later request's answer
    MapCallback callback = std::move(m_SendRequestSelector);
    m_SendRequestSelector = nullptr;
    // The map is passed by reference from the answer, so a callback that needs it later must copy
    // it.
    if (callback) callback(value.asValueMap());
}

void KvFacebook::getAppRequestSuccess(engine::Node* /*node*/, const engine::Value& value) {
    Kvlog::e("%s", "getAppRequest 5");
    MapCallback callback = std::move(m_GetAppRequestSelector);  // emptied in every case
    m_GetAppRequestSelector = nullptr;
    NDKHelper::removeSelectorInGroup(GROUP, kGetAppRequestAnswer);
    // The numbers show which way an answer went. 5 then 11 means it was not a map; 5, 6, 7, 10, 11
    // means a map arrived but no callback was stored; 8 without 9 means the callback did not
    // return.
    if (isMap(value)) {
        Kvlog::e("%s", "getAppRequest 6");
        // The callback works on this local copy, which lives until the handler ends and does not
        // depend on the answer's value.
        const engine::ValueMap copy = value.asValueMap();
        Kvlog::e("%s", "getAppRequest 7");
        if (callback) {
            Kvlog::e("%s", "getAppRequest 8");
            callback(copy);
            Kvlog::e("%s", "getAppRequest 9");
        }
        Kvlog::e("%s", "getAppRequest 10");
    }
    Kvlog::e("%s", "getAppRequest 11");
}

void KvFacebook::deleteRequestSuccess(engine::Node* /*node*/, const engine::Value& value) {
    NDKHelper::removeSelectorInGroup(GROUP, kDeleteRequestAnswer);
    // In contrast to getAppRequestSuccess, which empties its slot in every case, the slot here is
    // emptied only for a map.
    if (!isMap(value)) return;  // the callback stays
    MapCallback callback = std::move(m_DeleteRequestSelector);
    m_DeleteRequestSelector = nullptr;
    if (callback) callback(value.asValueMap());
}
