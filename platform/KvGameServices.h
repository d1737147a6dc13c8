#pragma once
// Game services through the Java host: leaderboards, achievements and sign-in with a
// Google, Game Center or Apple account. Each sign-in answers later with a bridge
// message that runs a one-shot handler (group "KvGameServices") and then the
// caller's callback.

#include "engine/base/Value.h"

#include <functional>
#include <string>

namespace engine {
class Node;
}

class KvGameServices {
public:
    using SignInCallback = std::function<void(bool completed, const std::string& id)>;

    static constexpr const char* GROUP = "KvGameServices";
    // Settings-store key of the kept Apple account id.
    static constexpr const char* APPLE_ID_KEY = "ioatofdhskbxc";

    static KvGameServices* getInstance();
    virtual ~KvGameServices();

    void connect();
    // Scores below 1 are not sent.
    void submitScore(const char* leaderBoardName, int score);
    void unlockAchievement(const char* achievementName);
    void showLeaderBoardIntent(const char* leaderBoardName);
    void showAchievementIntent();

    void loginGooglePlus(SignInCallback callback);
    void loginGameCenter(SignInCallback callback);
    // Always asks the host: a kept account id is no proof of a sign-in.
    void loginApple(SignInCallback callback);
    void setAppleAccountId(const std::string& id);

    // Answer handlers.
    void loginGooglePlusCallback(engine::Node* node, const engine::Value& value);
    void loginGameCenterCallback(engine::Node* node, const engine::Value& value);
    void loginAppleCallback(engine::Node* node, const engine::Value& value);

    std::string googleId;
    SignInCallback googleLoginCallback;
    std::string gameCenterId;
    SignInCallback gameCenterLoginCallback;
    SignInCallback appleLoginCallback;
    std::string appleId;

    // Drops the instance; the next getInstance builds a fresh one (tests).
    static void resetForTests();

private:
    KvGameServices();
    using Handler = void (KvGameServices::*)(engine::Node*, const engine::Value&);
    // Registers the answer's handler, stores the callback in its field, then sends.
    void requestSignIn(const char* answer, Handler handler, SignInCallback& field, SignInCallback callback,
                       const char* request);
    void handleAnswer(const char* answer, const engine::Value& value, std::string& idField,
                      const SignInCallback& callback);
    static KvGameServices* m_sIntance;
};
