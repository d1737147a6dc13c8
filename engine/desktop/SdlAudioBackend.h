#pragma once
// Sound output through SDL_mixer: every sound is a chunk on its own mixer channel
// (music loops too, looping on their channel). A path that is missing is tried with
// the extension ".wav" and then ".ogg" (the game names "sfx/x.mp3"; the generated
// assets are WAV files of the same stem).
//
// install() opens the audio device and makes this the AudioEngine's backend; with no
// device it answers false and the engine keeps its silent recorder.

#include "engine/services/AudioEngine.h"

#include <map>
#include <mutex>
#include <set>
#include <string>

struct Mix_Chunk;

namespace engine {
namespace desktop {

class SdlAudioBackend : public AudioBackend {
public:
    static bool install();

    SdlAudioBackend();
    ~SdlAudioBackend() override;

    bool play(int id, const std::string& path, bool loop, float volume) override;
    void stop(int id) override;
    void pause(int id) override;
    void resume(int id) override;
    void setVolume(int id, float volume) override;

    // The file that will be played for a path ("" when none exists).
    static std::string resolve(const std::string& path);

private:
    static void channelFinished(int channel);
    Mix_Chunk* chunk(const std::string& fullPath);
    int channelOf(int id) const;

    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> missing_;  // paths without a file, logged once
    std::map<int, int> channelById_;
    mutable std::mutex mutex_;
};

} // namespace desktop
} // namespace engine
