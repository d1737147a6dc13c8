#pragma once
// Sound playback by id. Ids are never reused (the game stops stale ids). A paused
// sound is PAUSED, not PLAYING; a stopped, finished or unknown id is ERROR.
//
// The actual output goes through a backend: headless the default backend only
// records the calls (AudioEngine::recorder()); the desktop installs an SDL_mixer one.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

enum class AudioState { ERROR = -1, INITIALIZING, PLAYING, PAUSED };

// What a platform's sound output must offer. Calls come from the engine thread.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts the file under `id`; false when it cannot be played.
    virtual bool play(int id, const std::string& path, bool loop, float volume) = 0;
    virtual void stop(int id) = 0;
    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
    virtual void setVolume(int id, float volume) = 0;
};

// The headless backend: records every call in order.
class AudioRecorder : public AudioBackend {
public:
    struct Call {
        std::string op;  // "play", "stop", "pause", "resume", "setVolume"
        int id = -1;
        std::string path;  // play only
        bool loop = false;  // play only
        float volume = 0;  // play and setVolume
    };

    bool play(int id, const std::string& path, bool loop, float volume) override;
    void stop(int id) override;
    void pause(int id) override;
    void resume(int id) override;
    void setVolume(int id, float volume) override;

    const std::vector<Call>& calls() const { return calls_; }
    // Paths played so far, in order.
    std::vector<std::string> playedPaths() const;
    void clear() { calls_.clear(); }
    // Makes play() of this path fail (answer -1), as for a damaged or missing file.
    void failPath(const std::string& path) { failing_.insert(path); }

private:
    std::vector<Call> calls_;
    std::set<std::string> failing_;
};

class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;

    // Id of the new sound, or -1 when the path is empty or the backend cannot play it.
    static int play2d(const std::string& path, bool loop = false, float volume = 1.0f);
    static void stop(int id);
    static void stopAll();
    static void pause(int id);
    static void pauseAll();
    static void resume(int id);
    static void resumeAll();
    static void setVolume(int id, float volume);
    static float getVolume(int id);
    static bool isLoop(int id);
    static AudioState getState(int id);
    // Ids currently playing or paused, ascending.
    static std::vector<int> activeIds();

    // Called by a backend, from any thread (a mixer's callback thread too), when a
    // non-looping sound has ended. Only queues the id: it never waits for the engine
    // thread, so a backend holding its own audio lock cannot deadlock against us.
    static void notifyFinished(int id);
    // Retires the sounds reported finished (their state becomes ERROR) and runs their
    // finish callbacks, on the calling (engine) thread. Every other AudioEngine call
    // does this first; the frame loop may call it once per frame.
    static void processFinished();
    // Called once when the sound with `id` finishes on its own (not when stopped).
    static void setFinishCallback(int id, std::function<void(int id, const std::string& path)> callback);

    // Installs a backend (nullptr: back to the recorder). Stops everything first.
    static void setBackend(std::unique_ptr<AudioBackend> backend);
    // The headless recorder (always exists; receives calls only while it is the backend).
    static AudioRecorder& recorder();

    // Stops everything, clears the recorder, restores it as the backend. Ids keep
    // counting upwards (never reused within a process).
    static void reset();
};

} // namespace engine
