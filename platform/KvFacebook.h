#pragma once
// The Facebook connection through the Java host: log in and load the profile and
// friend list, share an image or a link, invite, send / read / delete game requests,
// log out. Requests register a one-shot answer handler (group "KvFacebook") and keep
// the caller's callback until the answer arrives. Requests that register with the
// running scene as target do nothing at all while no scene runs.

#include "engine/base/Value.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Node;
}

class KvFacebook {
public:
    using Callback = std::function<void()>;
    using MapCallback = std::function<void(const engine::ValueMap&)>;

    static constexpr const char* GROUP = "KvFacebook";

    static KvFacebook* getInstance();
    virtual ~KvFacebook();

    void login(Callback success, Callback failure);
    void login(engine::Node* node, Callback success, Callback failure);
    void loadProfile(engine::Node* node, Callback success, Callback failure);
    void loadProfile(Callback success, Callback failure);
    void share(engine::Node* node, const std::string& imageUrl, Callback callback);
    void shareLink(engine::Node* node, const std::string& contentUrl, const std::string& contentTitle,
                   const std::string& imageUrl, const std::string& contentDescription, Callback callback);
    void invite();
    void sendRequest(const engine::Value& params, MapCallback callback);
    void sendRequest(const engine::Value& params, engine::Node* node, MapCallback callback);
    void getAppRequest(engine::Node* layer, MapCallback callback);
    void getAppRequest(MapCallback callback);
    void deleteRequest(const std::string& requestId, const std::string& data, MapCallback callback);
    void deleteRequest(const std::string& requestId, const std::string& data, engine::Node* layer,
                       MapCallback callback);
    void logout();
    // Asks the host; without its method, the loggedIn field.
    bool isLoggedIn();
    // An unknown id is entered with an empty name.
    std::string getFriendNameById(const std::string& friendId);
    void setFbIdAndName(const std::string& id, const std::string& name);
    void addFbFriendList(const std::string& list);

    // Answer handlers.
    void loginSuccess(engine::Node* node, const engine::Value& value);
    void shareSuccess(engine::Node* node, const engine::Value& value);
    void sendRequestSuccess(engine::Node* node, const engine::Value& value);
    void getAppRequestSuccess(engine::Node* node, const engine::Value& value);
    void deleteRequestSuccess(engine::Node* node, const engine::Value& value);

    bool loggedIn = false;
    engine::Node* _node = nullptr;  // not owned; nothing sets it
    std::vector<std::string> friendIds;
    std::map<std::string, std::string> friendNames;
    Callback m_LoginSuccessSelector;
    Callback m_LoginFailSelector;  // kept, never run: only the success answer exists
    Callback m_ShareSuccessSelector;
    MapCallback m_SendRequestSelector;
    MapCallback m_GetAppRequestSelector;
    MapCallback m_DeleteRequestSelector;
    std::string userId;
    std::string fullName;

    // Drops the instance; the next getInstance builds a fresh one (tests).
    static void resetForTests();

private:
    KvFacebook();
    using Handler = void (KvFacebook::*)(engine::Node*, const engine::Value&);
    void registerAnswer(const char* answer, Handler handler, engine::Node* target);
    void readLoginAnswer(const engine::ValueMap& params);
    static KvFacebook* m_sIntance;
};
