#pragma once
// The phone's Java host, simulated for the desktop programs: registered in the engine's
// host registry, it answers the library's calls as a phone without accounts would.
//
// - Rewarded videos are ready (again a short while after each one); showing one covers the
//   screen with a "simulated ad" overlay for a few seconds, then reports it watched to the
//   end ("showRewardAdComplete", a reward of 1).
// - Interstitials are always ready; showing one covers the screen briefly, then reports it
//   dismissed ("interstitialDidDismissScreenComplete").
// - Remote settings report themselves loaded and answer the remote service's defaults
//   (false, 0, ""), so the game's own defaults apply.
// - Sign-ins and the social network answer "not available" (a failed sign-in, nobody
//   logged in); the store page, rating, notifications and banners are logged.
//
// With `autoAnswer` off (the play tool), nothing is answered on its own: videos are ready
// at once and a script delivers the host's messages itself.

#include "engine/base/Value.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace host {

class SimulatedHost {
public:
    struct Options {
        bool autoAnswer = true;
        float rewardAdSeconds = 3.0f;
        float interstitialSeconds = 1.5f;
        // A video becomes ready this long after the game asks for one.
        float rewardReadySeconds = 1.0f;
        // Remote numbers set for this run (say "default_life" 5); every other key answers 0.
        std::map<std::string, double> remoteNumbers;
        // Where the host's log lines go (default: the engine's log).
        std::function<void(const std::string&)> log;
    };
    // The node name of the overlay that shows while a simulated ad plays.
    static constexpr const char* kOverlayName = "SimulatedAd";

    SimulatedHost();
    explicit SimulatedHost(Options options);
    ~SimulatedHost();
    SimulatedHost(const SimulatedHost&) = delete;
    SimulatedHost& operator=(const SimulatedHost&) = delete;

    // Registers every method; uninstall() (and the destructor) remove them again.
    void install();
    void uninstall();

    bool rewardAdReady() const { return rewardReady_; }
    bool adShowing() const { return overlay_ != nullptr; }
    // The bridge messages the game sent, by name, in order.
    const std::vector<std::string>& messagesReceived() const { return received_; }

    // Delivers a host message to the game now, as the host's native call does
    // (`params` a JSON text, or empty for none). False when `params` is not JSON.
    static bool deliver(const std::string& name, const std::string& paramsJson);

private:
    void onMessage(const std::string& json);
    void handle(const std::string& name, const engine::Value& params);
    void playAd(const std::string& title, float seconds, std::function<void()> finished);
    void removeOverlay();
    void followRunningScene();
    void after(float seconds, const std::string& key, std::function<void()> work);
    void say(const std::string& line) const;
    // Registers one method in the host registry and keeps it for uninstall().
    void answer(const char* classPath, const char* name, const char* signature,
                std::function<engine::Value(const engine::ValueVector&)> handler);

    struct Method {
        const char* classPath;
        const char* name;
        const char* signature;
    };

    Options options_;
    bool installed_ = false;
    bool rewardReady_ = true;
    engine::Node* overlay_ = nullptr;  // retained while shown
    std::vector<std::string> received_;
    std::vector<Method> registered_;  // what install() registered
};

} // namespace host
