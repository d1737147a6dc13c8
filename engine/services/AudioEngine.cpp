/*
 * Tracks sounds by id in one process-wide registry and forwards playback commands to the installed
 * backend, or to a recorder when none is installed. play2d adds an entry; stopping or finishing
 * removes it, and later queries get the answers for an unknown id. Finish reports travel
 * separately: notifyFinished queues the id under its own lock, and processFinished later drains
 * the queue, removes the entries and runs their callbacks. When both locks are held, the registry
 * lock was taken first.
 */
#include "engine/services/AudioEngine.h"

#include <map>
#include <mutex>

namespace engine {

// --- recorder -------------------------------------------------------------------

bool AudioRecorder::play(int id, const std::string& path, bool loop, float volume) {
    // Recorded before the failure check, so playedPaths() also lists paths whose play() answered
    // false.
    calls_.push_back({"play", id, path, loop, volume});
    return failing_.count(path) == 0;
}

void AudioRecorder::stop(int id) { calls_.push_back({"stop", id, {}, false, 0}); }
void AudioRecorder::pause(int id) { calls_.push_back({"pause", id, {}, false, 0}); }
void AudioRecorder::resume(int id) { calls_.push_back({"resume", id, {}, false, 0}); }
void AudioRecorder::setVolume(int id, float volume) { calls_.push_back({"setVolume", id, {}, false, volume}); }

std::vector<std::string> AudioRecorder::playedPaths() const {
    std::vector<std::string> out;
    for (const Call& c : calls_) {
        if (c.op == "play") out.push_back(c.path);
    }
    return out;
}

// --- engine ---------------------------------------------------------------------

namespace {

// The engine's view of one live sound. Entries are only ever PLAYING or PAUSED; ERROR is the
// answer for a missing entry and is not stored.
struct Sound {
    std::string path;
    bool loop = false;
    float volume = 1.0f;
    AudioState state = AudioState::PLAYING;
    std::function<void(int, const std::string&)> onFinish;
};

struct AudioRegistry {
    // Recursive because setBackend() and reset() hold it while calling stopAll(), which locks it
    // again.
    std::recursive_mutex mutex;
    int nextId = 0;
    std::map<int, Sound> sounds;  // playing or paused only
    AudioRecorder recorder;
    std::unique_ptr<AudioBackend> installed;  // nullptr: the recorder

    // Ids reported finished, not yet retired. Own lock, never held while calling out.
    std::mutex finishedMutex;
    std::vector<int> finished;

