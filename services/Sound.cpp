/*
 * Turns sound keys into file paths and plays them through the audio engine, with separate switches
 * and volumes for effects and music. PreloadSound fills the key table, which both play methods
 * consult through pathFor. Music ids are remembered in musicIds_, so that stopping, pausing,
 * resuming and volume changes reach the tracks already started. The switches are read from the
 * settings once, in the constructor, and written back at each toggle.
 */
#include "services/Sound.h"

#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "services/Kit.h"

#include <rapidjson/document.h>

namespace {
// Names under which the settings are stored; with a changed name the saved choice is no longer
// found.
const char* const kSoundOn = "mlksgghdfds";
const char* const kMusicOn = "jkhjkh2456j";
const char* const kEffectVolumeOn = "jkhjkh2456j33333";
const char* const kMusicVolumeOn = "jkhjkh2456j2222";

// Lives outside the instance because the static pathForKey reads it without creating a Sound.
std::map<std::string, std::string> _datSound;
Sound* instance = nullptr;
} // namespace

Sound* Sound::share() {
    if (!instance) instance = new Sound();
    return instance;
}

void Sound::resetForTests() {
    if (instance) instance->release();
    instance = nullptr;
    _datSound.clear();
}

Sound::Sound() {
    // The volumes start at 0.5 in each run; only the two switches below are restored.
    setSoundVolume(0.5f);
    setMusicVolume(0.5f);
    soundOn_ = Kit::loadBool(kSoundOn, true);
    musicOn_ = Kit::loadBool(kMusicOn, true);
}

std::string Sound::pathForKey(const std::string& key) {
    auto it = _datSound.find(key);
    return it == _datSound.end() ? std::string() : it->second;
}

const std::string& Sound::pathFor(const std::string& key) {
    auto it = _datSound.find(key);
    // An unknown key is entered as its own path, so from then on pathForKey answers the key itself
    // instead of "".
    if (it == _datSound.end()) it = _datSound.emplace(key, key).first;
    return it->second;
}

void Sound::PreloadSound(const std::string& path) {
    // The old table goes first: after an unreadable file it is empty and keys are played as paths.
    _datSound.clear();
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return;
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        if (!it->value.IsString()) continue;
        const std::string name = it->name.GetString();
        const std::string file = it->value.GetString();
        if (!name.empty() && !file.empty()) _datSound[name] = file;
    }
}

int Sound::PlaySoundEffect(const std::string& key, bool loop) {
    const std::string path = pathFor(key);
    if (!soundOn_) return -1;
    return engine::AudioEngine::play2d(path, loop, effectVolume_);
}

void Sound::PlayMusicF(const std::string& key, bool loop) {
    const std::string path = pathFor(key);
    auto current = musicByKey_.find(key);
    // Asking again for the track that is playing lets it run on; a paused or ended one is started
    // anew.
    if (current != musicByKey_.end() &&
        engine::AudioEngine::getState(current->second) == engine::AudioState::PLAYING) {
        return;
    }
    // Comes before the switch check, so the earlier track ends even when music is off and no new
    // one starts.
    StopMusic();
    if (!musicOn_) return;
    const int id = engine::AudioEngine::play2d(path, loop, musicVolume_);
    musicIds_.push_back(id);
    musicByKey_[key] = id;
}

void Sound::StopMusic() {
    for (int id : musicIds_) engine::AudioEngine::stop(id);
}

void Sound::MusicOnOff() {
    if (musicOn_) {
        musicOn_ = false;
        Kit::saveBool(kMusicOn, false);
        pauseMusic();
    } else {
        // Only tracks started earlier are resumed; one requested while music was off was never
        // recorded and does not start here.
        resumeMusic();
        musicOn_ = true;
        Kit::saveBool(kMusicOn, true);
    }
}

// Effects already running go on; the switch is looked at when an effect starts.
void Sound::SoundOnOff() {
    soundOn_ = !soundOn_;
    Kit::saveBool(kSoundOn, soundOn_);
}

void Sound::setSoundVolume(float volume) {
    effectVolume_ = volume;
    // Only whether the volume is non-zero is saved: 0.3 stores true, 0 stores false, and the level
    // itself is lost at exit.
    Kit::saveBool(kEffectVolumeOn, volume != 0.f);
    for (int id : effectIds_) engine::AudioEngine::setVolume(id, volume);
}

void Sound::setMusicVolume(float volume) {
    musicVolume_ = volume;
    Kit::saveBool(kMusicVolumeOn, volume != 0.f);
    for (int id : musicIds_) engine::AudioEngine::setVolume(id, volume);
}

void Sound::pauseMusic() {
    for (int id : musicIds_) engine::AudioEngine::pause(id);
}

void Sound::resumeMusic() {
    for (int id : musicIds_) engine::AudioEngine::resume(id);
}

void Sound::StopSoundEffect(int id) { engine::AudioEngine::stop(id); }

// Stops everything the audio engine plays, music from PlayMusicF included.
void Sound::stopAllSoundEffect() { engine::AudioEngine::stopAll(); }
