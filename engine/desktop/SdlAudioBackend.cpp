/*
 * Plays the audio engine's sounds on SDL_mixer channels. play resolves a path, takes the sound
 * from a cache, picks a free channel and records the pairing of id and channel in two maps, one
 * for each direction. The other calls find their channel by id, and the mixer's finished callback
 * goes the opposite way to report the id. Both maps change together under mutex_, since that
 * callback runs on another thread.
 */
#include "engine/desktop/SdlAudioBackend.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <memory>

namespace engine {
namespace desktop {

namespace {
SdlAudioBackend* current = nullptr;  // the installed backend (mixer callbacks need it)
std::map<int, int> idByChannel;      // guarded by the backend's mutex
}

bool SdlAudioBackend::install() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("desktop: no audio device (%s): sound stays silent", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("desktop: cannot open audio (%s): sound stays silent", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(32);
    // From here the backend owns the open device; its destructor closes the mixer and the audio
    // subsystem.
    AudioEngine::setBackend(std::make_unique<SdlAudioBackend>());
    return true;
}

SdlAudioBackend::SdlAudioBackend() {
    current = this;
    Mix_ChannelFinished(&SdlAudioBackend::channelFinished);
}

SdlAudioBackend::~SdlAudioBackend() {
    // The callback is removed first, because halting the channels would otherwise run it during
    // destruction. The sounds are freed only once no channel plays them.
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    current = nullptr;
    for (auto& c : chunks_) Mix_FreeChunk(c.second);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioBackend::resolve(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(path);
    if (!full.empty()) return full;
    // If "click.mp3" is not found, "click.wav" and then "click.ogg" are tried.
    std::size_t dot = path.find_last_of('.');
    std::string stem = dot == std::string::npos ? path : path.substr(0, dot);
    for (const char* ext : {".wav", ".ogg"}) {
        full = files->fullPathForFilename(stem + ext);
        if (!full.empty()) return full;
    }
    return "";
}

Mix_Chunk* SdlAudioBackend::chunk(const std::string& fullPath) {
    auto it = chunks_.find(fullPath);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(fullPath.c_str());
    if (!c) log("desktop: cannot load sound %s: %s", fullPath.c_str(), Mix_GetError());
    chunks_[fullPath] = c;  // a failure is remembered: logged once
    return c;
}

// Gives -1 for an id that is unknown or has finished, which callers treat as nothing to do.
int SdlAudioBackend::channelOf(int id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = channelById_.find(id);
    return it == channelById_.end() ? -1 : it->second;
}

bool SdlAudioBackend::play(int id, const std::string& path, bool loop, float volume) {
    std::string full = resolve(path);
    if (full.empty()) {
        // insert reports true only the first time, so each missing path is logged once.
        if (missing_.insert(path).second) log("desktop: sound %s not found", path.c_str());
        return false;
    }
    Mix_Chunk* c = chunk(full);
    if (!c) return false;
    // The channel is chosen and recorded before the sound starts, so a sound that ends
    // at once on the mixer's thread still finds its id.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0) return false;  // every channel busy
    {
        std::lock_guard<std::mutex> lock(mutex_);
        channelById_[id] = channel;
        idByChannel[channel] = id;
    }
    // The volume is clamped to 0..1 and scaled to the mixer's range of 0 to 128: 0.5 becomes 64.
    Mix_Volume(channel, int(std::lround(std::fmax(0.0f, std::fmin(1.0f, volume)) * MIX_MAX_VOLUME)));
    // A loop count of -1 repeats without end and 0 plays once. On failure both map entries are
    // taken back, so the id does not point to a silent channel.
    if (Mix_PlayChannel(channel, c, loop ? -1 : 0) < 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        channelById_.erase(id);
        idByChannel.erase(channel);
        return false;
    }
    return true;
}

void SdlAudioBackend::stop(int id) {
    int channel = -1;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = channelById_.find(id);
        if (it == channelById_.end()) return;
        channel = it->second;
        channelById_.erase(it);
        idByChannel.erase(channel);  // a stop is no "finished on its own"
    }
    // Halting runs channelFinished, which locks the same mutex, so the lock must be released by
    // now.
    Mix_HaltChannel(channel);
}

void SdlAudioBackend::pause(int id) {
    int channel = channelOf(id);
    if (channel >= 0) Mix_Pause(channel);
}

void SdlAudioBackend::resume(int id) {
    int channel = channelOf(id);
    if (channel >= 0) Mix_Resume(channel);
}

void SdlAudioBackend::setVolume(int id, float volume) {
    int channel = channelOf(id);
    if (channel >= 0)
        Mix_Volume(channel, int(std::lround(std::fmax(0.0f, std::fmin(1.0f, volume)) * MIX_MAX_VOLUME)));
}

void SdlAudioBackend::channelFinished(int channel) {
    // Runs on the mixer's thread.
    if (!current) return;
    int id = -1;
    {
        std::lock_guard<std::mutex> lock(current->mutex_);
        auto it = idByChannel.find(channel);
        // No entry means stop() has already removed the sound, and nothing is reported.
        if (it == idByChannel.end()) return;
        id = it->second;
        idByChannel.erase(it);
        current->channelById_.erase(id);
    }
    // The notice is sent after the lock is released, so a call from there back into this backend
    // does not deadlock.
    AudioEngine::notifyFinished(id);
}

} // namespace desktop
} // namespace engine