    AudioBackend& backend() { return installed ? *installed : static_cast<AudioBackend&>(recorder); }
};

AudioRegistry& audio() {
    static AudioRegistry state;
    return state;
}

float clampVolume(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

} // namespace

int AudioEngine::play2d(const std::string& path, bool loop, float volume) {
    processFinished();
    if (path.empty()) return INVALID_AUDIO_ID;
    AudioRegistry& a = audio();
    std::lock_guard<std::recursive_mutex> lock(a.mutex);
    const int id = a.nextId++;  // consumed even on failure: an id is never handed out twice
    volume = clampVolume(volume);
    if (!a.backend().play(id, path, loop, volume)) return INVALID_AUDIO_ID;
    Sound sound;
    sound.path = path;
    sound.loop = loop;
    sound.volume = volume;
    // Stored only once the backend has accepted the sound. An end reported from inside play() is
    // not lost, since notifyFinished() merely queues the id.
    a.sounds[id] = std::move(sound);
    return id;
}

void AudioEngine::stop(int id) {
    processFinished();
    AudioRegistry& a = audio();
    std::lock_guard<std::recursive_mutex> lock(a.mutex);
    // Only known ids reach the backend; a stale or repeated stop does nothing. Erasing the entry
    // also drops its finish callback without running it.
    if (a.sounds.erase(id)) a.backend().stop(id);
}

void AudioEngine::stopAll() {
    processFinished();
    AudioRegistry& a = audio();
    std::lock_guard<std::recursive_mutex> lock(a.mutex);
    std::map<int, Sound> sounds;
    // Empties the registry before the backend is told, so a finish report arriving for these ids
    // finds no entry and runs no callback.
    sounds.swap(a.sounds);
    for (const auto& entry : sounds) a.backend().stop(entry.first);
}

void AudioEngine::pause(int id) {
    processFinished();
    AudioRegistry& a = audio();
    std::lock_guard<std::recursive_mutex> lock(a.mutex);
    auto it = a.sounds.find(id);
    if (it == a.sounds.end() || it->second.state != AudioState::PLAYING) return;
    it->second.state = AudioState::PAUSED;
    a.backend().pause(id);
}

void AudioEngine::pauseAll() {
    // Iterates over a copy of the ids: pause() can run finish callbacks that add or remove sounds,
    // and it ignores ids that have gone.
    for (int id : activeIds()) pause(id);
}

void AudioEngine::resume(int id) {
    processFinished();
    AudioRegistry& a = audio();
    std::lock_guard<std::recursive_mutex> lock(a.mutex);
    auto it = a.sounds.find(id);
    if (it == a.sounds.end() || it->second.state != AudioState::PAUSED) return;
    it->second.state = AudioState::PLAYING;
    a.backend().resume(id);
}

void AudioEngine::resumeAll() {
    for (int id : activeIds()) resume(id);
}

void AudioEngine::setVolume(int id, float volume) {
    processFinished();
    AudioRegistry& a = audio();
    std::lock_guard<std::recursive_mutex> lock(a.mutex);
    auto it = a.sounds.find(id);
    if (it == a.sounds.end()) return;
    it->second.volume = clampVolume(volume);
    a.backend().setVolume(id, it->second.volume);
}

float AudioEngine::getVolume(int id) {
    processFinished();
    AudioRegistry& a = audio();
    std::lock_guard<std::recursive_mutex> lock(a.mutex);
    auto it = a.sounds.find(id);
    return it == a.sounds.end() ? 0.0f : it->second.volume;
}

bool AudioEngine::isLoop(int id) {
    processFinished();
    AudioRegistry& a = audio();
    std::lock_guard<std::recursive_mutex> lock(a.mutex);
    auto it = a.sounds.find(id);
    return it != a.sounds.end() && it->second.loop;
}

AudioState AudioEngine::getState(int id) {
    processFinished();
    AudioRegistry& a = audio();
    std::lock_guard<std::recursive_mutex> lock(a.mutex);
    auto it = a.sounds.find(id);
    return it == a.sounds.end() ? AudioState::ERROR : it->second.state;
}

std::vector<int> AudioEngine::activeIds() {
    processFinished();
    AudioRegistry& a = audio();
    std::lock_guard<std::recursive_mutex> lock(a.mutex);
    std::vector<int> ids;
    for (const auto& entry : a.sounds) ids.push_back(entry.first);
    return ids;
}

void AudioEngine::notifyFinished(int id) {
    AudioRegistry& a = audio();
    std::lock_guard<std::mutex> lock(a.finishedMutex);
    a.finished.push_back(id);
}

void AudioEngine::processFinished() {
    AudioRegistry& a = audio();
    std::vector<int> ids;
    {
        std::lock_guard<std::mutex> lock(a.finishedMutex);
        if (a.finished.empty()) return;
        // Takes the whole batch and frees the queue lock at once, so a reporting audio thread
        // hardly waits. Reports made during the callbacks go to a later round.
        ids.swap(a.finished);
    }
    // Callbacks are gathered first and run after the loop, since one that starts or stops sounds
    // would change the map in mid-loop. With ids {3, 3}, the first 3 moves its callback out and
    // erases the entry; the second finds nothing, so the callback runs once.
    std::vector<std::pair<std::function<void(int, const std::string&)>, std::pair<int, std::string>>> callbacks;
    {
        std::lock_guard<std::recursive_mutex> lock(a.mutex);
        for (int id : ids) {
            auto it = a.sounds.find(id);
            if (it == a.sounds.end()) continue;  // stopped meanwhile, or reported twice
            if (it->second.onFinish) callbacks.push_back({std::move(it->second.onFinish), {id, it->second.path}});
            a.sounds.erase(it);
        }
    }
    for (auto& c : callbacks) c.first(c.second.first, c.second.second);
}

void AudioEngine::setFinishCallback(int id, std::function<void(int, const std::string&)> callback) {
    processFinished();
    AudioRegistry& a = audio();
    std::lock_guard<std::recursive_mutex> lock(a.mutex);
    auto it = a.sounds.find(id);
    // The callback is dropped when the id is unknown or was retired by the processFinished()
    // above.
    if (it != a.sounds.end()) it->second.onFinish = std::move(callback);
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    AudioRegistry& a = audio();
    std::lock_guard<std::recursive_mutex> lock(a.mutex);
    // The stops must go to the old backend, so this precedes the assignment, which destroys it.
    stopAll();
    a.installed = std::move(backend);
}

AudioRecorder& AudioEngine::recorder() { return audio().recorder; }

void AudioEngine::reset() {
    AudioRegistry& a = audio();
    std::lock_guard<std::recursive_mutex> lock(a.mutex);
    stopAll();
    a.installed.reset();
    // Replaced after stopAll(), so stop calls just recorded vanish too, along with the paths set
    // to fail.
    a.recorder = AudioRecorder();
    std::lock_guard<std::mutex> finishedLock(a.finishedMutex);
    a.finished.clear();
}

} // namespace engine
