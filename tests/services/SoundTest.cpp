// Sound switches and the id lists, over the engine's recording audio backend.
#include "ServicesFixture.h"

#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "services/Sound.h"

namespace {

using engine::AudioEngine;
using engine::AudioState;
using services_test::ServicesTest;

// The tests share one Sound singleton, so the table, the switches and the list of music ids are
// all reached through Sound::share(). What the engine was asked to do is read from the recorder,
// and what became of an id is read from AudioEngine::getState.
class SoundAndMusic : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The table mixes usable entries with ones the loader has to pass over: a number instead
        // of a text, an empty key and an empty path.
        engine::FileUtils::getInstance()->addMemoryFile(
            "data/sound.json",
            R"({"button_click":"sfx/click.mp3","music_menu":"sfx/menu.mp3","music_ingame":"sfx/ingame.mp3",)"
            R"("n":5,"":"sfx/x.mp3","empty":""})");
        Sound::share()->PreloadSound("data/sound.json");
        // Cleared last, so counts, playedPaths() and calls()[0] hold only what the test itself
        // causes.
        AudioEngine::recorder().clear();
    }
    // Counts recorded calls of one kind, such as "play" or "resume". It shows that a request
    // reached the backend, not that the sound is still active.
    int count(const char* op) {
        int n = 0;
        for (const auto& call : AudioEngine::recorder().calls()) n += call.op == op ? 1 : 0;
        return n;
    }
};

TEST_F(SoundAndMusic, TableAndSwitchDefaults) {
    EXPECT_EQ(Sound::pathForKey("button_click"), "sfx/click.mp3");
    EXPECT_EQ(Sound::pathForKey("n"), "");     // not a text
    EXPECT_EQ(Sound::pathForKey("empty"), ""); // empty texts are skipped
    EXPECT_TRUE(Sound::share()->isSoundOn());
    EXPECT_TRUE(Sound::share()->isMusicOn());
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    // The fallback is false, so true can only come from a stored value: the default switches are
    // written to the store, not just held in memory.
    EXPECT_TRUE(store->getBoolForKey("jkhjkh2456j33333", false));
    EXPECT_TRUE(store->getBoolForKey("jkhjkh2456j2222", false));
}

TEST_F(SoundAndMusic, EffectsPlayByKeyOrPath) {
    Sound* sound = Sound::share();
    // A key found in the table is replaced by its path, while a text that is no key is played as
    // the path itself.
    const int id = sound->PlaySoundEffect("button_click");
    EXPECT_NE(id, -1);
    sound->PlaySoundEffect("sfx/other.mp3");
    EXPECT_EQ(AudioEngine::recorder().playedPaths(), (std::vector<std::string>{"sfx/click.mp3", "sfx/other.mp3"}));
    EXPECT_FLOAT_EQ(AudioEngine::recorder().calls()[0].volume, 0.5f);

    sound->SoundOnOff();
    // Read with the fallback true, so false proves that the switch was saved.
    EXPECT_FALSE(engine::SettingsStore::getInstance()->getBoolForKey("mlksgghdfds", true));
    EXPECT_EQ(sound->PlaySoundEffect("sfx/new.mp3"), -1);
    EXPECT_EQ(Sound::pathForKey("sfx/new.mp3"), "sfx/new.mp3"); // added even when off
    // Both plays came before the switch went off. The refused request returned -1 and never
    // reached the backend.
    EXPECT_EQ(count("play"), 2);
}

TEST_F(SoundAndMusic, MusicStartsOnceAndReplacesTheOtherTrack) {
    Sound* sound = Sound::share();
    sound->PlayMusicF("music_ingame", true);
    // The track is already playing, so the repeated request must not start a second copy on top of
    // it.
    sound->PlayMusicF("music_ingame", true);
    EXPECT_EQ(count("play"), 1);
    const int first = sound->musicIds().at(0);
    EXPECT_TRUE(AudioEngine::isLoop(first));

    sound->PlayMusicF("music_menu", true);
    // ERROR is the state read for an id that has been stopped, so this shows that the first track
    // ended when the other began.
    EXPECT_EQ(AudioEngine::getState(first), AudioState::ERROR);
    ASSERT_EQ(sound->musicIds().size(), 2u);
    // Ids are appended and stale ones stay, so index 0 is still the stopped track and index 1 the
    // new one.
    const int second = sound->musicIds()[1];
    EXPECT_EQ(AudioEngine::getState(second), AudioState::PLAYING);

    sound->StopMusic(); // stops the whole list, stale ids included, and keeps it
    EXPECT_EQ(AudioEngine::getState(second), AudioState::ERROR);
    EXPECT_EQ(sound->musicIds().size(), 2u);
}

