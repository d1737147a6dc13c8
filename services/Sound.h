#pragma once
// Sound effects and music by short key ("button_click", "music_menu", ...), mapped to
// files by "data/sound.json"; a key missing from the table is played as a path.
// Effects and music each have a switch kept in the settings store.

#include "engine/base/Ref.h"

#include <map>
#include <string>
#include <vector>

class Sound : public engine::Ref {
public:
    static Sound* share();

    void PreloadSound(const std::string& path);
    int PlaySoundEffect(const std::string& key, bool loop = false);
    void PlayMusicF(const std::string& key, bool loop = true);
    void StopMusic();
    void MusicOnOff();
    void SoundOnOff();
    void setSoundVolume(float volume);
    void setMusicVolume(float volume);
    void pauseMusic();
    void resumeMusic();
    void StopSoundEffect(int id);
    void stopAllSoundEffect();

    bool isSoundOn() const { return soundOn_; }
    bool isMusicOn() const { return musicOn_; }
    const std::vector<int>& musicIds() const { return musicIds_; }
    // The file path the table gives a key ("" when the key is not in it).
    static std::string pathForKey(const std::string& key);
    // Drops the instance and the table (tests).
    static void resetForTests();

private:
    Sound();
    const std::string& pathFor(const std::string& key);

    bool soundOn_ = true;
    bool musicOn_ = true;
    std::vector<int> musicIds_;
    std::vector<int> effectIds_;
    float effectVolume_ = 0.5f;
    float musicVolume_ = 0.5f;
    std::map<std::string, int> musicByKey_;
};