TEST_F(SoundAndMusic, MusicSwitch) {
    Sound* sound = Sound::share();
    sound->PlayMusicF("music_menu", true);
    const int id = sound->musicIds().back();
    sound->MusicOnOff(); // off: pauses
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PAUSED);
    EXPECT_FALSE(engine::SettingsStore::getInstance()->getBoolForKey("jkhjkh2456j", true));

    sound->PlayMusicF("music_ingame", true); // off: stops everything, starts nothing
    EXPECT_EQ(AudioEngine::getState(id), AudioState::ERROR);
    // Still one entry: with music off no new id is added to the list.
    EXPECT_EQ(sound->musicIds().size(), 1u);

    sound->MusicOnOff(); // on: resumes the (stopped) ids, so nothing plays yet
    // The id was stopped while music was off, and resuming a stopped id does not bring it back.
    // Music returns only with the next PlayMusicF.
    EXPECT_TRUE(AudioEngine::activeIds().empty());
    sound->PlayMusicF("music_menu", true); // a paused or stopped track restarts
    EXPECT_EQ(AudioEngine::getState(sound->musicIds().back()), AudioState::PLAYING);
    EXPECT_EQ(AudioEngine::recorder().playedPaths().back(), "sfx/menu.mp3");
}

// A paused track is not playing: asking for it again, with music on, stops it and
// plays it from the start under a new id.
TEST_F(SoundAndMusic, APausedTrackIsStartedAgainFromTheStart) {
    Sound* sound = Sound::share();
    sound->PlayMusicF("music_menu", true);
    const int paused = sound->musicIds().back();
    sound->pauseMusic();
    // Pausing must leave the switch on. With it off, the next PlayMusicF would stop everything and
    // start nothing, which is a different path from the one tested here.
    ASSERT_TRUE(sound->isMusicOn());
    ASSERT_EQ(AudioEngine::getState(paused), AudioState::PAUSED);

    sound->PlayMusicF("music_menu", true);
    EXPECT_EQ(AudioEngine::getState(paused), AudioState::ERROR);  // stopped, not resumed
    ASSERT_EQ(sound->musicIds().size(), 2u);
    const int restarted = sound->musicIds().back();
    EXPECT_NE(restarted, paused);
    EXPECT_EQ(AudioEngine::getState(restarted), AudioState::PLAYING);
    EXPECT_EQ(count("play"), 2);
    // Two plays and no resume separate a restart from a continued track, which the PLAYING state
    // alone could not show.
    EXPECT_EQ(count("resume"), 0);
    EXPECT_EQ(AudioEngine::recorder().playedPaths(), (std::vector<std::string>{"sfx/menu.mp3", "sfx/menu.mp3"}));
}

TEST_F(SoundAndMusic, SwitchesPersistAcrossRuns) {
    Sound::share()->SoundOnOff();
    Sound::share()->MusicOnOff();
    // Both the singleton and the store's values in memory are dropped, so the next share() has to
    // rebuild its switches from the saved file. Both switches start as on, so reading false proves
    // the round trip.
    Sound::resetForTests();
    engine::SettingsStore::getInstance()->reset(); // read back from its file
    EXPECT_FALSE(Sound::share()->isSoundOn());
    EXPECT_FALSE(Sound::share()->isMusicOn());
}

TEST_F(SoundAndMusic, StopAllStopsMusicToo) {
    Sound* sound = Sound::share();
    sound->PlayMusicF("music_menu", true);
    sound->PlaySoundEffect("button_click", true);
    sound->stopAllSoundEffect();
    // One music track and one effect were started, so an empty list means that both kinds were
    // stopped by the single call.
    EXPECT_TRUE(AudioEngine::activeIds().empty());
}

} // namespace
